#pragma once
// The built-in pictures as the program's roles take them, free of any window toolkit. Callers name
// a picture by its file name ("object1.bmp", "background3.jpg", "panel.bmp", "marker_on.jpg",
// "preview.jpg", "icon.ico") and never spell where the pictures are kept.

#include "platform/base/image.h"

namespace fendra {

// The decoded picture, opaque (alpha dropped), or a null picture when there is no such picture.
Image BuiltinPicture(const char* name);
// An icon or cursor file's first picture with alpha, its mask applied; null when there is none.
Image BuiltinIconPicture(const char* name);

// The dialog's pointing hand, with its hot spot at the fingertip; a null picture when it cannot be
// read (the toolkit's own pointing hand stands in then).
struct BuiltinCursor {
    Image picture;
    int hotSpotX = 0;
    int hotSpotY = 0;
};
BuiltinCursor BuiltinPointerPicture();

} // namespace fendra
