#pragma once
// Decoding BMP files into RGB565 pictures: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed,
// with bit-field masks, or run-length encoded (RLE4, RLE8), bottom-up or top-down, with the Windows
// headers or the old OS/2 one. A file that is malformed, truncated, or larger than the largest surface
// (kMaxSurfaceSide a side, kMaxSurfacePixels in all) fails with HostError; nothing is ever read
// outside the file's bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fendra {

struct BmpImage {
    int width = 0;
    int height = 0;
    // Rows from the top, `width` pixels each.
    std::vector<std::uint16_t> pixels;
};

// Narrows an 8-bit colour to RGB565 by dropping low bits. Every colour that narrows to 0 (red and
// blue below 8, green below 4) is the value that colour keys make transparent, not only pure black:
// the dark speckle that a JPEG leaves in a black surround disappears with it.
std::uint16_t To565(int red, int green, int blue);

BmpImage DecodeBmp(std::span<const std::uint8_t> bytes);
BmpImage LoadBmpFile(const std::string& path);

} // namespace fendra
