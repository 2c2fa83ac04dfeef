#pragma once
// Pictures read by the system's own imaging component (WIC): BMP, GIF, JPEG, PNG, TIFF and icons.

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/image.h"

namespace fendra {

// The first frame of the picture in `bytes`, with alpha where the format has it, reduced to `scaled`
// unless that is empty; fails with HostError("LoadPicture", "<name>: <why>") when the system cannot
// read it.
Image ReadPictureWithWic(std::span<const std::uint8_t> bytes, const std::string& name, Size scaled = {});

} // namespace fendra
