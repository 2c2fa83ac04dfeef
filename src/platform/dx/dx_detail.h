#pragma once
// What the objects of our DirectX subset share behind their public faces.

#include <cstddef>
#include <cstdint>

#include "platform/dx/screen.h"
#include "platform/pixels/rgb565.h"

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

} // namespace fendra::dx_detail
