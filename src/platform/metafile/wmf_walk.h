#pragma once
// The metafile's headers and records read without drawing, free of any platform: the header checks
// that every play begins with, a walk over the records that holds a file to the player's limits
// before the system's own player draws it (on Windows), and the matte that the two plays of a file,
// on white and on black, give.

#include <cstdint>
#include <span>

#include "platform/base/image.h"
#include "platform/metafile/wmf_limits.h"

namespace fendra {

struct WmfHeader {
    // The bounding box, in the file's units, and the natural size in pixels it gives at 96 dots per
    // inch.
    int left = 0, top = 0, right = 0, bottom = 0;
    Size size;
    int objectCount = 0; // the slots of the object table
};

// The placeable header and the metafile header after it. Fails with HostError("PlayWmf", why) for a
// file shorter than its headers, a bad key or checksum, an empty box, no units per inch, a side
// beyond limits.maxSide or a metafile header that is not valid.
WmfHeader ReadWmfHeader(std::span<const std::uint8_t> bytes, const WmfLimits& limits = {});

// The metafile proper, as the system's player takes it: the bytes after the placeable header (which
// ReadWmfHeader has found there).
std::span<const std::uint8_t> MetafileProper(std::span<const std::uint8_t> bytes);

// Walks the records as a play at `size` meets them, and fails with HostError("PlayWmf", why) where
// the player would: a record cut short or running past the end, a field past its record, an object
// index outside the table, more objects than it holds, states saved too deeply, bitmaps of more
// pixels than limits.maxBitmapPixels, or more drawing work than limits.maxWork. The work it sees is
// what a record states, priced as the player's budget prices it: each record's base cost, each object
// and drawing, the pixels of each box, figure's extent and bitmap target under the brush's cost, the
// rows and crossings of each polygon's edges, each outline with its pen's width, joins and dashes,
// each text and glyph with each glyph's box at the font's size, each bitmap's decoding. What only
// drawing shows is priced at its least: curved figures as their boxes, a font's look-up not at all,
// a glyph's box as half its height wide.
void WalkWmf(std::span<const std::uint8_t> bytes, const WmfLimits& limits, Size size);

// One row of the picture from its two plays, on white and on black: a pixel the file covered is the
// same in both, one it left alone is white in one and black in the other, and one it mixed with the
// ground tells its coverage by how far the two differ. Pixels are 0xAARRGGBB; the result has
// straight alpha.
void MatteRow(const std::uint32_t* onWhite, const std::uint32_t* onBlack, std::uint32_t* out, int width);

} // namespace fendra
