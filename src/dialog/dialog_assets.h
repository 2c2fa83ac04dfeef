#pragma once
// The dialog's built-in pictures, its window icon and its pointer.

#include "platform/base/image.h"
#include "platform/toolkit/appearance.h"

namespace fendra {

// A built-in picture by its file name ("object1.bmp", "background2.jpg", "panel.bmp",
// "marker_on.jpg", "marker_off.jpg").
Image DialogPicture(const char* name);
Pointer DialogPointer();
Image DialogIcon();

} // namespace fendra
