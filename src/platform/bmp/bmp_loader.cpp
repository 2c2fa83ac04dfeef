/*
 * Turns a BMP, from a file or from memory, into 16-bit 5-6-5 pixels stored from the top row down.
 * LoadBmpFile bounds the file's size, reads it whole and passes it to DecodeBmp, which has
 * ReadHeader check the header before it allocates the picture and picks the run-length or the
 * plain row decoder. Both decoders index the bytes with the offsets and counts in Header, so they
 * depend on those checks having run first. Refusals go through Fail, and the code after such a
 * call counts on its not returning.
 */
#include "platform/bmp/bmp_loader.h"

#include <bit>
#include <fstream>
#include <algorithm>

#include "platform/base/byte_order.h"
#include "platform/base/error.h"
#include "platform/base/pixel_limits.h"
#include "platform/bmp/bmp_layout.h"

namespace fendra {

namespace {

constexpr const char* kCall = "BMP";
constexpr std::int64_t kMaxSide = kMaxSurfaceSide;
// The largest file worth reading: the biggest picture at 32 bits, with room for headers and palette.
constexpr std::int64_t kMaxFileBytes = kMaxSurfacePixels * 4 + (1 << 20);

// One colour channel described by a bit-field mask.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    // Scales the channel to 0..255, rounding to nearest: 16 in a 5-bit field gives (16 * 255 + 15)
    // / 31 = 132. The product needs 64 bits, because a mask may be up to 32 bits wide. A default
    // Field has max 0 and would divide by zero, so a field must come from MakeField before this is
    // called.
    int Extract(std::uint32_t pixel) const
    {
        const std::uint32_t v = (pixel & mask) >> shift;
        return static_cast<int>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
    }
};

// Checks a mask and works out its shift and largest value: 0xF800 gives shift 11 and max 31.
Field MakeField(std::uint32_t mask, int bits)
{
    if (mask == 0)
        Fail(kCall, "a colour mask is empty");
    // Shifting a 32-bit value by 32 is undefined, hence the test of `bits` first; no mask can
    // reach beyond 32 bits anyway.
    if (bits < 32 && (mask >> bits) != 0)
        Fail(kCall, "a colour mask reaches beyond the pixel's bits");
    const int shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> shift;
    // An unbroken run of ones plus one shares no bit with the run: 31 & 32 is 0. Mask 0x0500 gives
    // run 5, and 5 & 6 is 4, so it is refused. A full 32-bit mask wraps to 0 and passes.
    if ((run & (run + 1)) != 0)
        Fail(kCall, "a colour mask is not one run of bits");
    return Field{mask, shift, run};
}

// What the decoders need from the headers, filled in and checked by ReadHeader. `paletteCount`
// stays 0 above 8 bits per pixel, and `masks` means something only when `hasMasks` is set.
struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows from the top
    int bits = 0;
    std::uint32_t compression = BI_RGB;
    std::size_t paletteAt = 0;
    std::size_t paletteEntrySize = 4;
    std::int64_t paletteCount = 0;
    std::uint32_t masks[3] = {};
    bool hasMasks = false;
    std::size_t pixelsAt = 0;
};

Header ReadHeader(std::span<const std::uint8_t> b)
{
    // 26 bytes hold the file header and the smallest info header, so the pixel offset and the
    // header size can be read before anything else is known.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        Fail(kCall, "not a bitmap file");
    Header h;
    h.pixelsAt = BmpPixelsAt(b);
    const std::uint32_t size = ReadLe32(b.data() + kBmpFileHeaderBytes);
    if (size != 12 && size != 40 && size != 52 && size != 56 && size != 64 && size != 108 && size != 124)
        Fail(kCall, "unknown header size " + std::to_string(size));
    if (b.size() < kBmpFileHeaderBytes + size)
        Fail(kCall, "the header is cut short");
    // The size is one of the accepted ones and its bytes are all present, which are the conditions
    // under which ReadBmpInfo returns a value; the dereference relies on both checks above.
    const BmpInfo info = *ReadBmpInfo(b, kBmpFileHeaderBytes);
    if (info.planes != 1)
        Fail(kCall, "planes must be 1");
    h.width = info.width;
    h.height = info.height;
    h.bits = info.bits;
    h.compression = info.compression;
    h.paletteEntrySize = BmpPaletteEntryBytes(info);
    // In the 64-byte OS/2 header the values 3 and 4 mean other compressions than in a Windows one,
    // so this must come before 3 is taken for bit-field masks.
    if (size == 64 && h.compression > BI_RLE4)
        Fail(kCall, "the OS/2 Huffman and RLE24 compressions are not supported");
    if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
        // The masks follow a 40-byte header, or lie inside the larger ones.
        const std::optional<BmpMasks> masks = ReadBmpMasks(b, kBmpFileHeaderBytes);
        if (!masks)
            Fail(kCall, "the colour masks are cut short");
        for (int i = 0; i < 3; ++i)
            h.masks[i] = masks->mask[i];
        h.hasMasks = true;
    }
    h.paletteAt = BmpPaletteAt(info, kBmpFileHeaderBytes);
    const std::uint32_t colorsUsed = info.colorsUsed;

    if (h.width < 1 || h.width > kMaxSide)
        Fail(kCall, "the width must be 1 to " + std::to_string(kMaxSide) + " pixels");
    if (h.height == 0 || h.height < -kMaxSide || h.height > kMaxSide)
        Fail(kCall, "the height must be 1 to " + std::to_string(kMaxSide) + " pixels, either way up");
    // Both sides are bounded by now, so the product stays small enough for 64 bits.
    if (h.width * (h.height < 0 ? -h.height : h.height) > kMaxSurfacePixels)
        Fail(kCall, "more than " + std::to_string(kMaxSurfacePixels) + " pixels");

    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    switch (h.compression) {
    case BI_RGB:
        if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
            Fail(kCall, "unsupported bit count " + std::to_string(h.bits));
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (h.bits != (h.compression == BI_RLE8 ? 8 : 4))
            Fail(kCall, "the run-length encoding does not match the bit count");
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (h.bits != 16 && h.bits != 32)
            Fail(kCall, "bit-field masks need 16 or 32 bits per pixel");
        break;
    default:
        Fail(kCall, "unsupported compression " + std::to_string(h.compression));
    }
    // DecodeRle counts its rows from the bottom and has no other order.
    if (rle && h.height < 0)
        Fail(kCall, "a run-length encoded bitmap cannot be top-down");
    if (h.bits <= 8) {
        // A palette larger than the bits can index holds entries no pixel can reach: the reachable
        // ones are used and the rest ignored.
        const std::int64_t reachable = std::int64_t{1} << h.bits;
        // A count of 0 means the full palette: at 4 bits both 0 and 300 give 16 entries, while 10
        // stays 10.
        h.paletteCount = colorsUsed == 0 || colorsUsed > reachable ? reachable : colorsUsed;
        const std::int64_t end = static_cast<std::int64_t>(h.paletteAt) + h.paletteCount * static_cast<std::int64_t>(h.paletteEntrySize);
        // A palette cut short by the start of the pixels keeps the entries that are there.
        const std::int64_t limit = std::min<std::int64_t>(static_cast<std::int64_t>(b.size()),
                                                           h.pixelsAt >= h.paletteAt ? h.pixelsAt : b.size());
        // For 256 entries of 4 bytes at 54, the end is 1078; if the pixels start at 454, (454 -
        // 54) / 4 = 100 entries are kept. When the pixels are said to start before the palette,
        // only the file's end limits it.
        if (end > limit)
            h.paletteCount = std::max<std::int64_t>(0, (limit - static_cast<std::int64_t>(h.paletteAt)) /
                                                            static_cast<std::int64_t>(h.paletteEntrySize));
        if (h.paletteCount == 0)
            Fail(kCall, "a paletted bitmap without a palette");
    }
    // DecodeRows subtracts this offset from the file's size in unsigned arithmetic, which must not
    // wrap.
    if (h.pixelsAt >= b.size())
        Fail(kCall, "no pixel data");
    return h;
}

// Entries are stored blue, green, red; a fourth byte, where there is one, is skipped. ReadHeader
// has already cut the count to the entries present, so no index here needs a check.
std::vector<std::uint16_t> ReadPalette(std::span<const std::uint8_t> b, const Header& h)
{
    std::vector<std::uint16_t> palette(static_cast<std::size_t>(h.paletteCount));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = h.paletteAt + i * h.paletteEntrySize;
        palette[i] = To565(b[at + 2], b[at + 1], b[at]);
    }
    return palette;
}

// A pixel index beyond the palette is drawn black.
std::uint16_t FromPalette(const std::vector<std::uint16_t>& palette, std::uint32_t index)
{
    return index < palette.size() ? palette[index] : 0;
}

void DecodeRows(std::span<const std::uint8_t> b, const Header& h, BmpImage& image)
{
    // Rows are padded to 32 bits: 3 pixels of 24 bits use 9 bytes, but the row takes (72 + 31) /
    // 32 * 4 = 12.
    const std::int64_t rowBytes = ((h.width * h.bits + 31) / 32) * 4;
    const std::int64_t rows = image.height;
    if (rowBytes * rows > static_cast<std::int64_t>(b.size() - h.pixelsAt))
        Fail(kCall, "the pixel data is cut short");
    std::vector<std::uint16_t> palette;
    if (h.bits <= 8)
        palette = ReadPalette(b, h);
    // The fields stay unset for paletted, 24-bit and plain 32-bit pixels, whose branches below
    // never call Extract.
    Field fields[3];
    if (h.hasMasks) {
        for (int i = 0; i < 3; ++i)
            fields[i] = MakeField(h.masks[i], h.bits);
        if ((h.masks[0] & h.masks[1]) || (h.masks[0] & h.masks[2]) || (h.masks[1] & h.masks[2]))
            Fail(kCall, "the colour masks overlap");
    } else if (h.bits == 16) {
        // Without masks, 16-bit pixels have five bits for each colour, and the top bit is ignored.
        fields[0] = MakeField(0x7C00, 16);
        fields[1] = MakeField(0x03E0, 16);
        fields[2] = MakeField(0x001F, 16);
    }
    for (std::int64_t row = 0; row < rows; ++row) {
        // A positive height means the file starts with the bottom row: of 10 rows, the first one
        // read goes to y = 9.
        const std::int64_t y = h.height > 0 ? rows - 1 - row : row;
        const std::uint8_t* src = b.data() + h.pixelsAt + row * rowBytes;
        std::uint16_t* out = image.pixels.data() + y * image.width;
        for (std::int64_t x = 0; x < image.width; ++x) {
            switch (h.bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 9 reads byte 1, shifted by 6.
                out[x] = FromPalette(palette, (src[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // The left pixel of each pair is in the high four bits.
                out[x] = FromPalette(palette, (src[x / 2] >> (x % 2 ? 0 : 4)) & 15);
                break;
            case 8:
                out[x] = FromPalette(palette, src[x]);
                break;
            case 16:
            case 32: {
                const std::uint8_t* q = src + x * (h.bits / 8);
                const std::uint32_t p = h.bits == 16 ? ReadLe16(q) : ReadLe32(q);
                // Plain 32-bit pixels have blue in the lowest byte and red in the third; the top
                // byte is not used as alpha.
                if (h.bits == 32 && !h.hasMasks)
                    out[x] = To565((p >> 16) & 255, (p >> 8) & 255, p & 255);
                else
                    out[x] = To565(fields[0].Extract(p), fields[1].Extract(p), fields[2].Extract(p));
                break;
            }
            default: // 24
                out[x] = To565(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            }
        }
    }
}

// Run-length encoded pixels. Runs that reach past the end of a row are cut at the row's end, and
// anything past the last row is ignored; pixels the encoding skips stay black.
void DecodeRle(std::span<const std::uint8_t> b, const Header& h, BmpImage& image)
{
    const std::vector<std::uint16_t> palette = ReadPalette(b, h);
    const bool four = h.compression == BI_RLE4;
    std::size_t at = h.pixelsAt;
    std::int64_t x = 0;
    std::int64_t row = 0; // from the bottom
    // Draws one pixel and steps right. `x` advances even when nothing is drawn, and it does not
    // wrap to the next row: only an end-of-row step or a move changes the row.
    const auto put = [&](std::uint32_t index) {
        if (x < image.width && row < image.height)
            image.pixels[(image.height - 1 - row) * image.width + x] = FromPalette(palette, index);
        ++x;
    };
    while (row < image.height) {
        const std::optional<BmpRun> run = NextBmpRun(b, at, four);
        // The loop ends by itself once the rows are used up, so an end marker is not required
        // then; data that runs out while rows remain is refused. Testing `cut` here also keeps the
        // literal reads below inside the file.
        if (!run || run->cut)
            Fail(kCall, "the run-length data is cut short");
        if (run->kind == BmpRun::Repeat) {
            // In RLE4 the two halves of the byte alternate: 0x12 repeated 5 times draws 1, 2, 1,
            // 2, 1.
            for (std::uint32_t i = 0; i < run->count && x < image.width; ++i)
                put(four ? (i % 2 ? run->value & 15 : run->value >> 4) : run->value);
        } else if (run->kind == BmpRun::EndOfRow) {
            x = 0;
            ++row;
        } else if (run->kind == BmpRun::EndOfBitmap) {
            break;
        } else if (run->kind == BmpRun::Move) { // right and up
            // A move keeps the column it started from, unlike an end of row. It may land right of
            // the picture, where later pixels are dropped, or above it, which ends the loop.
            x += run->right;
            row += run->up;
        } else {
            for (std::uint32_t i = 0; i < run->count; ++i) {
                // RLE4 packs two indices to a byte, high half first: 0x3A gives 3, then 10.
                const std::uint8_t byte = b[run->literalAt + (four ? i / 2 : i)];
                const std::uint32_t index = four ? (i % 2 ? byte & 15 : byte >> 4) : byte;
                if (x < image.width)
                    put(index);
            }
        }
    }
}

} // namespace

// Drops the low bits without rounding: (255, 128, 0) gives 31, 32 and 0, packed as 0xFC00. Each
// channel must be 0 to 255, or its bits would spill into its neighbour's.
std::uint16_t To565(int red, int green, int blue)
{
    return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

BmpImage DecodeBmp(std::span<const std::uint8_t> bytes)
{
    const Header h = ReadHeader(bytes);
    BmpImage image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height < 0 ? -h.height : h.height);
    // The picture starts black because run-length data may skip pixels, and those are never
    // written.
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4)
        DecodeRle(bytes, h, image);
    else
        DecodeRows(bytes, h, image);
    return image;
}

BmpImage LoadBmpFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail(kCall, "the file cannot be opened");
    in.seekg(0, std::ios::end);
    // The position at the end is the size; tellg gives -1 on failure, which the next check catches
    // before the value is used as a length.
    const std::streamoff size = in.tellg();
    if (size < 0)
        Fail(kCall, "the file cannot be read");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes)
        Fail(kCall, "the file is too large for a bitmap this loader takes");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that yields fewer bytes than its size fails here. An empty file passes, and is then
    // refused by ReadHeader for its length.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        Fail(kCall, "the file cannot be read");
    return DecodeBmp(bytes);
}

} // namespace fendra
