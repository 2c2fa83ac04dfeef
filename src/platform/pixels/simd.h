#pragma once
// Vector versions of the two innermost loops, for processors with AVX2 or AVX-512 (checked at run
// time). The stretch does whole groups of 16 pixels and returns how many it did; the caller does the
// rest with the portable loops, which compute the same values.
//
// They read up to 8 pixels past the last one they use (and ignore them), and the AVX2 blend writes
// back unchanged pixels up to 15 past a span's end; surfaces keep 16 pixels of padding after their
// last row for this. The AVX-512 blend touches no pixel outside its spans, and reads texels only inside
// the texture or its wrapped copy.

#include <cstdint>

namespace fendra::dx_detail {

// The widest vector code the drawing may use. Tests narrow it to hold each narrower code, down to the
// portable loops, to the plain rasterizer too.
enum class VectorCode { Portable, Avx2, Avx512 };
void UseVectorCode(VectorCode widest);
bool HasAvx2();
// AVX-512 with its 16-bit instructions (F and BW).
bool HasAvx512();

// Texels of a power-of-two texture along spans, blended over the target with constant factors
// fs + fd <= 255 (the texel's colour is its own), skipping texels equal to `key` when `keyed`. Each
// span starts at u, v (1/65536 texel) and steps du, dv a pixel; every value along it fits 32 bits.
// A whole span is drawn: its last group of 16 is masked.
struct GatherBlend {
    const std::uint16_t* texels = nullptr;
    int widthShift = 0;
    std::int32_t uMask = 0;
    std::int32_t vMask = 0;
    std::int32_t du = 0;
    std::int32_t dv = 0;
    std::uint16_t fs = 255;
    std::uint16_t fd = 0;
    bool keyed = false;
    std::uint16_t key = 0;
    // For the AVX-512 code, when not null: the texels with the first 8 columns repeated after the
    // last of each row and the first 8 rows after the last, rows `wrappedStride` texels apart, so that
    // the 8 x 8 texels from any place, wrapping around the edges, lie in 8 rows side by side.
    const std::uint16_t* wrapped = nullptr;
    int wrappedStride = 0;
};

struct TexelSpan {
    std::uint16_t* dest = nullptr;
    std::int32_t u = 0;
    std::int32_t v = 0;
    int count = 0;
};

void GatherBlendAvx2(const GatherBlend& blend, const TexelSpan* spans, int spanCount);
// The same 32 pixels at a time, the colours through tables of the blend's products.
void GatherBlendAvx512(const GatherBlend& blend, const TexelSpan* spans, int spanCount);

// dest[i] = source[columns[i]], leaving dest[i] alone where that equals `key` when `keyed` (or, with
// `fill`, setting it to *fill, without reading dest).
int StretchRowAvx2(const std::uint16_t* source, const std::int32_t* columns, std::uint16_t* dest, int count,
                   bool keyed, std::uint16_t key, const std::uint16_t* fill);
// The same for a magnifying stretch, where each group of 8 destination pixels takes its pixels from the
// 8 source pixels from bases[group]: masks holds, per group, the 16 byte-shuffle indices that pick them.
int StretchRowShuffleAvx2(const std::uint16_t* source, const std::int32_t* bases, const std::uint8_t* masks,
                          std::uint16_t* dest, int count, bool keyed, std::uint16_t key, const std::uint16_t* fill);

} // namespace fendra::dx_detail
