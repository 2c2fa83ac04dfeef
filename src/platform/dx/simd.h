#pragma once
// Vector versions of the two innermost loops, for processors with AVX2 (checked at run time). Each
// does whole groups of 16 pixels and returns how many it did; the caller does the rest with the
// portable loops, which compute the same values.
//
// They read up to 8 pixels past the last one they use (and ignore them), and the blend writes back
// unchanged pixels up to 15 past a span's end; surfaces keep 16 pixels of padding after their last
// row for this.

#include <cstdint>

namespace fendra::dx_detail {

bool HasAvx2();
// Tests turn the vector code off to hold the portable loops to the plain rasterizer too.
void UseAvx2(bool use);

// Texels of a power-of-two texture along a span (all of it: the last group is masked), at u, v (1/65536 texel, stepping du, dv a pixel),
// blended over `dest` with constant factors fs + fd <= 255 (the texel's colour is its own), skipping
// texels equal to `key` when `keyed`.
int GatherBlendAvx2(const std::uint16_t* texels, int widthShift, std::int32_t uMask, std::int32_t vMask,
                    std::int32_t u, std::int32_t du, std::int32_t v, std::int32_t dv, std::uint16_t* dest, int count,
                    std::uint16_t fs, std::uint16_t fd, bool keyed, std::uint16_t key);

// dest[i] = source[columns[i]], leaving dest[i] alone where that equals `key` when `keyed`.
int StretchRowAvx2(const std::uint16_t* source, const std::int32_t* columns, std::uint16_t* dest, int count,
                   bool keyed, std::uint16_t key);
// The same for a magnifying stretch, where each group of 8 destination pixels takes its pixels from the
// 8 source pixels from bases[group]: masks holds, per group, the 16 byte-shuffle indices that pick them.
int StretchRowShuffleAvx2(const std::uint16_t* source, const std::int32_t* bases, const std::uint8_t* masks,
                          std::uint16_t* dest, int count, bool keyed, std::uint16_t key);

} // namespace fendra::dx_detail
