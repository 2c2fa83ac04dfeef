#pragma once
// The window scaler's vector loops, for processors with AVX2 (checked at run time). The comparison
// does whole groups of 16 and the scaler does the rest with its portable loop; the scaling writes
// whole groups of 8 and masks the ends. Both compute the same values as the portable code.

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

// Writes destination columns [dx0, dx1) of one row from `dest` (its column dx0): column 8 g + j takes
// the XRGB8888 colour of the RGB565 pixel in[bases[g] + lanes[8 g + j]], each channel's high bits
// repeated into its low bits. The 8 pixels from in + bases[g] must lie inside the row.
void ExpandRowAvx2(const std::uint16_t* in, const std::int32_t* bases, const std::int32_t* lanes, int dx0, int dx1,
                   std::uint8_t* dest);

} // namespace fendra::scaler_detail
