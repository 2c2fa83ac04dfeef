/*
 * Builds small GIF, BMP, PNG, DIB and WMF files in memory, byte by byte, for tests of picture
 * reading. Little helpers append numbers to a growing buffer, low byte first for all formats but
 * PNG, whose numbers go high byte first. GIF codes are packed into a bit stream and then cut into
 * blocks; PNG rows are deflated, wrapped in chunks and put after the signature. WmfBuilder gathers
 * records first and computes its headers from them when the file is requested. Most arguments are
 * written as given, without checks, so callers must pass values that suit the file they want.
 */
#include "plain_files.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <zlib.h>

namespace fendra::testing::plain {

namespace {

// Keeps the low 16 bits only: 70000 is 0x11170 and is stored as 70 11. A negative value comes out
// in two's complement, so -1 gives FF FF.
void Word(Bytes& out, int v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, so 0x01020304 is stored as 04 03 02 01.
void Dword(Bytes& out, std::uint32_t v)
{
    Word(out, static_cast<int>(v & 0xFFFF));
    Word(out, static_cast<int>(v >> 16));
}

void Be32(Bytes& out, std::uint32_t v)
{
    // The counter must be signed: it ends the loop by reaching -8.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

// The two arguments must be different buffers, since a container cannot insert its own range into
// itself.
void Put(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

void Byte(Bytes& out, int v) { out.push_back(static_cast<std::uint8_t>(v)); }

// Drops the alpha byte, so in Gif two pixels that differ only in alpha share one palette entry.
std::uint32_t Rgb(const Image& image, int x, int y) { return image.Pixel(x, y) & 0xFFFFFFu; }

// A GIF's data blocks of at most 255 bytes, and the empty block that ends them.
void Blocks(Bytes& out, const Bytes& stream)
{
    // A stream of 600 bytes becomes blocks of 255, 255 and 90. An empty stream gives just the
    // closing zero.
    for (std::size_t at = 0; at < stream.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, stream.size() - at);
        Byte(out, static_cast<int>(length));
        out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                   stream.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    Byte(out, 0);
}

} // namespace

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The left side is taken by value and returned, so a chain of additions keeps appending to one
// buffer instead of copying it at each step.
Bytes operator+(Bytes a, const Bytes& b)
{
    Put(a, b);
    return a;
}

Image Quarters(int width, int height)
{
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Halves are rounded down, so an odd size gives the extra column or row to the right
            // or bottom: with width 3, column 0 is left and columns 1 and 2 are right. A width of
            // 1 has only the right-hand colours.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            pixels.push_back(0xFF000000u | (bottom ? (right ? 0x000000u : 0x00FF00u) : (right ? 0x0000FFu : 0xFF0000u)));
        }
    return Image(width, height, false, std::move(pixels));
}

// Colours get indices in the order they are first met, row by row. Every pixel is then stored as a
// plain code for its index, so the data is valid LZW without being compressed.
Bytes Gif(const Image& image, std::optional<std::uint32_t> transparent)
{
    std::map<std::uint32_t, int> palette;
    std::vector<int> indices;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t c = Rgb(image, x, y);
            auto it = palette.find(c);
            if (it == palette.end())
                it = palette.emplace(c, static_cast<int>(palette.size())).first;
            indices.push_back(it->second);
        }
    // Indices must stay within 0 to 255, because 256 and 257 serve below as the clear and end
    // codes.
    if (palette.size() > 256)
        throw std::runtime_error("too many colours for a GIF");
    Bytes out = Text("GIF89a");
    Word(out, image.Width());
    Word(out, image.Height());
    Byte(out, 0xF7); // a global table of 256 colours
    Byte(out, 0);
    Byte(out, 0);
    // The table is full size whatever the number of colours used, as the flags above promise;
    // unused entries stay black.
    Bytes table(256 * 3, 0);
    // The map runs in order of colour value, not of index, so each entry is placed by its index.
    for (const auto& [colour, index] : palette) {
        table[static_cast<std::size_t>(index) * 3] = static_cast<std::uint8_t>(colour >> 16);
        table[static_cast<std::size_t>(index) * 3 + 1] = static_cast<std::uint8_t>(colour >> 8);
        table[static_cast<std::size_t>(index) * 3 + 2] = static_cast<std::uint8_t>(colour);
    }
    Put(out, table);
    // A transparent colour that does not occur in the picture is ignored, and the file then has no
    // control extension.
    const auto clear = transparent ? palette.find(*transparent & 0xFFFFFFu) : palette.end();
    if (clear != palette.end()) {
        // A graphic control extension: no disposal, no delay, the transparent colour's index.
        Put(out, {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00});
        Byte(out, clear->second);
        Byte(out, 0);
    }
    Byte(out, ',');
    Word(out, 0);
    Word(out, 0);
    Word(out, image.Width());
    Word(out, image.Height());
    Byte(out, 0);
    Byte(out, 8); // minimum code size
    // Nine-bit codes with a clear code often enough that the code width never grows.
    Bytes stream;
    std::uint32_t bits = 0;
    int count = 0;
    // Packs codes from the lowest bit up and emits each full byte. At most 7 bits wait between
    // calls, so 16 bits are in use at most. For example, 256 emits 00 and leaves one set bit; a
    // following 1 then makes 03, with two bits left over.
    auto putCode = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += 9;
        while (count >= 8) {
            Byte(stream, static_cast<int>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // After a clear code a decoder's next free entry is 258, and every code but the first adds
        // one. 200 pixels bring it to 457, below the 512 at which codes would become ten bits
        // wide.
        if (i % 200 == 0)
            putCode(256);
        putCode(indices[i]);
    }
    putCode(257);
    // Writes the last partial byte, its upper bits zero; without it the end code would be cut
    // short.
    if (count > 0)
        Byte(stream, static_cast<int>(bits & 0xFF));
    Blocks(out, stream);
    Byte(out, ';');
    return out;
}

// Gives all pixels the same alpha, replacing their own. Rows need no padding, since a pixel
// already takes four bytes.
Bytes Bmp32WithAlpha(const Image& image, int alpha)
{
    const std::uint32_t pixelBytes = 4u * static_cast<std::uint32_t>(image.Width() * image.Height());
    Bytes out = Text("BM");
    // The pixels start after the 14-byte file header and the 108-byte information header, at 122.
    // A 2 by 2 picture has 16 pixel bytes, so its file size is 138.
    Dword(out, 14 + 108 + pixelBytes);
    Dword(out, 0);
    Dword(out, 14 + 108);
    Dword(out, 108); // BITMAPV4HEADER
    Dword(out, static_cast<std::uint32_t>(image.Width()));
    Dword(out, static_cast<std::uint32_t>(image.Height())); // bottom-up
    Word(out, 1);
    Word(out, 32);
    Dword(out, 3); // BI_BITFIELDS
    Dword(out, pixelBytes);
    Dword(out, 3780);
    Dword(out, 3780);
    Dword(out, 0);
    Dword(out, 0);
    // The masks go in the order red, green, blue, alpha and match the layout of the pixel values
    // written below.
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        Dword(out, mask);
    Dword(out, 0x73524742); // 'sRGB'
    // Space for the colour endpoints (36 bytes) and the three gamma values (12), which fills the
    // header up to its 108 bytes.
    out.insert(out.end(), 36 + 12, 0);
    for (int y = image.Height() - 1; y >= 0; --y)
        for (int x = 0; x < image.Width(); ++x)
            Dword(out, Rgb(image, x, y) | (static_cast<std::uint32_t>(alpha) << 24));
    return out;
}

// The dimensions appear in both the screen and the frame, but the image data is the same few bytes
// for any size. The file is 35 bytes long even when it claims 65535 by 65535.
Bytes ClaimingGif(int width, int height)
{
    Bytes out = Text("GIF89a");
    Word(out, width);
    Word(out, height);
    out.insert(out.end(), 3, 0);
    Byte(out, ',');
    Word(out, 0);
    Word(out, 0);
    Word(out, width);
    Word(out, height);
    Byte(out, 0);
    Byte(out, 2);
    // The block length, which must match the number of bytes put next.
    Byte(out, 8);
    Put(out, {0x84, 0x8F, 0xA9, 0xCB, 0xED, 0x0F, 0x63, 0x2B});
    Byte(out, 0);
    Byte(out, ';');
    return out;
}

// The length field counts the data alone, while the checksum covers the type and the data. An
// empty chunk therefore takes 12 bytes. The type must point to at least four characters.
Bytes PngChunk(const char* type, const Bytes& data)
{
    const Bytes body = Text(std::string_view(type, 4)) + data;
    Bytes out;
    Be32(out, static_cast<std::uint32_t>(data.size()));
    Put(out, body);
    Be32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    return out;
}

// Depth and colour type are not checked against each other, so the header can also describe a
// combination that PNG does not allow.
Bytes PngHeader(int width, int height, int depth, int colour, bool interlaced)
{
    Bytes data;
    Be32(data, static_cast<std::uint32_t>(width));
    Be32(data, static_cast<std::uint32_t>(height));
    Byte(data, depth);
    Byte(data, colour);
    Put(data, {0, 0}); // deflate, the adaptive filters
    Byte(data, interlaced ? 1 : 0);
    return PngChunk("IHDR", data);
}

// Adds the signature only; the caller supplies every chunk, from IHDR to IEND, in order.
Bytes PngFile(const Bytes& chunks) { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'} + chunks; }

Bytes Deflated(const Bytes& raw, int level)
{
    // This is the worst-case size, so the output buffer cannot be too small. compress2 reads the
    // capacity from this variable and replaces it with the real length, which is why the buffer is
    // cut down afterwards.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(static_cast<std::size_t>(length));
    if (compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
        throw std::runtime_error("zlib cannot compress");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Returns raw rows as they are before compression: each has a filter byte and its packed pixels,
// all zero. Interlaced pictures are the seven Adam7 passes one after another.
Bytes ZeroPngRows(int width, int height, int bitsPerPixel, bool interlaced)
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                                : std::vector<Pass>{{0, 0, 1, 1}};
    std::int64_t bytes = 0;
    for (const Pass& p : passes) {
        // Counts the columns x0, x0 + dx and so on that lie inside the width, rounding up: for
        // width 10, start 4 and step 8 it is (6 + 7) / 8 = 1.
        const std::int64_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const std::int64_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        // A pass without pixels has no rows and so no filter bytes. A 1 by 1 interlaced picture at
        // 8 bits has only the first pass, 2 bytes in all.
        if (w > 0 && h > 0)
            bytes += h * (1 + (w * bitsPerPixel + 7) / 8);
    }
    return Bytes(static_cast<std::size_t>(bytes), 0);
}

Bytes Png(const Image& image)
{
    const bool alpha = image.HasAlpha();
    Bytes rows;
    for (int y = 0; y < image.Height(); ++y) {
        Byte(rows, 0); // no filter
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = image.Pixel(x, y);
            Put(rows, {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
            if (alpha)
                Byte(rows, static_cast<int>(p >> 24));
        }
    }
    // Colour type 6 is RGB with alpha and 2 is plain RGB; this must agree with the three or four
    // bytes per pixel written above.
    return PngFile(PngHeader(image.Width(), image.Height(), 8, alpha ? 6 : 2) + PngChunk("IDAT", Deflated(rows)) +
                   PngChunk("IEND", {}));
}

// The caller chooses the LZW codes, including any clear and end codes, since none are added here.
// This function only packs them at the widths a decoder would expect. The extensions go before the
// frame and the after bytes between the frame and the trailer.
Bytes CodedGif(Size screen, const std::vector<std::uint32_t>& colours, const Bytes& extensions, GifFrame frame,
               int minimumSize, const std::vector<int>& codes, const Bytes& after)
{
    int tableBits = 0;
    // Finds the smallest table of 2, 4, 8 and so on that holds the colours: five colours give
    // tableBits 2, eight entries, the last three black. The field has three bits, so there may be
    // at most 256 colours.
    while ((2u << tableBits) < colours.size())
        ++tableBits;
    Bytes out = Text("GIF89a");
    out.reserve(extensions.size() + after.size() + codes.size() * 2 + 1024);
    Word(out, screen.width);
    Word(out, screen.height);
    Byte(out, 0x80 | tableBits);
    Put(out, {0, 0});
    for (std::size_t i = 0; i < (2u << tableBits); ++i) {
        const std::uint32_t c = i < colours.size() ? colours[i] : 0;
        Put(out, {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    }
    Put(out, extensions);
    Byte(out, ',');
    Word(out, frame.left);
    Word(out, frame.top);
    Word(out, frame.width);
    Word(out, frame.height);
    Byte(out, frame.interlaced ? 0x40 : 0);
    Byte(out, minimumSize);
    // The widths a decoder reads at: one more bit each time its table passes a power of two.
    const int clear = 1 << minimumSize;
    // Follows the decoder's table: next is its first free entry and growAt the size at which codes
    // gain a bit. With a minimum size of 2, codes start 3 bits wide with next at 6 and growAt at
    // 8. The first code after a clear adds nothing, the next two bring the table to 8, and the
    // fourth is written with 4 bits.
    int width = minimumSize + 1, next = clear + 2, growAt = 2 * clear;
    bool first = true;
    Bytes stream;
    stream.reserve(codes.size() * 3 / 2 + 2);
    std::uint32_t bits = 0;
    int count = 0;
    for (const int code : codes) {
        // The code must fit the current width, or its extra bits would spill into the next code.
        bits |= static_cast<std::uint32_t>(code) << count;
        count += width;
        while (count >= 8) {
            Byte(stream, static_cast<int>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
        // The clear code itself has already gone out at the old width; the reset applies from the
        // following code. An end code leaves the table as it is.
        if (code == clear) {
            width = minimumSize + 1, next = clear + 2, growAt = 2 * clear, first = true;
        } else if (code == clear + 1) {
        } else if (first) {
            // There is no previous string to extend yet, so the decoder adds no entry for this
            // code.
            first = false;
        } else if (next < 4096 && ++next >= growAt && growAt < 4096) {
            // Once growAt reaches 4096 the width stays at 12 bits, the GIF limit, even when more
            // codes follow.
            growAt *= 2, ++width;
        }
    }
    if (count > 0)
        Byte(stream, static_cast<int>(bits & 0xFF));
    Blocks(out, stream);
    Put(out, after);
    Byte(out, ';');
    return out;
}

// A negative index writes the extension with the transparency flag off. The result is meant to fit
// the extensions argument of CodedGif.
Bytes GifControl(int index)
{
    Bytes out{0x21, 0xF9, 0x04};
    Byte(out, index >= 0 ? 1 : 0);
    Put(out, {0, 0});
    Byte(out, index >= 0 ? index : 0);
    Byte(out, 0);
    return out;
}

// ---- metafiles ----

WmfBuilder::WmfBuilder(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                       std::uint16_t inch, std::uint16_t objects)
    : box_{left, top, right, bottom}, inch_(inch), objects_(objects)
{
}

// Returns the two bytes instead of appending them, so record parts can be joined with +. It hides
// the free function of the same name, which member code therefore reaches as plain::Word.
Bytes WmfBuilder::Word(int value)
{
    Bytes out;
    plain::Word(out, value);
    return out;
}

// Takes 0xRRGGBB and stores red first with a zero at the end, so 0xFF8000 becomes FF 80 00 00.
Bytes WmfBuilder::Color(std::uint32_t color)
{
    return {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8), static_cast<std::uint8_t>(color), 0};
}

WmfBuilder& WmfBuilder::Record(std::uint16_t function, std::initializer_list<int> words)
{
    Bytes params;
    for (const int w : words)
        plain::Word(params, w);
    return RecordBytes(function, params);
}

WmfBuilder& WmfBuilder::RecordBytes(std::uint16_t function, const Bytes& params)
{
    // Records are measured in 16-bit words, so an odd parameter block gets a zero byte. This also
    // keeps records_ even, which the size in Headers relies on.
    Bytes padded = params;
    if (padded.size() % 2)
        padded.push_back(0);
    // The size counts the whole record: two words for the size itself and one for the function.
    // Five parameter bytes are padded to six, giving 3 + 3 = 6 words.
    const std::uint32_t words = 3 + static_cast<std::uint32_t>(padded.size() / 2);
    Dword(records_, words);
    plain::Word(records_, function);
    Put(records_, padded);
    return *this;
}

WmfBuilder& WmfBuilder::Pen(int style, int width, std::uint32_t color)
{
    // The width is stored as a point, so a zero y follows it before the colour.
    return RecordBytes(0x02FA, Word(style) + Word(width) + Word(0) + Color(color));
}

WmfBuilder& WmfBuilder::Brush(int style, std::uint32_t color, int hatch)
{
    return RecordBytes(0x02FC, Word(style) + Color(color) + Word(hatch));
}

WmfBuilder& WmfBuilder::StretchDib(std::uint32_t rop, int w, int h, int x, int y, int targetW, int targetH,
                                   const Bytes& dib)
{
    // The parameters go in reverse order of the drawing call: operation, colour usage, source
    // height and width, source origin, then the target. The operation is split low word first, so
    // 0x00CC0020 becomes 0x0020 and 0x00CC.
    return RecordBytes(0x0F43, Word(static_cast<int>(rop & 0xFFFF)) + Word(static_cast<int>(rop >> 16)) + Word(0) +
                                   Word(h) + Word(w) + Word(0) + Word(0) + Word(targetH) + Word(targetW) + Word(y) +
                                   Word(x) + dib);
}

Bytes WmfBuilder::Headers() const
{
    Bytes placeable = Word(0xCDD7) + Word(0x9AC6) + Word(0);
    for (const auto v : box_)
        Put(placeable, Word(v));
    Put(placeable, Word(inch_) + Word(0) + Word(0));
    std::uint16_t checksum = 0;
    // Combines the first ten words by XOR, so it must run after the box and the units per inch are
    // in place and before the checksum itself is appended.
    for (int i = 0; i < 10; ++i)
        checksum ^= static_cast<std::uint16_t>(placeable[static_cast<std::size_t>(2 * i)] |
                                               (placeable[static_cast<std::size_t>(2 * i + 1)] << 8));
    Put(placeable, Word(checksum));
    // Counted in words: 9 for this header, the records, and 3 for the end record. One pen record
    // of 8 words gives 20. The end record is counted even when File is told to leave it out.
    const std::uint32_t total = 9 + static_cast<std::uint32_t>(records_.size() / 2) + 3;
    const Bytes meta = Word(1) + Word(9) + Word(0x0300) + Word(static_cast<int>(total & 0xFFFF)) +
                       Word(static_cast<int>(total >> 16)) + Word(objects_) + Word(0) + Word(0) + Word(0);
    return placeable + meta;
}

// Builds from the current records without changing them, so it can be called again after more
// records are added.
Bytes WmfBuilder::File(bool withEof) const
{
    Bytes out = Headers() + records_;
    if (withEof)
        Put(out, Word(3) + Word(0) + Word(0));
    return out;
}

// Writes the information header and colour table with no BMP file header in front, the form
// embedded in metafile records. A negative height comes out in two's complement, which marks a
// top-down bitmap.
Bytes DibHeader(int width, int height, int bits, std::uint32_t compression, int colours, std::uint32_t imageBytes)
{
    Bytes out;
    Dword(out, 40);
    Dword(out, static_cast<std::uint32_t>(width));
    Dword(out, static_cast<std::uint32_t>(height));
    plain::Word(out, 1);
    plain::Word(out, bits);
    Dword(out, compression);
    Dword(out, imageBytes);
    Dword(out, 0);
    Dword(out, 0);
    Dword(out, static_cast<std::uint32_t>(colours));
    Dword(out, 0);
    for (int i = 0; i < colours; ++i)
        Dword(out, static_cast<std::uint32_t>(i * 255 / std::max(1, colours - 1)) * 0x010101u);
    return out;
}

Bytes Dib24(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // Rounds the row up to a multiple of four bytes: width 3 gives (9 + 3) & ~3 = 12.
    const int stride = (width * 3 + 3) & ~3;
    Bytes out = DibHeader(width, height, 24, 0, 0, static_cast<std::uint32_t>(stride * height));
    // The input runs from the top row down and must hold at least width * height pixels, while the
    // rows are stored from the bottom up.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y * width + x)];
            Put(out, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)});
        }
        out.insert(out.end(), static_cast<std::size_t>(stride - width * 3), 0);
    }
    return out;
}

} // namespace fendra::testing::plain
