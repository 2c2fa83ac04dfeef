/*
 * Builds a picture around a shared, constant pixel buffer and compares pictures by what they show,
 * not by which buffer they hold.
 */
#include "platform/base/image.h"

#include <cassert>

namespace fendra {

Image::Image(int width, int height, bool hasAlpha, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), hasAlpha_(hasAlpha)
{
    assert(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    auto owner = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
    // Points at the pixels but shares the vector's count, so the vector lives until the last copy
    // goes.
    pixels_ = std::shared_ptr<const std::uint32_t>(owner, owner->data());
}

bool operator==(const Image& a, const Image& b)
{
    // Null pictures are equal whatever their sizes, and Pixel is never reached without a buffer.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() && b.IsNull();
    if (a.width_ != b.width_ || a.height_ != b.height_ || a.hasAlpha_ != b.hasAlpha_)
        return false;
    for (int y = 0; y < a.height_; ++y)
        for (int x = 0; x < a.width_; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

} // namespace fendra
