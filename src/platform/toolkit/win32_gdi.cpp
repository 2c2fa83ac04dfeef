/*
 * Gives the drawing calls a surface's pixels and stretch mode; a surface without a plane yields an
 * empty view.
 */
#include "platform/toolkit/win32_gdi.h"

#include "platform/toolkit/gdi_pixels.h"

namespace fendra {

PixelView SurfacePixels(Hdc surface)
{
    if (!surface || !surface->plane)
        return {};
    PixelPlane& plane = *surface->plane;
    return {plane.pixels.data(), plane.width, plane.height, plane.width};
}

std::int32_t& SurfaceStretchMode(Hdc surface) { return surface->stretchMode; }

} // namespace fendra
