#pragma once
// What every picture loader decides from a file's bytes before any decoder sees them, free of any
// platform: the format its first bytes name, whether the file is whole, and the size a picture is
// reduced to for a caller's need. The Qt loader on Linux and the system's readers on Windows make
// the same decisions from the same code, so a file is refused or reduced alike on both.

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/image.h"
#include "platform/pictures/picture_loader.h"

namespace fendra {

// The format that the bytes begin with.
PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes);

// Whether the file holds all that its format needs to be decoded whole: a bitmap all its rows, a
// JPEG its end-of-image marker after its picture data. A GIF's and a PNG's end is found by the walk
// that prepares it for its reader (pre_readers.h); a metafile's by its player.
bool PictureComplete(std::span<const std::uint8_t> bytes, PictureFormat format);

// Whether a run-length bitmap takes more runs to read than any picture needs (bmp_layout.h).
bool BitmapHasTooManyRuns(std::span<const std::uint8_t> bytes);

// The size a bitmap's header gives, before anything is decoded; refused with HostError("LoadPicture",
// "<name>: <why>") where the header gives none or one beyond the pixel budget. The Qt loader has Qt's
// reader tell it the same.
Size BitmapHeaderSize(std::span<const std::uint8_t> bytes, const std::string& name);

// The size, at most the natural one, at which a picture of `natural` size still has `need` pixels
// on either side (or all of a side shorter than that), its shape kept as nearly as whole pixels
// allow. An empty need is the natural size.
Size ReducedSize(Size natural, Size need);

// The scale, in eighths of each side, at which a JPEG of `natural` size is decoded for a use of
// `need`: 8, the whole picture, wherever its decoded copy fits the pixel budget or the need is empty;
// otherwise the smallest scale that still covers `need`. The pixels alone decide: a JPEG decoder's
// own memory does not shrink with the scale.
int JpegEighths(Size natural, Size need);

// The size a JPEG decoder makes of `natural` at `eighths`: each side scaled and rounded up.
Size JpegScaledSize(Size natural, int eighths);

} // namespace fendra
