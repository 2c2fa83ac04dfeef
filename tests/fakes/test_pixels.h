#pragma once
// Reading the pixels of Qt's images in tests; the pictures of the layer's own are read as image_pixels.h
// reads them.

#include <cstdint>

#include "image_pixels.h"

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

} // namespace fendra::testing
