#pragma once
// The worst picture files we know of each kind, built by code: each would keep a decoder busy far
// longer than any real picture does, and the loader must refuse or read each within its budget.

#include <QByteArray>

#include <string>
#include <vector>

namespace fendra::testing {

struct WorstCase {
    const char* name;
    QByteArray (*build)();
    bool refused; // what the loader does with it at the natural size
};

// A progressive JPEG of a 4000 x 3000 picture whose last refinement scan is repeated 10,000 times:
// every repeat is valid, and each takes a pass over every block.
QByteArray RepeatedScanJpeg();
// A 6 KB placeable metafile: one text record of 2,000 characters at the largest font, every spacing
// 0, so that all glyphs land on one spot of a 4096 x 4096 picture.
QByteArray StackedTextWmf();
// A 64 KB placeable metafile of eight self-crossing polygons of 2,000 points, each edge running
// from the top of a 4096 x 4096 picture to its bottom.
QByteArray CrossingPolygonsWmf();
// A PNG whose 67 MB of pixels (65,535 x 256, four bytes each) deflate to a small file.
QByteArray PngBomb();
// The same at 16 bits a channel: the most any PNG's rows inflate to, 134 MB, in a file of 132 KB.
QByteArray DeepPngBomb();
// A GIF of 65,535 x 256 pixels, the most the budget lets through, in its smallest encoding.
QByteArray LargestGif();
// A run-length BMP of 65,535 x 256 pixels, every run one pixel long.
QByteArray ShortRunsBmp();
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

} // namespace fendra::testing
