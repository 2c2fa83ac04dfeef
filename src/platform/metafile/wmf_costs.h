#pragma once
// What each kind of drawing costs a metafile's play, in pixel-sized units (WmfLimits::maxWork). Each
// cost is set by what the slowest drawing of its kind takes with our player; the record walk before
// the system's player on Windows pays the same costs for what it can see of a record.

#include <cstdint>

namespace fendra::wmf {

// The drawing work every record pays, in the units of WmfLimits::maxWork, whatever it draws: up
// to 25 ns to read and follow (a move, which maps its point).
inline constexpr std::int64_t kRecordCost = 128;
// Creating an object or saving the drawing state copies a record that may hold a name and a
// pattern: creating and deleting a pen takes 48 ns, against 12 ns for a record that is skipped.
inline constexpr std::int64_t kObjectCost = 128;
// A record that draws sets up the painter and builds its figure, whatever that covers: 0.4 us for
// an empty rectangle or a line going nowhere, 0.75 to 1.1 us for a polygon of two points (on an
// idle and on a busy machine).
inline constexpr std::int64_t kDrawCost = 3072;
// Filling a pixel with a hatch or a bitmap pattern costs up to this many solid fill pixels: a hatch
// takes up to 4.9 ns a pixel, a pattern of one pixel 10 ns, against 0.3 ns for a solid colour.
inline constexpr std::int64_t kPatternPixelCost = 32;
// A text costs this much to find its font and lay it out (5.6 us for one glyph), each glyph this
// much more (0.5 us), or when the spacing places each glyph on its own, this much (2.3 us) ...
inline constexpr std::int64_t kTextCost = 16384;
inline constexpr std::int64_t kGlyphCost = 2048;
inline constexpr std::int64_t kSpacedGlyphCost = 8192;
// ... and each of a glyph's pixels this many fill pixels: its outline is built and scanned at the
// font's size.
inline constexpr std::int64_t kGlyphPixelCost = 8;
// Stepping one edge through one row of a scan costs this many fill pixels.
inline constexpr std::int64_t kEdgeRowCost = 64;
// The scan converter that fills a figure keeps, for each row, a search tree of the places where
// edges cross it, and the tree is not balanced: edges met in order across the row make it a list
// that each new crossing walks to its end. So a row that k edges cross may cost k * k / 2 steps,
// at most k times its width, and each step this much (3 ns): a comb of 1,000 teeth over 256 rows
// takes 1.5 s, the same teeth in another order 16 ms.
inline constexpr std::int64_t kCrossingStepCost = 8;
// Each segment of a pen wider than a pixel costs this much for its join or its caps, which are
// laid as curves: a line of 2 pixels at 3 pixels wide, with its two round caps, takes 1.85 us.
inline constexpr std::int64_t kJoinCost = 4096;
// Each dash of a pen wider than a pixel costs this much: a dot of a dotted line of 3 pixels with
// its round caps takes 4.5 us, whatever the pen's width.
inline constexpr std::int64_t kDashCost = 16384;
// Each polygon of a figure of several costs this much: one of two points takes 0.45 us to read, add
// and scan, and 65,535 polygons of one point took 4 ms, for one unit each, when they were still read.
inline constexpr std::int64_t kPolygonCost = 1024;
// Decoding a bitmap costs this much, then this much for each of its pixels and, when it is
// run-length encoded, for each run: setting up the reader takes 5 us whatever the bitmap holds, a
// 4096 x 4096 bitmap of 32 bits takes 200 ms to copy out of the record and decode (24 bits: 130
// ms), and a run 46 to 57 ns. A bitmap is decoded once for both plays, so these count double
// against what one play draws.
inline constexpr std::int64_t kDibCost = 8192;
inline constexpr std::int64_t kDibPixelCost = 16;
inline constexpr std::int64_t kDibRunCost = 64;
// Stretching a bitmap into its target costs this much for each pixel of the target: up to 1.6 ns
// (a large bitmap shrunk), against 0.3 ns for a fill pixel. Combined with what lies under it by a
// raster operation it costs up to 9 ns (a tiny bitmap stretched over the picture).
inline constexpr std::int64_t kStretchPixelCost = 8;
inline constexpr std::int64_t kRasterOpPixelCost = 32;
// Mirroring a bitmap copies each of its pixels once.
inline constexpr std::int64_t kCopyPixelCost = 4;

// A text's face, the first time a play meets it, costs this much to look up among the system's
// fonts and this much more for each letter of its name; the font made of it, the first time the play
// meets its size, weight and slant, this much for an engine of its own. A face the system does not
// have takes 130 to 190 us to be matched against every installed family, whatever its name, and up to
// 130 us more at a size of its own: 30,000 texts each in a font of its own kept the player busy for
// 3 to 6 s.
inline constexpr std::int64_t kFaceCost = std::int64_t{1} << 19;
inline constexpr std::int64_t kFaceLetterCost = 4096;
inline constexpr std::int64_t kFontCost = std::int64_t{1} << 18;
// A glyph below kCachedGlyphPixels drawn for the first time in its font costs this much to render
// into the glyph cache, and this much for each pixel of its box: 12 to 20 us for a kanji of 9 to 33
// pixels, more for the first ones that need a fallback font found, against 3 us for one drawn again.
// Every JIS kanji at 66 sizes took 3.5 s.
inline constexpr std::int64_t kNewGlyphCost = std::int64_t{1} << 17;
inline constexpr std::int64_t kNewGlyphPixelCost = 16;
// From this size on, glyphs are not cached: each is filled from its outline every time it is drawn,
// at this much for each pixel of the font's size (95 us for a kanji of 64 pixels, drawn again, 190 us
// drawn for the first time).
inline constexpr int kCachedGlyphPixels = 64;
inline constexpr std::int64_t kOutlineGlyphCost = 4096;

} // namespace fendra::wmf
