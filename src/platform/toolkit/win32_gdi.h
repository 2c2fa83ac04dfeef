#pragma once
// The drawing surface of the GDI calls on Windows: a persistent image held as plain pixels.

#include <cstdint>
#include <vector>

#include "platform/toolkit/gdi.h"

namespace fendra {

// Rows from the top, 0xFFRRGGBB.
struct PixelPlane {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
    const std::uint32_t* Row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

struct DrawingSurface {
    PixelPlane* plane = nullptr;
    std::int32_t stretchMode = BLACKONWHITE; // the mode a fresh surface starts with
};

} // namespace fendra
