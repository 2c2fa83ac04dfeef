#pragma once
// Reading pixels in tests, and the position picture whose every pixel tells where it lies.

#include <cstdint>

// The Windows build has no Qt: its tests read their own pictures' pixels.
#if !defined(_WIN32)
#include <QImage>
#endif

namespace fendra::testing {

#if !defined(_WIN32)
// The colour of a pixel as 0xRRGGBB.
inline std::uint32_t Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}
#endif

// The colour of (x, y) in the position picture: red x & 255, green y & 255,
// blue (x >> 8) * 16 + (y >> 8).
inline std::uint32_t PositionColour(int x, int y)
{
    return (static_cast<std::uint32_t>(x & 255) << 16) | (static_cast<std::uint32_t>(y & 255) << 8) |
           static_cast<std::uint32_t>((x >> 8) * 16 + (y >> 8));
}

} // namespace fendra::testing
