#include "platform/pixels/simd.h"

#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
// GCC 12's AVX-512 header starts some results from a deliberately undefined register, which its own
// warning about uninitialised values reports wherever they are inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#define FENDRA_AVX512 __attribute__((target("avx512f,avx512bw")))
#endif

namespace fendra::dx_detail {

#if defined(FENDRA_AVX512)

namespace {

FENDRA_AVX512 inline __m512i Widen5(__m512i v) { return _mm512_or_si512(_mm512_slli_epi16(v, 3), _mm512_srli_epi16(v, 2)); }
FENDRA_AVX512 inline __m512i Widen6(__m512i v) { return _mm512_or_si512(_mm512_slli_epi16(v, 2), _mm512_srli_epi16(v, 4)); }

// The texel index of 16 pixels: ((v >> 16) & vMask) << shift | ((u >> 16) & uMask), with the row part
// taken in one shift, (v >> (16 - shift)) masked.
FENDRA_AVX512 inline __m512i TexelIndex(__m512i u, __m512i v, __m128i rowShift, __m512i um, __m512i vm)
{
    return _mm512_or_si512(_mm512_and_si512(_mm512_sra_epi32(v, rowShift), vm),
                           _mm512_and_si512(_mm512_srai_epi32(u, 16), um));
}

// Fetching the texels of 16 neighbouring pixels. A magnified sprite's 16 pixels lie within 8 x 8
// texels: eight row loads and one permute get them, several times faster than a gather. Others
// (reduced, or wrapping around the texture's edge inside the 16) are gathered.
struct TexelFetch {
    const std::uint16_t* texels;
    const int* base; // the texels, read 32 bits at a time by the gathers
    int widthShift;
    std::int32_t uMask;
    std::int32_t vMask;
    std::int64_t du;
    std::int64_t dv;
    bool windows; // the texture is at least 8 x 8 texels
    __m128i rowShift;
    __m512i um;
    __m512i vm;

    // Lanes u, v of the 16 pixels; the first `valid` of them are inside the span, the first at
    // uFirst, vFirst.
    FENDRA_AVX512 __m256i Texels(__m512i u, __m512i v, std::int64_t uFirst, std::int64_t vFirst, int valid) const
    {
        const std::int64_t uLast = uFirst + (valid - 1) * du, vLast = vFirst + (valid - 1) * dv;
        const std::int64_t c0 = std::min(uFirst, uLast) >> 16, c1 = std::max(uFirst, uLast) >> 16;
        const std::int64_t r0 = std::min(vFirst, vLast) >> 16, r1 = std::max(vFirst, vLast) >> 16;
        if (!windows || c1 - c0 > 7 || r1 - r0 > 7 || (c0 >> widthShift) != (c1 >> widthShift) ||
            ((r0 ^ r1) & ~static_cast<std::int64_t>(vMask)) != 0)
            return _mm512_cvtepi32_epi16(_mm512_i32gather_epi32(TexelIndex(u, v, rowShift, um, vm), base, 2));
        // The 8 x 8 texels from (column, row); neither wraps inside the 16, so each pixel's texel is in
        // it, at 8 (its row - row) + (its column - column).
        const int column = std::min(static_cast<int>(c0 & uMask), uMask - 7);
        const int row = std::min(static_cast<int>(r0 & vMask), vMask - 7);
        const std::uint16_t* at = texels + ((row << widthShift) + column);
        const std::ptrdiff_t stride = std::ptrdiff_t{1} << widthShift;
        const auto load = [&](int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + r * stride)); };
        __m512i upper = _mm512_castsi128_si512(load(0));
        upper = _mm512_inserti32x4(upper, load(1), 1);
        upper = _mm512_inserti32x4(upper, load(2), 2);
        upper = _mm512_inserti32x4(upper, load(3), 3);
        __m512i lower = _mm512_castsi128_si512(load(4));
        lower = _mm512_inserti32x4(lower, load(5), 1);
        lower = _mm512_inserti32x4(lower, load(6), 2);
        lower = _mm512_inserti32x4(lower, load(7), 3);
        // Lanes past the span read any texel of the 64.
        const __m512i rows = _mm512_sub_epi32(_mm512_and_si512(_mm512_srai_epi32(v, 16), _mm512_set1_epi32(vMask)),
                                              _mm512_set1_epi32(row));
        const __m512i columns = _mm512_sub_epi32(_mm512_and_si512(_mm512_srai_epi32(u, 16), um), _mm512_set1_epi32(column));
        const __m256i index = _mm512_cvtepi32_epi16(_mm512_add_epi32(_mm512_slli_epi32(rows, 3), columns));
        return _mm512_castsi512_si256(_mm512_permutex2var_epi16(upper, _mm512_castsi256_si512(index), lower));
    }
};

// The blend of 32 texels over the pixels they are drawn on, with the colours through tables of the
// blend's products.
struct BlendTables {
    __m512i source5, source6Low, source6High, dest5, dest6Low, dest6High, divide, red, aboveBlue;

    FENDRA_AVX512 explicit BlendTables(const GatherBlend& p)
    {
        // Each channel's share of the blend, widened to 8 bits and multiplied by its factor, for every
        // value of a 5-bit and a 6-bit channel: the texel's with the rounding 127 added, the pixel's
        // without. A permute looks them up, taking only the low 5 or 6 bits of each index, so the
        // channels need no masking. The sum stays below 65536 because fs + fd <= 255.
        const __m512i iota = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                              12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
        const __m512i iotaHigh = _mm512_add_epi16(iota, _mm512_set1_epi16(32));
        const __m512i fs = _mm512_set1_epi16(static_cast<short>(p.fs)), fd = _mm512_set1_epi16(static_cast<short>(p.fd));
        const __m512i round = _mm512_set1_epi16(127);
        source5 = _mm512_add_epi16(_mm512_mullo_epi16(Widen5(iota), fs), round);
        source6Low = _mm512_add_epi16(_mm512_mullo_epi16(Widen6(iota), fs), round);
        source6High = _mm512_add_epi16(_mm512_mullo_epi16(Widen6(iotaHigh), fs), round);
        dest5 = _mm512_mullo_epi16(Widen5(iota), fd);
        dest6Low = _mm512_mullo_epi16(Widen6(iota), fd);
        dest6High = _mm512_mullo_epi16(Widen6(iotaHigh), fd);
        divide = _mm512_set1_epi16(static_cast<short>(0x8081));
        red = _mm512_set1_epi16(static_cast<short>(0xF800));
        aboveBlue = _mm512_set1_epi16(static_cast<short>(0xFFE0));
    }

    // Blends texels t over the 32 pixels from `at`, those in `draw` only.
    FENDRA_AVX512 void Draw(__m512i t, std::uint16_t* at, __mmask32 draw) const
    {
        const __m512i d = _mm512_maskz_loadu_epi16(draw, at);
        const __m512i tr = _mm512_srli_epi16(t, 11), tg = _mm512_srli_epi16(t, 5);
        const __m512i dr = _mm512_srli_epi16(d, 11), dg = _mm512_srli_epi16(d, 5);
        // (s + d) 0x8081 >> 16; shifted right by 7 more, it is the blend's floor(sum / 255).
        const __m512i r = _mm512_mulhi_epu16(
            _mm512_add_epi16(_mm512_permutexvar_epi16(tr, source5), _mm512_permutexvar_epi16(dr, dest5)), divide);
        const __m512i g = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_permutex2var_epi16(source6Low, tg, source6High),
                                                              _mm512_permutex2var_epi16(dest6Low, dg, dest6High)),
                                             divide);
        const __m512i b = _mm512_mulhi_epu16(
            _mm512_add_epi16(_mm512_permutexvar_epi16(t, source5), _mm512_permutexvar_epi16(d, dest5)), divide);
        // With m such a value (below 2^15): red is (m << 1) in bits 11-15, green (m >> 4) in bits
        // 5-10, blue m >> 10. The first select takes bits 11-15 from red and the rest from green,
        // the second clears bits 0-4 and puts blue there.
        const __m512i redGreen = _mm512_ternarylogic_epi32(_mm512_slli_epi16(r, 1), _mm512_srli_epi16(g, 4), red, 0xE4);
        const __m512i out = _mm512_ternarylogic_epi32(redGreen, _mm512_srli_epi16(b, 10), aboveBlue, 0xEC);
        _mm512_mask_storeu_epi16(at, draw, out);
    }
};

// The 8 x 8 texels from the least column and row of a group of 16 pixels that spans at most 8 columns
// and rows: rows 0-3 and 4-7, and the place of the window's first texel, 8 row + column, in whole
// texture coordinates (not wrapped).
struct Window {
    __m512i upper;
    __m512i lower;
    int offset;
};

// The window of a group of 16 pixels whose least texel coordinates are uLeast, vLeast (those of its
// first or its last pixel, by the steps' signs): from that column and row, in the wrapped copy of the
// texture. It holds the texels of all 16, whether drawn or not.
FENDRA_AVX512 inline Window WindowAt(const GatherBlend& p, std::int64_t uLeast, std::int64_t vLeast)
{
    const std::int64_t column = uLeast >> 16, row = vLeast >> 16;
    const std::ptrdiff_t stride = p.wrappedStride;
    const std::uint16_t* at = p.wrapped + ((row & p.vMask) * stride + (column & p.uMask));
    const auto load = [&](int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + r * stride)); };
    Window w;
    w.upper = _mm512_castsi128_si512(load(0));
    w.upper = _mm512_inserti32x4(w.upper, load(1), 1);
    w.upper = _mm512_inserti32x4(w.upper, load(2), 2);
    w.upper = _mm512_inserti32x4(w.upper, load(3), 3);
    w.lower = _mm512_castsi128_si512(load(4));
    w.lower = _mm512_inserti32x4(w.lower, load(5), 1);
    w.lower = _mm512_inserti32x4(w.lower, load(6), 2);
    w.lower = _mm512_inserti32x4(w.lower, load(7), 3);
    w.offset = static_cast<int>(8 * row + column);
    return w;
}

// 8 (v >> 16) + (u >> 16) of 16 pixels, wrapping in 32 bits: less the offset of a window holding the
// pixel's texel, its low 6 bits are the texel's place in the window.
FENDRA_AVX512 inline __m512i WindowPlace(__m512i u, __m512i v)
{
    return _mm512_add_epi32(_mm512_and_si512(_mm512_srai_epi32(v, 13), _mm512_set1_epi32(~7)), _mm512_srai_epi32(u, 16));
}

} // namespace

FENDRA_AVX512 void GatherBlendAvx512(const GatherBlend& p, const TexelSpan* spans, int spanCount)
{
    const BlendTables blend(p);
    // Lane i of a span starts at u + i du; the sums wrap in 32 bits, which is exact where it matters:
    // every value inside the span fits, and lanes past its end are masked.
    const __m512i lanes = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const __m512i uLanes = _mm512_mullo_epi32(lanes, _mm512_set1_epi32(p.du));
    const __m512i vLanes = _mm512_mullo_epi32(lanes, _mm512_set1_epi32(p.dv));
    const __m512i du16 = _mm512_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.du) * 16u));
    const __m512i dv16 = _mm512_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(p.dv) * 16u));
    const TexelFetch fetch{p.texels,
                           reinterpret_cast<const int*>(p.texels),
                           p.widthShift,
                           p.uMask,
                           p.vMask,
                           p.du,
                           p.dv,
                           p.uMask >= 7 && p.vMask >= 7,
                           _mm_cvtsi32_si128(16 - p.widthShift),
                           _mm512_set1_epi32(p.uMask),
                           _mm512_set1_epi32(p.vMask << p.widthShift)};
    const __m512i key = _mm512_set1_epi16(static_cast<short>(p.key));
    // Any 16 neighbouring pixels lie within 8 columns and 8 rows when 15 steps make less than 7
    // texels, as floor(a + b) - floor(a) < b + 1.
    constexpr std::int64_t kSevenTexels = std::int64_t{7} << 16;
    const bool windows = p.wrapped && 15 * std::abs(fetch.du) < kSevenTexels && 15 * std::abs(fetch.dv) < kSevenTexels;
    // The low 16-bit halves of two registers of 32-bit lanes, in order.
    const __m512i lowHalves = _mm512_set_epi16(62, 60, 58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26,
                                               24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
    constexpr __mmask32 kSecondHalf = 0xFFFF0000u;
    // The least texel coordinates of a group of 16 pixels are its first pixel's, or its last's where
    // the coordinate falls along the span.
    const std::int64_t uLeast = fetch.du < 0 ? 15 * fetch.du : 0, vLeast = fetch.dv < 0 ? 15 * fetch.dv : 0;
    for (const TexelSpan* span = spans; span != spans + spanCount; ++span) {
        __m512i u0 = _mm512_add_epi32(_mm512_set1_epi32(span->u), uLanes);
        __m512i v0 = _mm512_add_epi32(_mm512_set1_epi32(span->v), vLanes);
        std::uint16_t* at = span->dest;
        if (windows) {
            // Windows serve where the texels of 16 pixels span few columns and rows. Both halves of a
            // group take one, even where the span ends in the first half: the windows lie inside the
            // copy and their lanes past the span are not drawn. Fewer branches mean fewer mispredicted.
            std::int64_t u = span->u + uLeast, v = span->v + vLeast;
            for (int left = span->count; left > 0; left -= 32, at += 32, u += 32 * fetch.du, v += 32 * fetch.dv) {
                const __m512i u1 = _mm512_add_epi32(u0, du16), v1 = _mm512_add_epi32(v0, dv16);
                const Window first = WindowAt(p, u, v);
                const Window second = WindowAt(p, u + 16 * fetch.du, v + 16 * fetch.dv);
                const __m512i places = _mm512_permutex2var_epi16(WindowPlace(u0, v0), lowHalves, WindowPlace(u1, v1));
                const __m512i index = _mm512_sub_epi16(
                    places, _mm512_mask_set1_epi16(_mm512_set1_epi16(static_cast<short>(first.offset)), kSecondHalf,
                                                   static_cast<short>(second.offset)));
                const __m512i t = _mm512_mask_mov_epi16(_mm512_permutex2var_epi16(first.upper, index, first.lower), kSecondHalf,
                                                        _mm512_permutex2var_epi16(second.upper, index, second.lower));
                u0 = _mm512_add_epi32(u1, du16);
                v0 = _mm512_add_epi32(v1, dv16);
                // The pixels drawn: those inside the span whose texel is not the key. A group with none
                // (a sprite's corners) is not blended: with its texels this cheap to fetch, the blend
                // saved outweighs the branch's mispredictions.
                __mmask32 draw = left >= 32 ? ~__mmask32{0} : (__mmask32{1} << left) - 1;
                if (p.keyed)
                    draw &= ~_mm512_cmpeq_epi16_mask(t, key);
                if (draw != 0)
                    blend.Draw(t, at, draw);
            }
            continue;
        }
        const int count = span->count;
        for (int done = 0; done < count; done += 32) {
            const int left = count - done;
            const __m512i u1 = _mm512_add_epi32(u0, du16), v1 = _mm512_add_epi32(v0, dv16);
            const std::int64_t uFirst = span->u + done * fetch.du, vFirst = span->v + done * fetch.dv;
            const __m256i t0 = fetch.Texels(u0, v0, uFirst, vFirst, std::min(left, 16));
            // A span's last group often ends in its first half, which needs no texels for the second.
            const __m256i t1 = left > 16 ? fetch.Texels(u1, v1, uFirst + 16 * fetch.du, vFirst + 16 * fetch.dv, std::min(left - 16, 16))
                                         : _mm256_setzero_si256();
            u0 = _mm512_add_epi32(u1, du16);
            v0 = _mm512_add_epi32(v1, dv16);
            const __m512i t = _mm512_inserti64x4(_mm512_castsi256_si512(t0), t1, 1);
            // The pixels drawn, as above.
            __mmask32 draw = left >= 32 ? ~__mmask32{0} : (__mmask32{1} << left) - 1;
            if (p.keyed)
                draw &= ~_mm512_cmpeq_epi16_mask(t, key);
            if (draw != 0)
                blend.Draw(t, span->dest + done, draw);
        }
    }
}

#else

void GatherBlendAvx512(const GatherBlend&, const TexelSpan*, int) {}

#endif

} // namespace fendra::dx_detail
