#pragma once
// The limits a metafile is held to, wherever it is played: by our player on Linux, and by the
// record walk before the system plays it on Windows.

#include <cstdint>

#include "platform/base/pixel_limits.h"

namespace fendra {

struct WmfLimits {
    // The natural size may have sides up to maxSide; the picture played holds at most maxPixels.
    int maxSide = kMaxPictureSide;
    std::int64_t maxPixels = kMaxPicturePixels;
    // The drawing work the records may ask for, in pixel-sized units: every record a base cost and
    // every drawing record more, a fill its covered pixels plus its edges times the rows it covers,
    // an outline its segments' lengths times the pen, a text each glyph's own box at the font's
    // size (glyphs cost more per pixel than fills), a bitmap its decoding and its target's pixels.
    // Each cost is set by what the slowest drawing of its kind takes, so that this is at most about
    // a fifth of a second of drawing at either of the two plays.
    std::int64_t maxWork = std::int64_t{1} << 29;
    // How deep the saved drawing states may nest.
    int maxSavedStates = 1024;
    // The pixels that the file's bitmaps may hold in all: as many as one picture of the largest
    // size, enough for a scanned page or a photo placed in a metafile. Each bitmap is decoded once
    // and kept for the second play, so this is also the memory they take (64 MB). Four bitmaps of
    // 4096 x 4096 at 24 bits, which the old limit of four such pictures let through, took 1.2 s:
    // 150 ms each to decode, twice over.
    std::int64_t maxBitmapPixels = kMaxPicturePixels;
};

} // namespace fendra
