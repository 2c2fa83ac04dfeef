#pragma once
// Pictures read by the system's own picture reader (OleLoadPicture): on Windows the loader hands it
// BMP, GIF and JPEG files, after the same checks and walks as on Linux.

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/image.h"
#include "platform/pictures/pre_readers.h"

namespace fendra {

// The picture in `bytes`, drawn at `size`, the size the caller read from its header, which must be
// the reader's own. With `seeThrough`, what the picture leaves undrawn (a GIF's transparent colour)
// is transparent; otherwise every pixel is opaque. Fails with HostError("LoadPicture",
// "<name>: <why>") when the system cannot read or draw it.
Image ReadPictureWithOle(std::span<const std::uint8_t> bytes, Size size, bool seeThrough, const std::string& name);

// A GIF (as its pre-reader gave it), laid out as `layout` says: its picture where the file puts it
// on the canvas, what it leaves undrawn transparent, the rest of the canvas its ground.
Image ReadGifWithOle(std::span<const std::uint8_t> bytes, const GifLayout& layout, const std::string& name);

} // namespace fendra
