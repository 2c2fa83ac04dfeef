#pragma once
// What the objects of our DirectX subset share behind their public faces.

#include <cstddef>
#include <cstdint>

#include "platform/dx/screen.h"

namespace fendra::dx_detail {

// The display that a DirectDraw object and everything made from it work on.
struct Display {
    explicit Display(Screen& screen_) : screen(screen_) {}
    Screen& screen;
};

// Tests turn off the redrawing of an unchanged base only inside the boxes drawn over it (and the
// telling of the screen where a frame changed), to hold it to drawing every pixel.
void KeepUnchangedBase(bool keep);

// Pixels a surface keeps after its last row, so that vector gathers may read one pixel too far.
inline constexpr std::size_t kSurfacePadding = 16;

// One RGB565 channel widened to 8 bits by repeating its top bits, so that full intensity stays 255
// and narrowing by dropping the low bits gives the channel back.
constexpr int Widen5(int v) { return (v << 3) | (v >> 2); }
constexpr int Widen6(int v) { return (v << 2) | (v >> 4); }
constexpr int Red8(std::uint16_t p) { return Widen5(p >> 11); }
constexpr int Green8(std::uint16_t p) { return Widen6((p >> 5) & 63); }
constexpr int Blue8(std::uint16_t p) { return Widen5(p & 31); }
constexpr std::uint16_t Pack565(int r8, int g8, int b8)
{
    return static_cast<std::uint16_t>(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
}

} // namespace fendra::dx_detail
