#pragma once
// Our player of placeable Windows metafiles (WMF): the header is checked, the records that clip-art
// uses are drawn with QPainter on a picture of the file's natural size (its bounding box at its units
// per inch, shown at 96 dots per inch), and every other record is skipped. What the file does not
// draw on is left transparent, so the picture shows over whatever it is put on.
//
// A malformed or hostile file fails with HostError("PlayWmf", why): a bad key or checksum, an empty
// box, a record running past the end of the file, an object index outside the object table, a
// picture beyond the size limits, or more drawing work than any real picture needs.

#include <QByteArray>
#include <QImage>
#include <QSize>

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

// The natural size in pixels that the placeable header gives, after the header checks.
QSize WmfNaturalSize(const QByteArray& bytes, const WmfLimits& limits = {});

// Plays the whole metafile into a picture of `size` (empty: its natural size), Format_ARGB32,
// transparent where the file leaves the ground alone.
QImage PlayWmf(const QByteArray& bytes, const WmfLimits& limits = {}, QSize size = {});

} // namespace fendra
