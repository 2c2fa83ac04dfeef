#pragma once
// Picture files made for the tests without any toolkit, byte by byte, so that the same files are
// built for the Linux and the Windows tests: GIF, BMP, PNG chunk by chunk, and placeable metafiles
// record by record. picture_files.h and wmf_builder.h give the same files in Qt's types.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/image.h"

namespace fendra::testing {

// Where a GIF's one picture lies on its screen.
struct GifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
};

namespace plain {

using Bytes = std::vector<std::uint8_t>;

// The bytes of `text` as they stand (any zero bytes included, when the view holds them).
Bytes Text(std::string_view text);
Bytes operator+(Bytes a, const Bytes& b);

// A picture of four coloured quarters, w x h: red top left, blue top right, green bottom left, black
// bottom right.
Image Quarters(int width, int height);

// A GIF file of the picture (at most 256 colours, 0xRRGGBB each), with an uncompressed-style LZW
// stream, and `transparent`, where given (one of its colours), as its transparent colour.
Bytes Gif(const Image& image, std::optional<std::uint32_t> transparent = std::nullopt);
// A 32-bit BMP with a version 4 header whose masks give a fourth, alpha channel: the picture's
// colours, and every alpha byte `alpha`.
Bytes Bmp32WithAlpha(const Image& image, int alpha);
// The 35-byte GIF whose header claims width x height pixels.
Bytes ClaimingGif(int width, int height);

// PNG files built chunk by chunk: a chunk with its length and check sum; the header chunk's data; the
// signature and the chunks; zlib's compression of `raw`; the rows of a picture of that header, all
// zero bytes, pass by pass where it is interlaced.
Bytes PngChunk(const char* type, const Bytes& data);
Bytes PngHeader(int width, int height, int depth, int colour, bool interlaced = false);
Bytes PngFile(const Bytes& chunks);
Bytes Deflated(const Bytes& raw, int level = 9);
Bytes ZeroPngRows(int width, int height, int bitsPerPixel, bool interlaced);
// An 8-bit PNG of the picture: RGBA where it has alpha, RGB where it has none.
Bytes Png(const Image& image);

// A GIF built code by code (see picture_files.h); colours are 0xRRGGBB.
Bytes CodedGif(Size screen, const std::vector<std::uint32_t>& colours, const Bytes& extensions, GifFrame frame,
               int minimumSize, const std::vector<int>& codes, const Bytes& after = {});
// A graphic control extension naming `index` as transparent, or none (-1).
Bytes GifControl(int index);

// Small placeable metafiles, record by record; colours are 0xRRGGBB.
class WmfBuilder {
public:
    WmfBuilder(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint16_t inch,
               std::uint16_t objects = 8);

    WmfBuilder& Record(std::uint16_t function, std::initializer_list<int> words);
    WmfBuilder& RecordBytes(std::uint16_t function, const Bytes& params);
    WmfBuilder& Pen(int style, int width, std::uint32_t color);
    WmfBuilder& Brush(int style, std::uint32_t color, int hatch = 0);
    WmfBuilder& Select(int index) { return Record(0x012D, {index}); }
    WmfBuilder& Rectangle(int left, int top, int right, int bottom) { return Record(0x041B, {bottom, right, top, left}); }
    // A STRETCHDIB record of the whole w x h bitmap into the target box.
    WmfBuilder& StretchDib(std::uint32_t rop, int w, int h, int x, int y, int targetW, int targetH, const Bytes& dib);

    // The file; `withEof` ends it with the end record.
    Bytes File(bool withEof = true) const;
    // The placeable header with its checksum, and the metafile header.
    Bytes Headers() const;

    static Bytes Word(int value);
    static Bytes Color(std::uint32_t color);

private:
    std::int16_t box_[4];
    std::uint16_t inch_;
    std::uint16_t objects_;
    Bytes records_;
};

// The 40-byte header of a device-independent bitmap and its grey colour table (see wmf_builder.h),
// and a 24-bit bitmap of the given colours, top row first.
Bytes DibHeader(int width, int height, int bits, std::uint32_t compression, int colours, std::uint32_t imageBytes);
Bytes Dib24(int width, int height, const std::vector<std::uint32_t>& topDownPixels);

} // namespace plain
} // namespace fendra::testing
