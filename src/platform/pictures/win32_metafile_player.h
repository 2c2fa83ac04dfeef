#pragma once
// Placeable metafiles played by the system's own metafile player (PlayMetaFile) on Windows.

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/image.h"
#include "platform/metafile/wmf_walk.h"

namespace fendra {

// Plays the placeable metafile in `bytes`, whose header is `header` and whose records the caller has
// walked at `size`, into a picture of `size`: its box mapped onto the whole picture, what it leaves
// alone transparent. Fails with HostError("LoadPicture", "<name>: <why>") when the system cannot.
Image PlayMetafileWithGdi(std::span<const std::uint8_t> bytes, const WmfHeader& header, Size size,
                          const std::string& name);

} // namespace fendra
