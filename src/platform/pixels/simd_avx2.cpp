#include "platform/pixels/simd.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FENDRA_AVX2 __attribute__((target("avx2")))
#endif

namespace fendra::dx_detail {

#if defined(FENDRA_AVX2)

namespace {

// Sixteen 32-bit lanes (two registers) of 16-bit values, packed in order into one register.
FENDRA_AVX2 inline __m256i Pack16(__m256i low, __m256i high)
{
    const __m256i mask = _mm256_set1_epi32(0xFFFF);
    const __m256i packed = _mm256_packus_epi32(_mm256_and_si256(low, mask), _mm256_and_si256(high, mask));
    return _mm256_permute4x64_epi64(packed, 0xD8);
}

FENDRA_AVX2 inline __m256i Widen5(__m256i v) { return _mm256_or_si256(_mm256_slli_epi16(v, 3), _mm256_srli_epi16(v, 2)); }
FENDRA_AVX2 inline __m256i Widen6(__m256i v) { return _mm256_or_si256(_mm256_slli_epi16(v, 2), _mm256_srli_epi16(v, 4)); }

// (s fs + d fd + 127) 0x8081 >> 16: shifted right by 7 more, it is the blend's floor(sum / 255), as in
// Div255Fast; the caller folds those 7 into the narrowing to 565.
FENDRA_AVX2 inline __m256i Mix(__m256i s, __m256i d, __m256i fs, __m256i fd)
{
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, fs), _mm256_mullo_epi16(d, fd)),
                                         _mm256_set1_epi16(127));
    return _mm256_mulhi_epu16(sum, _mm256_set1_epi16(static_cast<short>(0x8081)));
}

FENDRA_AVX2 inline __m256i Blend(__m256i t, __m256i d, __m256i fs, __m256i fd)
{
    const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
    const __m256i r = Mix(Widen5(_mm256_srli_epi16(t, 11)), Widen5(_mm256_srli_epi16(d, 11)), fs, fd);
    const __m256i g = Mix(Widen6(_mm256_and_si256(_mm256_srli_epi16(t, 5), m6)),
                          Widen6(_mm256_and_si256(_mm256_srli_epi16(d, 5), m6)), fs, fd);
    const __m256i b = Mix(Widen5(_mm256_and_si256(t, m5)), Widen5(_mm256_and_si256(d, m5)), fs, fd);
    // With m the value of Mix: red is (m >> 10) << 11, which is (m << 1) masked, as m < 2^15; green
    // (m >> 9) << 5, which is (m >> 4) masked; blue m >> 10.
    return _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(r, 1), _mm256_set1_epi16(static_cast<short>(0xF800))),
                                           _mm256_and_si256(_mm256_srli_epi16(g, 4), _mm256_set1_epi16(0x07E0))),
                           _mm256_srli_epi16(b, 10));
}

} // namespace

FENDRA_AVX2 void GatherBlendAvx2(const GatherBlend& p, const TexelSpan* spans, int spanCount)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane i of a span starts at u + i du; the sums wrap in 32 bits, which is exact because every true
    // value fits.
    const __m256i uLanes = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(p.du));
    const __m256i vLanes = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(p.dv));
    const __m256i du8 = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.du) * 8u));
    const __m256i dv8 = _mm256_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.dv) * 8u));
    // The row part of the index, ((v >> 16) & vMask) << shift, is (v >> (16 - shift)) masked: one shift
    // fewer. Texture widths are at most 16384, so the shift is at most 14.
    const __m256i um = _mm256_set1_epi32(p.uMask), vm = _mm256_set1_epi32(p.vMask << p.widthShift);
    const __m128i rowShift = _mm_cvtsi32_si128(16 - p.widthShift);
    const __m256i vfs = _mm256_set1_epi16(static_cast<short>(p.fs)), vfd = _mm256_set1_epi16(static_cast<short>(p.fd));
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(p.key));
    const auto* base = reinterpret_cast<const int*>(p.texels);
    const __m256i lane16 = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (const TexelSpan* span = spans; span != spans + spanCount; ++span) {
        __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(span->u), uLanes);
        __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(span->v), vLanes);
        const int count = span->count;
        for (int done = 0; done < count; done += 16) {
            const __m256i index0 = _mm256_or_si256(_mm256_and_si256(_mm256_sra_epi32(vv, rowShift), vm),
                                                   _mm256_and_si256(_mm256_srai_epi32(uu, 16), um));
            const __m256i uu1 = _mm256_add_epi32(uu, du8), vv1 = _mm256_add_epi32(vv, dv8);
            const __m256i index1 = _mm256_or_si256(_mm256_and_si256(_mm256_sra_epi32(vv1, rowShift), vm),
                                                   _mm256_and_si256(_mm256_srai_epi32(uu1, 16), um));
            uu = _mm256_add_epi32(uu1, du8);
            vv = _mm256_add_epi32(vv1, dv8);
            const __m256i t = Pack16(_mm256_i32gather_epi32(base, index0, 2), _mm256_i32gather_epi32(base, index1, 2));
            __m256i* at = reinterpret_cast<__m256i*>(span->dest + done);
            // A group of transparent texels leaves its pixels as they are (a sprite's corners).
            const __m256i transparent = _mm256_cmpeq_epi16(t, vkey);
            if (p.keyed && _mm256_movemask_epi8(transparent) == -1)
                continue;
            const __m256i d = _mm256_loadu_si256(at);
            __m256i out = Blend(t, d, vfs, vfd);
            if (p.keyed)
                out = _mm256_blendv_epi8(out, d, transparent);
            // The last group may reach past the span: those lanes write back what they read. Their
            // gathers read only inside the texture, as every index is masked.
            if (count - done < 16)
                out = _mm256_blendv_epi8(d, out, _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(count - done)), lane16));
            _mm256_storeu_si256(at, out);
        }
    }
}

FENDRA_AVX2 int StretchRowAvx2(const std::uint16_t* source, const std::int32_t* columns, std::uint16_t* dest,
                               int count, bool keyed, std::uint16_t key, const std::uint16_t* fill)
{
    const __m256i fillValue = _mm256_set1_epi16(static_cast<short>(fill ? *fill : 0));
    const auto* base = reinterpret_cast<const int*>(source);
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(key));
    int done = 0;
    for (; done + 16 <= count; done += 16) {
        const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + done));
        const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + done + 8));
        const __m256i s = Pack16(_mm256_i32gather_epi32(base, c0, 2), _mm256_i32gather_epi32(base, c1, 2));
        __m256i* at = reinterpret_cast<__m256i*>(dest + done);
        if (keyed)
            _mm256_storeu_si256(at, _mm256_blendv_epi8(s, fill ? fillValue : _mm256_loadu_si256(at), _mm256_cmpeq_epi16(s, vkey)));
        else
            _mm256_storeu_si256(at, s);
    }
    return done;
}

FENDRA_AVX2 int StretchRowShuffleAvx2(const std::uint16_t* source, const std::int32_t* bases, const std::uint8_t* masks,
                                      std::uint16_t* dest, int count, bool keyed, std::uint16_t key,
                                      const std::uint16_t* fill)
{
    const __m256i fillValue = _mm256_set1_epi16(static_cast<short>(fill ? *fill : 0));
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(key));
    int done = 0;
    for (int block = 0; done + 16 <= count; done += 16, block += 2) {
        const __m256i s = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(source + bases[block + 1]),
                                              reinterpret_cast<const __m128i*>(source + bases[block]));
        const __m256i picked = _mm256_shuffle_epi8(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks + 16 * block)));
        __m256i* at = reinterpret_cast<__m256i*>(dest + done);
        if (keyed)
            _mm256_storeu_si256(at, _mm256_blendv_epi8(picked, fill ? fillValue : _mm256_loadu_si256(at),
                                                       _mm256_cmpeq_epi16(picked, vkey)));
        else
            _mm256_storeu_si256(at, picked);
    }
    return done;
}

#else

int StretchRowShuffleAvx2(const std::uint16_t*, const std::int32_t*, const std::uint8_t*, std::uint16_t*, int, bool,
                          std::uint16_t, const std::uint16_t*)
{
    return 0;
}
void GatherBlendAvx2(const GatherBlend&, const TexelSpan*, int) {}
int StretchRowAvx2(const std::uint16_t*, const std::int32_t*, std::uint16_t*, int, bool, std::uint16_t, const std::uint16_t*)
{
    return 0;
}

#endif

} // namespace fendra::dx_detail
