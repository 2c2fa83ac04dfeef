#pragma once
// Reading the pixels of Qt's images in tests; the pictures of the layer's own are read as image_pixels.h
// reads them.

#include <QImage>

#include <cstdint>

#include "image_pixels.h"

namespace fendra::testing {

// The colour of a pixel as 0xRRGGBB.
inline std::uint32_t Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

} // namespace fendra::testing
