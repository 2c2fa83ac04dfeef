#pragma once
// Picture files made for the tests: GIF (which Qt cannot write), and helpers for the folders the
// tests work in. The files that need no toolkit are built by plain_files.h; these give them in Qt's
// types.

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

#include "plain_files.h"

namespace fendra::testing {

// A GIF file of the image (at most 256 colours), with an uncompressed-style LZW stream.
QByteArray EncodeGif(const QImage& image);
// The same with the colour `transparent` (one of the image's) as the GIF's transparent colour.
QByteArray EncodeTransparentGif(const QImage& image, QRgb transparent);

// A 32-bit BMP with a version 4 header whose masks give a fourth, alpha channel: the image's
// colours, and every alpha byte `alpha`.
QByteArray EncodeBmp32WithAlpha(const QImage& image, int alpha);

// The 35-byte GIF whose header claims 5792 x 5792 pixels.
QByteArray ClaimingGif(int width, int height);

// An image in Qt's format (BMP, JPG) as bytes.
QByteArray EncodeWithQt(const QImage& image, const char* format, int quality = 100);

// A picture of four coloured quarters, w x h.
QImage Quarters(int width, int height);

// Files that no picture loader should take: `count` bytes of noise (never a picture's first bytes),
// and a JPEG cut off half way through its picture data.
QByteArray RandomBytes(int count);
QByteArray CutOffJpeg();

// A picture of 8 x 6 cells of distinct colours, w x h: a content whose look at any size is known.
inline constexpr int kGridColumns = 8, kGridRows = 6;
QImage Grid(int width, int height);
// The colour of the grid cell that holds pixel (x, y) of a grid of `size`.
QRgb GridColourAt(QSize size, int x, int y);
// Whether pixel (x, y) lies within `margin` pixels of a cell's edge, where a decoder may blend.
bool NearGridEdge(QSize size, int x, int y, int margin);

// Black and white squares of `cell` pixels, w x h: detail finer than a JPEG block, which a decode
// reduced by averaging each block shows differently from the whole picture.
QImage Checkerboard(int width, int height, int cell);

// A JPEG written progressively (libjpeg's progression of 10 scans).
QByteArray ProgressiveJpeg(const QImage& image, int quality = 90);
// The JPEG with its last scan repeated `times` more times before the end of the picture: every
// repeat is valid data, and a decoder works through each of them.
QByteArray RepeatLastScan(const QByteArray& jpeg, int times);

// PNG files built chunk by chunk: a chunk with its length and check sum; the header chunk's data; the
// signature and the chunks; zlib's compression of `raw`; the rows of a picture of that header, all
// zero bytes (filter 0, colour 0), pass by pass where it is interlaced.
QByteArray PngChunk(const char* type, const QByteArray& data);
QByteArray PngHeader(int width, int height, int depth, int colour, bool interlaced = false);
QByteArray PngFile(const QByteArray& chunks);
QByteArray Deflated(const QByteArray& raw, int level = 9);
QByteArray ZeroPngRows(int width, int height, int bitsPerPixel, bool interlaced);

// A GIF built code by code: a global table of `colours` (a power of two, at least 2) in the order
// given, the extensions as they stand, one picture at `frame` with `codes` of the least code size
// `minimumSize`, each written in the width a decoder reads it at, and what follows the picture.
QByteArray CodedGif(QSize screen, const std::vector<QRgb>& colours, const QByteArray& extensions, GifFrame frame,
                    int minimumSize, const std::vector<int>& codes, const QByteArray& after = {});
// A graphic control extension naming `index` as transparent, or none (-1).
QByteArray GifControl(int index);

// A fresh, empty folder under the system's temporary folder; removed again by the caller.
std::string FreshFolder(const std::string& tag);
void WriteFile(const std::string& path, const QByteArray& bytes);
QByteArray ReadFile(const std::string& path);

} // namespace fendra::testing
