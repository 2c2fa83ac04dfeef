#pragma once
// What the GDI calls draw on, as each window toolkit behind them gives it: the pixels of a drawing
// surface's persistent image (32-bit 0xAARRGGBB words, rows from the top) and the surface's stretch
// mode. The calls themselves (gdi.cpp) are the same on every host.

#include <cstddef>
#include <cstdint>

#include "platform/toolkit/gdi.h"

namespace fendra {

struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // pixels from one row to the next
    bool Empty() const { return !pixels || width <= 0 || height <= 0; }
    std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

// The surface's pixels; empty without a surface or a persistent image.
PixelView SurfacePixels(Hdc surface);
// The surface's stretch mode, to read and set; the surface is not null.
std::int32_t& SurfaceStretchMode(Hdc surface);

} // namespace fendra
