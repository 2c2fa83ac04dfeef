#pragma once
// The window scaler's vector loops, for processors with AVX2 (checked at run time). Each does whole
// groups and returns how far it got; the scaler does the rest with its portable loops, which compute
// the same values.

#include <cstdint>

namespace fendra::scaler_detail {

bool HasAvx2();

// What changed in a band of source rows, per group of 16 columns: the pixels (bits 2 i and 2 i + 1 for
// the group's pixel i), and the first and last row where any did.
struct BandChanges {
    std::uint32_t* pixels = nullptr;
    int* firstRow = nullptr;
    int* lastRow = nullptr;
};

// Compares groups [g0, g1) of 16 pixels of row `y` with the last frame's `old`, copies each group that
// differs into `old` and notes it in `changes`.
void CompareRowAvx2(const std::uint16_t* row, std::uint16_t* old, int g0, int g1, int y, const BandChanges& changes);

// out[i] = the XRGB8888 colour of the RGB565 pixel in[i], each channel's high bits repeated into its
// low bits. Returns the pixels done, a multiple of 8.
int WidenRowAvx2(const std::uint16_t* in, std::uint32_t* out, int count);

// Writes destination columns [dx0, dx1) of one row from `dest` (its column dx0): column 8 g + j takes
// wide[bases[g] + lanes[8 g + j]].
void ExpandRowAvx2(const std::uint32_t* wide, const std::int32_t* bases, const std::int32_t* lanes, int dx0, int dx1,
                   std::uint8_t* dest);

} // namespace fendra::scaler_detail
