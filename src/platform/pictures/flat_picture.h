#pragma once
// A picture as a picture box holds it once it is drawn there: its transparent parts on the box's back
// colour, every pixel opaque. Whatever prepares a picture outside a box (the hack reading a user's
// file) flattens it so, to get what a box would hold.

#include <cstdint>

#include "platform/base/image.h"

namespace fendra {

// The picture over `backColor` (0xRRGGBB), blended as a picture box blends it; an opaque picture
// comes back as it is. A null picture gives a null one.
Image FlatPicture(const Image& picture, std::uint32_t backColor);

} // namespace fendra
