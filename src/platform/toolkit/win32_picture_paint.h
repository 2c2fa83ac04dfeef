#pragma once
// Painting one of the program's pictures into a device context with GDI.

#include "platform/base/win32_api.h"

#include "platform/base/image.h"
#include "platform/base/value_types.h"

namespace fendra {

// Fills `box` with the picture, scaled smoothly where the box is not the picture's own size and pixel
// for pixel where it is. Transparent parts are drawn as their colour (callers draw opaque pictures).
void PaintPicture(HDC dc, const Image& picture, const RECT& box);

} // namespace fendra
