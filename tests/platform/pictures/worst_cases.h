#pragma once
// The worst picture files we know of each kind, built by code: each would keep a decoder busy far
// longer than any real picture does, and the loader must refuse or read each within its budget.

#include <QByteArray>

#include <ostream>
#include <string>
#include <vector>

namespace fendra::testing {

struct WorstCase {
    const char* name;
    QByteArray (*build)();
    bool refused; // what the loader does with it at the natural size
};

// Found beside the case's type, so that a failure names the case.
void PrintTo(const WorstCase& c, std::ostream* os);

// A progressive JPEG of a 4000 x 3000 picture whose last refinement scan is repeated 10,000 times:
// every repeat is valid, and each takes a pass over every block.
QByteArray RepeatedScanJpeg();
// A baseline JPEG of 16384 x 16384 grey pixels whose every coefficient is 1, under one-bit codes,
// with a restart marker after every block (75 MB): the most work for its bytes, 1.2 s to read whole.
QByteArray DenseBaselineJpeg();
// A baseline JPEG of 16384 x 8192 grey pixels whose every coefficient is noise up to its largest, a
// restart marker after every block (189 MB): the most bytes a block, 0.9 s to read whole. Such noise
// in colour at 11,300 x 11,300 (252 MB) took 1.4 s; both are stopped once they have cost 0.6 s.
QByteArray NoisyBaselineJpeg();
// An arithmetic-coded JPEG of 16384 x 512 grey pixels whose every coefficient is noise (12 MB):
// arithmetic coding works through every decision, 1.5 s to read whole.
QByteArray ArithmeticJpeg();
// A progressive JPEG of 16384 x 256 grey pixels, its coefficients -3 to 3, its last refinement scan
// repeated to 64 scans (41 MB): each repeat reads a bit for every coefficient, 1.2 s to read whole.
QByteArray DenseRefinementJpeg();
// A small JPEG behind 60 million empty segments (240 MB), which libjpeg reads one by one before the
// picture begins: 1.05 s.
QByteArray EmptySegmentsJpeg();
// A 6 KB placeable metafile: one text record of 2,000 characters at the largest font, every spacing
// 0, so that all glyphs land on one spot of a 4096 x 4096 picture.
QByteArray StackedTextWmf();
// A 64 KB placeable metafile of eight self-crossing polygons of 2,000 points, each edge running
// from the top of a 4096 x 4096 picture to its bottom.
QByteArray CrossingPolygonsWmf();
// A 201 MB placeable metafile: four bitmaps of 4096 x 4096 at 24 bits, each stretched over the
// whole 4096 x 4096 picture.
QByteArray LargeBitmapsWmf();
// A 67 MB placeable metafile: four run-length bitmaps of 4096 x 2048, every run one pixel long, as
// many runs as the loader takes in one bitmap file.
QByteArray ShortRunBitmapsWmf();
// A 3 KB placeable metafile: a bitmap of 2 x 2 pixels stretched over the whole 4096 x 4096 picture
// with an exclusive or, 31 times.
QByteArray RasterOpStretchWmf();
// A 1.5 MB placeable metafile that fills an object table of 65,535 slots with pens, then deletes
// the last one and creates another in its place 20,000 times.
QByteArray ManyObjectsWmf();
// A 40 MB placeable metafile of 4 million lines that go nowhere.
QByteArray EmptyLinesWmf();
// A 2.8 MB placeable metafile of 200,000 text records of one glyph each, at a font 2 pixels high.
QByteArray ManyTextsWmf();
// A 1.9 MB placeable metafile of 20 text records of 32,000 glyphs at a font 2 pixels high, each glyph
// given its own spacing, so that each is drawn on its own.
QByteArray SpacedTextWmf();
// A 144 KB placeable metafile of 8,000 records of one glyph at a font 100 pixels high, on an opaque
// background, spaced 32,767 units wide and turned half round: each fills a band across the picture.
QByteArray TurnedTextCellsWmf();
// A 526-byte placeable metafile of 31 rectangles over the whole 4096 x 4096 picture, filled with a
// crossed hatch on an opaque background.
QByteArray HatchedFillsWmf();
// A 566-byte placeable metafile of 31 rectangles over the whole 4096 x 4096 picture, filled with a
// bitmap pattern of one pixel.
QByteArray PatternFillsWmf();
// An 8 KB placeable metafile of one polygon: 1,000 teeth from left to right across a 4096 x 256
// picture, so that every row is crossed by 2,000 edges met in order along it.
QByteArray TeethPolygonWmf();
// A 79 MB placeable metafile of 200 records of 65,535 polygons of one point each.
QByteArray OnePointPolygonsWmf();
// A 4 KB placeable metafile of 200 dotted lines 2 pixels wide across a 4096 x 4096 picture.
QByteArray DottedLinesWmf();
// A 6 MB placeable metafile of 300,000 lines of 2 pixels, 3 pixels wide with round caps, over a
// 4096 x 4096 picture.
QByteArray CappedLinesWmf();
// A PNG whose 67 MB of pixels (65,535 x 256, four bytes each) deflate to a small file.
QByteArray PngBomb();
// The same at 16 bits a channel: the most any PNG's rows inflate to, 134 MB, in a file of 132 KB.
QByteArray DeepPngBomb();
// A GIF of 65,535 x 256 pixels, the most the budget lets through, in its smallest encoding.
QByteArray LargestGif();
// A run-length BMP of 65,535 x 256 pixels, every run one pixel long.
QByteArray ShortRunsBmp();
// A 16 x 16 run-length BMP of 10 million literal runs of three pixels each, far past its rows.
QByteArray LiteralRunsBmp();
// A 1.5 MB PNG of 64 x 64 pixels with 200 compressed text chunks, each of 7.9 MB of zeros.
QByteArray CompressedTextPng();
// A 1 MB PNG of one pixel whose picture data runs on past its one row through 1 GB of zeros.
QByteArray TrailingDataPng();
// A 23 MB PNG of one pixel whose picture data begins with two million empty deflate blocks, each
// with code tables of its own.
QByteArray EmptyBlocksPng();
// A 12 MB PNG of one pixel followed by a million empty picture data chunks, as many as are allowed.
QByteArray EmptyChunksPng();
// A 250 MB GIF of 33 million graphic control extensions before a picture of one pixel.
QByteArray ExtensionsGif();
// A 1 MB GIF of one pixel whose codes run on past it, each standing for 4,096 pixels.
QByteArray LongCodesGif();
// A 64 MB GIF of one pixel whose data is 179 million clear codes.
QByteArray ClearCodesGif();

// Every one of them, with its outcome.
const std::vector<WorstCase>& WorstCases();

// 30,000 text records of one character, each in a font of its own (created, chosen, used and
// deleted) whose 30-character face no system has: with a weight from 100 to 900 and every other one
// italic; the same with a spacing; all upright and of normal weight; and of 40 sizes. Each font is
// looked up among the system's fonts afresh.
QByteArray DistinctFontsWmf();
QByteArray DistinctFontsSpacedWmf();
QByteArray DistinctUprightFontsWmf();
QByteArray DistinctSizedFontsWmf();
// Every kanji of JIS X 0208 (6,355) in Shift_JIS, in rows of 94, in each of 66 sizes: each glyph
// is rendered anew at each size.
QByteArray EveryKanjiWmf();
// The text cases, each refused.
const std::vector<WorstCase>& TextWorstCases();

// Photos at the largest sizes users have, as cameras and editors write them (quality 95): a 6000 x
// 4000 camera photo, baseline and in libjpeg's progression of 10 scans, a 9000 x 1500 panorama, a
// 65,500 x 1,000 strip (the longest side libjpeg reads) and a 4096 x 4096 progressive photo, the
// largest decoded whole. Each must be read for every use, so they hold the budget to what real
// pictures need.
const std::vector<WorstCase>& LargestPhotos();

} // namespace fendra::testing
