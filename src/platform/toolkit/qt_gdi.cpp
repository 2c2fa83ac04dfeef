#include "platform/toolkit/qt_gdi.h"

#include "platform/toolkit/gdi_pixels.h"

namespace fendra {

// The persistent images are 32-bit QImages; their rows may be padded.
PixelView SurfacePixels(Hdc surface)
{
    if (!surface || !surface->image || surface->image->isNull())
        return {};
    QImage& image = *surface->image;
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            image.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t))};
}

std::int32_t& SurfaceStretchMode(Hdc surface) { return surface->stretchMode; }

} // namespace fendra
