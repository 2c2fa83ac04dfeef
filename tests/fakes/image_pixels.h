#pragma once
// Reading the pixels of the layer's pictures in tests, and the position picture whose every pixel
// tells where it lies; free of any window toolkit, for the tests of every build.

#include <cstdint>
#include <vector>

#include "platform/base/image.h"

namespace fendra::testing {

// The colour of a pixel as 0xRRGGBB.
inline std::uint32_t Pixel(const Image& image, int x, int y) { return image.Pixel(x, y) & 0xFFFFFFu; }

// The colour of (x, y) in the position picture: red x & 255, green y & 255,
// blue (x >> 8) * 16 + (y >> 8).
inline std::uint32_t PositionColour(int x, int y)
{
    return (static_cast<std::uint32_t>(x & 255) << 16) | (static_cast<std::uint32_t>(y & 255) << 8) |
           static_cast<std::uint32_t>((x >> 8) * 16 + (y >> 8));
}

// An opaque picture of `width` x `height` whose every pixel is colour(x, y) (0xRRGGBB).
template <typename Colour>
Image Painted(int width, int height, Colour colour)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                0xFF000000u | colour(x, y);
    return Image(width, height, false, std::move(pixels));
}

} // namespace fendra::testing
