/*
 * Gates the vector loops: the processor must support them, and one adjustable cap shared by both
 * checks must allow them.
 */
#include "platform/pixels/simd.h"

namespace fendra::dx_detail {

namespace {
VectorCode widest = VectorCode::Avx512;
} // namespace

void UseVectorCode(VectorCode code) { widest = code; }

#if defined(__x86_64__) || defined(__i386__)

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    // Compared on every call, unlike the cached processor check, so a later UseVectorCode still
    // counts.
    return has && widest >= VectorCode::Avx2;
}

bool HasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has && widest >= VectorCode::Avx512;
}

#else

bool HasAvx2() { return false; }
bool HasAvx512() { return false; }

#endif

} // namespace fendra::dx_detail
