#pragma once
// How controls look, in the toolkit's own terms: the font of a control's text and a control's mouse
// pointer.

#include <string>

#include "platform/base/image.h"

namespace fendra {

// A sans-serif face at a size in pixels, underlined or not.
struct Font {
    std::string face;
    int pixelSize = 12;
    bool underline = false;
};

// A mouse pointer drawn from a picture, with its hot spot; a null picture is the toolkit's own
// pointing hand.
struct Pointer {
    Image picture;
    int hotSpotX = 0;
    int hotSpotY = 0;
};

} // namespace fendra
