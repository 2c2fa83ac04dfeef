#include "platform/display/window_scaler_avx2.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FENDRA_AVX2 __attribute__((target("avx2")))
#endif

namespace fendra::scaler_detail {

#if defined(FENDRA_AVX2)

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

FENDRA_AVX2 void CompareRowAvx2(const std::uint16_t* row, std::uint16_t* old, int g0, int g1, int y,
                                const BandChanges& changes)
{
    for (int g = g0; g < g1; ++g) {
        const int done = 16 * g;
        const __m256i now = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + done));
        auto* before = reinterpret_cast<__m256i*>(old + done);
        const auto same = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(now, _mm256_loadu_si256(before))));
        if (same == 0xFFFFFFFFu)
            continue;
        _mm256_storeu_si256(before, now);
        changes.pixels[g] |= ~same;
        changes.firstRow[g] = std::min(changes.firstRow[g], y);
        changes.lastRow[g] = std::max(changes.lastRow[g], y);
    }
}

FENDRA_AVX2 void ExpandRowAvx2(const std::uint16_t* in, const std::int32_t* bases, const std::int32_t* lanes, int dx0,
                               int dx1, std::uint8_t* dest)
{
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int g = dx0 / 8; 8 * g < dx1; ++g) {
        const int x = 8 * g;
        // The group's 8 source pixels, widened to 32 bits, each in the lane of its screen column.
        const __m256i p = _mm256_permutevar8x32_epi32(
            _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + bases[g]))),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + x)));
        // Red: bits 11-15 to 19-23, and its top three to 16-18; green: bits 5-10 to 10-15, its top two
        // to 8-9; blue: bits 0-4 to 3-7, its top three to 0-2.
        const __m256i r = _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0xF800)), 8),
                                          _mm256_slli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0xE000)), 3));
        const __m256i gr = _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0x07E0)), 5),
                                           _mm256_srli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0x0600)), 1));
        const __m256i b = _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0x001F)), 3),
                                          _mm256_srli_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0x001C)), 2));
        const __m256i colours = _mm256_or_si256(_mm256_or_si256(r, gr), _mm256_or_si256(b, alpha));
        // The group's column 0, relative to the span's first: negative for a group that starts
        // before the span, whose lanes there are not written.
        const std::ptrdiff_t at = 4 * static_cast<std::ptrdiff_t>(x - dx0);
        if (x >= dx0 && x + 8 <= dx1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + at), colours);
            continue;
        }
        // A group at either end of the span writes only its lanes inside it.
        const __m256i column = _mm256_add_epi32(lane, _mm256_set1_epi32(x));
        const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(column, _mm256_set1_epi32(dx0 - 1)),
                                                _mm256_cmpgt_epi32(_mm256_set1_epi32(dx1), column));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dest + at), inside, colours);
    }
}

#else

bool HasAvx2() { return false; }
void CompareRowAvx2(const std::uint16_t*, std::uint16_t*, int, int, int, const BandChanges&) {}
void ExpandRowAvx2(const std::uint16_t*, const std::int32_t*, const std::int32_t*, int, int, std::uint8_t*) {}

#endif

} // namespace fendra::scaler_detail
