/*
 * Finds the fields, palette and run-length steps of a BMP in raw bytes, and builds two checks of a
 * whole file on them. Offsets count from the start of the span, so the info header's place is
 * passed in, and it is 14 when a file header comes first. NextBmpRun is the one step decoder: its
 * caller keeps the position and calls it again until it gets nullopt or an end marker.
 * CountBmpRuns walks the pixels that way without drawing them.
 */
#include "platform/bmp/bmp_layout.h"

#include <cstdlib>

#include "platform/base/byte_order.h"
#include "platform/base/pixel_limits.h"

namespace fendra {

std::uint32_t BmpPixelsAt(std::span<const std::uint8_t> file)
{
    return ReadLe32(file.data() + 10);
}

std::optional<BmpInfo> ReadBmpInfo(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (bytes.size() < at + 4)
        return std::nullopt;
    const std::uint8_t* h = bytes.data() + at;
    BmpInfo info;
    info.headerBytes = ReadLe32(h);
    // The old header's sizes are unsigned 16-bit numbers, so its height is never negative here.
    if (info.headerBytes == 12) {
        if (bytes.size() < at + 12)
            return std::nullopt;
        info.os2 = true;
        info.width = ReadLe16(h + 4);
        info.height = ReadLe16(h + 6);
        info.planes = ReadLe16(h + 8);
        info.bits = ReadLe16(h + 10);
        return info;
    }
    // Only the 20 bytes up to the compression are required, even when the header claims more; the
    // colour count is read separately if it is there.
    if (info.headerBytes < 40 || bytes.size() < at + 20)
        return std::nullopt;
    // The cast to 32 signed bits comes before the widening: 0xFFFFFFFE must become -2, not
    // 4294967294.
    info.width = static_cast<std::int32_t>(ReadLe32(h + 4));
    info.height = static_cast<std::int32_t>(ReadLe32(h + 8));
    info.planes = ReadLe16(h + 12);
    info.bits = ReadLe16(h + 14);
    info.compression = ReadLe32(h + 16);
    if (bytes.size() >= at + 36)
        info.colorsUsed = ReadLe32(h + 32);
    return info;
}

std::optional<BmpMasks> ReadBmpMasks(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // The same offset serves both layouts, since a larger header keeps its masks right after its
    // first 40 bytes.
    const std::size_t masksAt = at + 40;
    if (bytes.size() < masksAt + 12)
        return std::nullopt;
    BmpMasks masks;
    for (int i = 0; i < 3; ++i)
        masks.mask[i] = ReadLe32(bytes.data() + masksAt + 4 * i);
    return masks;
}

std::size_t BmpPaletteAt(const BmpInfo& info, std::size_t at)
{
    // Only a 40-byte header has masks outside it: at 14 with BI_BITFIELDS the palette begins at 14
    // + 40 + 12 = 66.
    std::size_t masks = 0;
    if (info.headerBytes == 40 && info.compression == BI_BITFIELDS)
        masks = 12;
    if (info.headerBytes == 40 && info.compression == BI_ALPHABITFIELDS)
        masks = 16;
    return at + info.headerBytes + masks;
}

std::size_t BmpPaletteEntryBytes(const BmpInfo& info)
{
    return info.os2 ? 3 : 4;
}

std::optional<BmpRun> NextBmpRun(std::span<const std::uint8_t> bytes, std::size_t& at, bool four)
{
    if (at + 2 > bytes.size())
        return std::nullopt;
    const std::uint32_t count = bytes[at];
    const std::uint32_t value = bytes[at + 1];
    at += 2;
    BmpRun run;
    if (count > 0) {
        run.kind = BmpRun::Repeat;
        run.count = count;
        run.value = value;
    } else if (value == 0) {
        run.kind = BmpRun::EndOfRow;
    } else if (value == 1) {
        run.kind = BmpRun::EndOfBitmap;
    } else if (value == 2) {
        run.kind = BmpRun::Move;
        run.cut = at + 2 > bytes.size();
        if (!run.cut) {
            run.right = bytes[at];
            run.up = bytes[at + 1];
        }
        // The position moves on even when the move is cut, so the next call finds no bytes and a
        // walk that ignores `cut` still ends.
        at += 2;
    } else {
        // A literal run's bytes are padded to 16 bits.
        run.kind = BmpRun::Literal;
        run.count = value;
        run.literalAt = at;
        // Five RLE4 pixels take (5 + 1) / 2 = 3 bytes, and the position then moves by 4 with the
        // padding.
        run.literalBytes = four ? (value + 1) / 2 : value;
        run.cut = at + run.literalBytes > bytes.size();
        at += run.literalBytes + (run.literalBytes % 2);
    }
    return run;
}

bool BmpRowsComplete(std::span<const std::uint8_t> b)
{
    if (b.size() < 26)
        return false;
    const std::uint32_t offset = BmpPixelsAt(b);
    const std::optional<BmpInfo> info = ReadBmpInfo(b, kBmpFileHeaderBytes);
    if (!info)
        return true; // the reader judges headers it knows better
    const std::int64_t width = info->width, height = info->height, bits = info->bits;
    const std::int64_t compression = info->compression;
    if (compression != 0 && compression != 3)
        return true; // compressed rows have no fixed length
    if (std::abs(width) > kMaxPictureSide || std::abs(height) > kMaxPictureSide || bits > 64)
        return true; // the size check refuses it
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes.
    const std::int64_t stride = ((std::abs(width) * bits + 31) / 32) * 4;
    // This comes before the subtraction below, which is unsigned and would wrap for an offset past
    // the end.
    if (offset > b.size())
        return false;
    // Divided rather than multiplied: a header's width, bits and height may be anything, and their
    // product would overflow.
    return stride == 0 || std::abs(height) <= static_cast<std::int64_t>(b.size() - offset) / stride;
}

std::int64_t CountBmpRuns(std::span<const std::uint8_t> b, std::int64_t limit)
{
    const std::optional<BmpInfo> info = ReadBmpInfo(b, kBmpFileHeaderBytes);
    if (!info || info->os2 || (info->compression != BI_RLE8 && info->compression != BI_RLE4))
        return 0;
    const bool four = info->compression == BI_RLE4;
    std::int64_t runs = 0;
    std::size_t at = BmpPixelsAt(b);
    // The result may pass `limit` by part of the last run's weight, so a caller tests for more
    // than the limit. Ends of rows add nothing, but each still takes two bytes, so the loop cannot
    // stall on them.
    while (runs <= limit) {
        const std::optional<BmpRun> run = NextBmpRun(b, at, four);
        if (!run || run->kind == BmpRun::EndOfBitmap)
            break;
        if (run->kind == BmpRun::Repeat || run->kind == BmpRun::Move) {
            ++runs; // a run of one colour, or a move
        } else if (run->kind == BmpRun::Literal) {
            // A literal run: its bytes are read one by one, 16 ns each when it runs past its row
            // (a run of one colour takes 60 ns).
            runs += 1 + static_cast<std::int64_t>(run->literalBytes + 3) / 4;
        }
    }
    return runs;
}

} // namespace fendra
