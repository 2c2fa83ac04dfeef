#include "platform/pictures/pre_readers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include <zlib.h>

#include "platform/base/byte_order.h"


namespace fendra {

namespace {

using Span = std::span<const std::uint8_t>;
using Offset = std::ptrdiff_t; // a place in the file, or a count of its bytes

unsigned char Byte(Span b, Offset at)
{
    return b[static_cast<std::size_t>(at)];
}

std::uint32_t Be32(Span b, Offset at)
{
    return ReadBe32(b.data() + at);
}

Offset Length(Span b)
{
    return static_cast<Offset>(b.size());
}

void Append(PictureBytes& out, const std::uint8_t* data, Offset length)
{
    out.insert(out.end(), data, data + length);
}

void Append(PictureBytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

void AppendZeros(PictureBytes& out, Offset count)
{
    out.insert(out.end(), static_cast<std::size_t>(count), std::uint8_t{0});
}

// A chunk's check sum; a chunk holds at most 2 GB, within what zlib takes in one call.
std::uint32_t Crc(const std::uint8_t* data, Offset length)
{
    return static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(length)));
}

// ---- PNG ----

// The bytes the compressed picture data of a PNG inflates to: every row of every pass with its filter
// byte. Nothing for a header libpng refuses (a depth its colour type has not, an unknown interlace).
std::optional<std::int64_t> RowBytes(Span b, Offset ihdr)
{
    const std::int64_t width = Be32(b, ihdr), height = Be32(b, ihdr + 4);
    const int depth = Byte(b, ihdr + 8), colour = Byte(b, ihdr + 9), interlace = Byte(b, ihdr + 12);
    int channels = 0;
    bool depthAllowed = false;
    switch (colour) {
    case 0:
        channels = 1;
        depthAllowed = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        channels = 1;
        depthAllowed = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        channels = colour == 2 ? 3 : colour == 4 ? 2 : 4;
        depthAllowed = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (!depthAllowed || interlace > 1)
        return std::nullopt;
    struct Pass {
        int x0, y0, dx, dy;
    };
    static constexpr std::array<Pass, 1> kWhole{{{0, 0, 1, 1}}};
    static constexpr std::array<Pass, 7> kAdam7{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::int64_t bytes = 0;
    for (const Pass& p : interlace ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
        const std::int64_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const std::int64_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        if (w > 0 && h > 0) // an empty pass has no filter bytes either
            bytes += h * (1 + (w * channels * depth + 7) / 8);
    }
    return bytes;
}

// The run of IDAT chunks that libpng reads the picture from, inflated once here to see where its data
// ends and what it costs, and written again as chunks of at most 1 MB: libpng pays for each chunk
// it reads, and the file's own chunks may be as small as empty. What follows the end of the data is
// left out (libpng inflates it only to drop it), and so is any IDAT chunk after the first run, which
// libpng skips.
class IdatRun {
public:
    IdatRun(std::int64_t rowBytes, const std::string& name)
        : maxOutput_(rowBytes + kPngSpareBytes), maxBlocks_(kMaxPngBaseBlocks + rowBytes / kPngRowBytesPerBlock),
          name_(name)
    {
        if (inflateInit(&stream_) != Z_OK)
            RefusePicture(name_, "there is no memory to inflate the picture");
    }
    ~IdatRun() { inflateEnd(&stream_); }
    IdatRun(const IdatRun&) = delete;
    IdatRun& operator=(const IdatRun&) = delete;

    // Takes the IDAT chunk at `at` of `b`, `length` bytes of data, into `out`.
    void Take(Span b, Offset at, Offset length, PictureBytes& out)
    {
        if (done_)
            return;
        const std::uint8_t* data = b.data() + at + 8;
        // libpng refuses a picture chunk whose check sum is wrong; the chunks written again get sums
        // of their own, so the old ones are checked here.
        if (Crc(b.data() + at + 4, length + 4) != Be32(b, at + 8 + length))
            RefusePicture(name_, "the picture data is damaged");
        const Offset used = Inflate(data, length);
        Write(data, used, out);
    }

    // Closes the last chunk written. A run that held no data at all is written as one empty chunk,
    // which libpng reads as the same lack of data.
    void End(PictureBytes& out)
    {
        if (!written_)
            Open(out);
        if (open_ >= 0)
            Close(out);
    }

private:
    // Inflates `length` bytes of data; returns how many of them the data needs: all, or up to its end.
    Offset Inflate(const std::uint8_t* data, Offset length)
    {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(length);
        for (;;) {
            stream_.next_out = scratch_.data();
            stream_.avail_out = static_cast<uInt>(scratch_.size());
            const uLong inBefore = stream_.total_in, outBefore = stream_.total_out;
            // One block at most a call, so that the blocks can be counted.
            const int result = inflate(&stream_, Z_BLOCK);
            const bool moved = stream_.total_in != inBefore || stream_.total_out != outBefore;
            if (moved && (stream_.data_type & 128))
                ++blocks_;
            if (static_cast<std::int64_t>(stream_.total_out) > maxOutput_)
                RefusePicture(name_, "the picture data holds far more than the picture's rows");
            if (blocks_ > maxBlocks_)
                RefusePicture(name_, "the picture data is cut into more pieces than any PNG has");
            if (result == Z_STREAM_END) {
                done_ = true;
                return length - stream_.avail_in;
            }
            if (result != Z_OK && result != Z_BUF_ERROR) {
                // libpng meets the same fault at the same place, and stops there.
                done_ = true;
                return length;
            }
            if (result == Z_BUF_ERROR || (stream_.avail_in == 0 && stream_.avail_out != 0))
                return length;
        }
    }

    static constexpr Offset kChunkBytes = Offset{1} << 20;

    void Open(PictureBytes& out)
    {
        written_ = true;
        open_ = static_cast<Offset>(out.size());
        AppendZeros(out, 4);
        Append(out, "IDAT");
    }

    void Close(PictureBytes& out)
    {
        const Offset length = static_cast<Offset>(out.size()) - open_ - 8;
        WriteBe32(out.data() + open_, static_cast<std::uint32_t>(length));
        const std::uint32_t crc = Crc(out.data() + open_ + 4, length + 4);
        AppendZeros(out, 4);
        WriteBe32(out.data() + out.size() - 4, crc);
        open_ = -1;
    }

    void Write(const std::uint8_t* data, Offset length, PictureBytes& out)
    {
        while (length > 0) {
            if (open_ < 0)
                Open(out);
            const Offset room = kChunkBytes - (static_cast<Offset>(out.size()) - open_ - 8);
            const Offset piece = std::min(room, length);
            Append(out, data, piece);
            data += piece;
            length -= piece;
            if (piece == room)
                Close(out);
        }
    }

    z_stream stream_{};
    std::array<Bytef, 1 << 16> scratch_{};
    const std::int64_t maxOutput_;
    const std::int64_t maxBlocks_;
    std::int64_t blocks_ = 0;
    bool done_ = false;
    Offset open_ = -1; // where the chunk being written begins, or none
    bool written_ = false;
    const std::string& name_;
};

bool IsType(Span b, Offset at, const char* type)
{
    return std::equal(type, type + 4, b.begin() + at + 4,
                       [](char a, std::uint8_t c) { return static_cast<std::uint8_t>(a) == c; });
}

bool LettersOnly(Span b, Offset at)
{
    for (int i = 4; i < 8; ++i) {
        const unsigned char c = Byte(b, at + i);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// libpng uses the first transparency chunk it accepts and warns of each one after it; a few are kept
// in case the first are out of place, the rest left out.
constexpr int kMaxPngTransparencyChunks = 4;

} // namespace

PictureBytes PreReadPng(Span bytes, const std::string& name)
{
    constexpr Offset kSignature = 8;
    PictureBytes out(bytes.begin(), bytes.begin() + std::min<Offset>(kSignature, Length(bytes)));
    std::optional<IdatRun> run;
    enum class Data { Before, In, After } data = Data::Before;
    int transparency = 0;
    std::int64_t chunks = 0;
    Offset at = kSignature;
    for (;;) {
        // Every length is checked before it is used: the walk never reads past the file's end.
        if (Length(bytes) - at < 12)
            RefusePicture(name, "the file is cut short");
        const std::uint32_t length = Be32(bytes, at);
        if (length > 0x7FFFFFFFu)
            RefusePicture(name, "a chunk's length is larger than a PNG allows");
        if (static_cast<Offset>(length) > Length(bytes) - at - 12)
            RefusePicture(name, "the file is cut short");
        if (++chunks > kMaxPngChunks)
            RefusePicture(name, "the file has more chunks than any PNG has");
        const Offset whole = 12 + static_cast<Offset>(length);
        if (chunks == 1) {
            if (!IsType(bytes, at, "IHDR") || length != 13)
                RefusePicture(name, "the file does not begin with a PNG header");
            // The size first: the rows of sides up to 4 billion would not fit a number.
            const std::int64_t width = Be32(bytes, at + 8), height = Be32(bytes, at + 12);
            if (!PictureSizeAllowed(width, height))
                RefusePicture(name, "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
            const std::optional<std::int64_t> rowBytes = RowBytes(bytes, at + 8);
            if (!rowBytes)
                RefusePicture(name, "the header gives no picture libpng can read");
            run.emplace(*rowBytes, name);
        }
        if (IsType(bytes, at, "IDAT")) {
            if (data != Data::After) {
                data = Data::In;
                run->Take(bytes, at, length, out);
            }
        } else {
            if (data == Data::In) {
                run->End(out);
                data = Data::After;
            }
            // Ancillary chunks (a lower-case first letter) leave Qt's pixels as they are: gamma, colour
            // profiles and chromaticities only describe them, and text, time and sizes are not pixels.
            // A type that is not four letters is kept too: libpng refuses the file for it.
            const bool critical = (Byte(bytes, at + 4) & 0x20) == 0 || !LettersOnly(bytes, at);
            const bool transparencyKept = IsType(bytes, at, "tRNS") && data == Data::Before &&
                                          transparency++ < kMaxPngTransparencyChunks;
            if (critical || transparencyKept)
                Append(out, bytes.data() + at, whole);
        }
        at += whole;
        if (IsType(bytes, at - whole, "IEND"))
            return out;
    }
}

// ---- GIF ----

namespace {

Offset ColourTableBytes(unsigned char flags)
{
    return (flags & 0x80) ? 3 * (Offset{2} << (flags & 7)) : 0;
}

int Le16(Span b, Offset at)
{
    return ReadLe16(b.data() + at);
}

// Moves `at` past a chain of data blocks and its empty end block; false if the file ends first.
bool SkipBlocks(Span b, Offset& at)
{
    while (at < Length(b)) {
        const int length = Byte(b, at++);
        if (length == 0)
            return true;
        at += length;
    }
    return false;
}

// The rows the reader visits, from the picture's top, before one lies below the screen: after
// that no pixel the codes stand for can show. It steps as the reader does: row by row, or by the four
// passes of an interlaced picture, the last of which runs on below the picture to the screen's foot.
// A picture that begins right of or below the screen shows nothing.
std::int64_t VisibleRows(int left, int top, int height, bool interlaced, int screenWidth, int screenHeight)
{
    if (left >= screenWidth || top >= screenHeight)
        return 0;
    const int bottom = std::max(0, std::min(top + height, screenHeight) - 1);
    int pass = interlaced ? 1 : 0;
    std::int64_t rows = 0;
    for (int y = top; y < screenHeight;) {
        ++rows;
        switch (pass) {
        case 0:
            ++y;
            break;
        case 1:
            y += 8;
            if (y > bottom) {
                pass = 2, y = top + 4;
                if (y > bottom) { // too few rows for the second pass
                    y = top + 2;
                    if (y > bottom)
                        pass = 0, y = top + 1;
                }
            }
            break;
        case 2:
            y += 8;
            if (y > bottom) {
                pass = 3, y = top + 2;
                if (y > bottom)
                    y = top + 1;
            }
            break;
        case 3:
            y += 4;
            if (y > bottom)
                pass = 4, y = top + 1;
            break;
        default:
            y += 2;
            break;
        }
    }
    return rows;
}

// Reads a picture's codes across its data blocks, least significant bit first. The blocks are already
// known to end within the file.
class CodeReader {
public:
    CodeReader(Span b, Offset at) : at_(b.data() + at) {}

    // The next code of `size` bits; false where the data ends.
    bool Next(int size, int& code)
    {
        while (count_ < size) {
            if (left_ == 0) {
                if (*at_ == 0)
                    return false; // the end block, which stays next
                left_ = *at_++;
            }
            bits_ |= std::uint32_t{*at_++} << count_;
            count_ += 8;
            --left_;
            ++taken_;
        }
        code = static_cast<int>(bits_ & ((1u << size) - 1));
        bits_ >>= size;
        count_ -= size;
        return true;
    }

    // The bits taken so far, counted from the first data byte.
    std::int64_t BitsTaken() const { return taken_ * 8 - count_; }

private:
    const unsigned char* at_;
    int left_ = 0; // bytes left in the current block
    std::uint32_t bits_ = 0;
    int count_ = 0;
    std::int64_t taken_ = 0; // bytes
};

// Where the reader's work on a picture's codes may stop with nothing lost: the first `bits` of the
// data, then the end code in `codeSize` bits. Nothing when the data ends first of its own accord.
struct CodeCut {
    std::int64_t bits;
    int codeSize;
    int endCode;
    bool beforeAFault; // whether the reader would go on painting past the cut
};

// Follows the codes as Qt's reader decodes them, counting the pixels each stands for, and finds
// where they may be cut: after the code that fills the last pixel that can show, after the end code,
// or before a code that no encoder writes (one past the next free entry, or an entry right after a
// clear), where other readers stop too. Fails when the codes and their pixels pass kMaxGifWork first.
std::optional<CodeCut> CutCodes(Span b, Offset at, int minimumSize, std::int64_t visible,
                                const std::string& name)
{
    constexpr int kMaxCodes = 4096;
    if (minimumSize > 12)
        return std::nullopt; // the reader refuses it before it takes a code
    const int clear = 1 << minimumSize, end = clear + 1;
    int codeSize = minimumSize + 1, nextCode = clear + 2, growAt = 2 * clear;
    // Each entry's length in pixels; the first `clear` entries are single colours. At the largest
    // start (12 bits, 13-bit codes) the table is full from the first code on.
    std::array<int, 2 * kMaxCodes> lengths{};
    std::fill(lengths.begin(), lengths.begin() + clear, 1);
    bool first = true;
    int previous = 0;
    std::int64_t pixels = 0, work = 0;
    CodeReader codes(b, at);
    const auto cutHere = [&](std::int64_t bits, bool beforeAFault = false) {
        return CodeCut{bits, codeSize, end, beforeAFault};
    };
    if (visible == 0)
        return cutHere(0);
    for (;;) {
        const std::int64_t start = codes.BitsTaken();
        int code = 0;
        if (!codes.Next(codeSize, code))
            return std::nullopt;
        if (++work > kMaxGifWork)
            RefusePicture(name, "the picture's codes ask for more work than any picture needs");
        if (code == clear) {
            codeSize = minimumSize + 1, nextCode = clear + 2, growAt = 2 * clear;
            first = true;
            continue;
        }
        if (code == end)
            return cutHere(codes.BitsTaken());
        int length = 0;
        if (first) {
            if (code > end)
                return cutHere(start, true);
            length = 1;
            first = false;
        } else {
            if (code > nextCode || (code == nextCode && nextCode >= kMaxCodes))
                return cutHere(start, true);
            // A code one past the table is the previous string and its own first colour.
            length = code == nextCode ? lengths[previous] + 1 : lengths[code];
            if (nextCode < kMaxCodes) {
                lengths[nextCode] = lengths[previous] + 1;
                ++nextCode;
                if (nextCode >= growAt && growAt < kMaxCodes)
                    growAt *= 2, ++codeSize;
            }
        }
        previous = code;
        pixels += length;
        work += length;
        if (work > kMaxGifWork)
            RefusePicture(name, "the picture's codes ask for more work than any picture needs");
        if (pixels >= visible)
            return cutHere(codes.BitsTaken());
    }
}

// The first `cut.bits` of the picture's data at `at`, the end code after them, in data blocks with
// their empty end block.
PictureBytes CutData(Span b, Offset at, const CodeCut& cut)
{
    PictureBytes stream;
    stream.reserve(static_cast<std::size_t>(cut.bits / 8 + 4));
    const std::int64_t whole = cut.bits / 8;
    const int spare = static_cast<int>(cut.bits % 8);
    std::uint32_t bits = 0;
    int count = 0;
    for (Offset pos = at; static_cast<std::int64_t>(stream.size()) < whole + (spare ? 1 : 0);) {
        const int length = Byte(b, pos++);
        const Offset take = std::min<Offset>(
            length, static_cast<Offset>(whole + (spare ? 1 : 0)) - static_cast<Offset>(stream.size()));
        Append(stream, b.data() + pos, take);
        pos += length;
    }
    if (spare) {
        bits = stream.back() & ((1u << spare) - 1);
        count = spare;
        stream.pop_back();
    }
    bits |= static_cast<std::uint32_t>(cut.endCode) << count;
    count += cut.codeSize;
    while (count > 0) {
        stream.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bits >>= 8;
        count -= 8;
    }
    PictureBytes blocks;
    blocks.reserve(stream.size() + stream.size() / 255 + 2);
    for (std::size_t pos = 0; pos < stream.size(); pos += 255) {
        const std::size_t length = std::min<std::size_t>(255, stream.size() - pos);
        blocks.push_back(static_cast<std::uint8_t>(length));
        Append(blocks, stream.data() + pos, static_cast<Offset>(length));
    }
    blocks.push_back(0);
    return blocks;
}

} // namespace

PictureBytes PreReadGif(Span bytes, const std::string& name, GifLayout* layout)
{
    constexpr Offset kHeader = 13;
    if (Length(bytes) < kHeader)
        RefusePicture(name, "the file is cut short");
    const int screenWidth = Le16(bytes, 6), screenHeight = Le16(bytes, 8);
    Offset at = kHeader + ColourTableBytes(Byte(bytes, 10));
    // Extensions before the picture are kept as they are (one of them may name its transparent
    // colour), within a bound on their bytes.
    int transparent = -1; // the last graphic control extension's, as the reader takes it
    for (;;) {
        if (at >= Length(bytes))
            RefusePicture(name, "the file is cut short");
        const char kind = static_cast<char>(Byte(bytes, at));
        if (kind == ',')
            break;
        if (kind != '!')
            RefusePicture(name, "the file holds no picture");
        if (Length(bytes) - at >= 7 && Byte(bytes, at + 1) == 0xF9 && Byte(bytes, at + 2) == 4)
            transparent = (Byte(bytes, at + 3) & 1) ? Byte(bytes, at + 6) : -1;
        at += 2; // the introducer and the extension's label
        if (!SkipBlocks(bytes, at))
            RefusePicture(name, "the file is cut short");
        if (at > kMaxGifBytesBeforePicture)
            RefusePicture(name, "the file holds more before its picture than any GIF has");
    }
    if (Length(bytes) - at < 11)
        RefusePicture(name, "the file is cut short");
    const int left = Le16(bytes, at + 1), top = Le16(bytes, at + 3), width = Le16(bytes, at + 5), height = Le16(bytes, at + 7);
    const unsigned char flags = Byte(bytes, at + 9);
    at += 10 + ColourTableBytes(flags);
    if (at >= Length(bytes))
        RefusePicture(name, "the file is cut short");
    const int minimumSize = Byte(bytes, at++);
    const Offset dataAt = at;
    if (!SkipBlocks(bytes, at))
        RefusePicture(name, "the file is cut short");
    // The reader's canvas is the screen the file states, or where a screen of no size is, the
    // picture's own extent; it is refused here before the reader allocates it.
    const int canvasWidth = screenWidth ? screenWidth : left + width;
    const int canvasHeight = screenHeight ? screenHeight : top + height;
    if (!PictureSizeAllowed(canvasWidth, canvasHeight))
        RefusePicture(name, "the picture is too large (" + std::to_string(canvasWidth) + " x " +
                         std::to_string(canvasHeight) + ")");
    if (layout) {
        layout->canvas = {canvasWidth, canvasHeight};
        layout->left = left, layout->top = top;
        layout->picture = {width, height};
        const int colours = (Byte(bytes, 10) & 0x80) ? 2 << (Byte(bytes, 10) & 7) : 0;
        const int ground = Byte(bytes, 11);
        layout->ground = 0;
        if (ground < colours && transparent < 0) {
            const Offset rgb = kHeader + 3 * ground;
            layout->ground = 0xFF000000u | std::uint32_t{Byte(bytes, rgb)} << 16 | std::uint32_t{Byte(bytes, rgb + 1)} << 8 |
                             Byte(bytes, rgb + 2);
        }
    }
    // A row of a picture of no width still takes one pixel before the reader steps down.
    const std::int64_t visible = std::int64_t{std::max(width, 1)} *
                                 VisibleRows(left, top, height, (flags & 0x40) != 0, canvasWidth, canvasHeight);
    const std::optional<CodeCut> cut = CutCodes(bytes, dataAt, minimumSize, visible, name);
    // Everything after the first picture is left out: the reader stops there.
    // A picture that ends as encoders end it, with the end code in the last byte or two after the last
    // pixel, keeps its data as it is: what little follows the cut cannot cost anything, nor show.
    constexpr std::int64_t kSmallRest = 8 * 8;
    std::int64_t dataBits = 0;
    for (Offset pos = dataAt; Byte(bytes, pos) != 0; pos += 1 + Byte(bytes, pos))
        dataBits += 8 * Byte(bytes, pos);
    PictureBytes out(bytes.begin(), bytes.begin() + dataAt);
    if (cut && (cut->beforeAFault || dataBits - cut->bits > kSmallRest)) {
        const PictureBytes data = CutData(bytes, dataAt, *cut);
        out.insert(out.end(), data.begin(), data.end());
    } else {
        Append(out, bytes.data() + dataAt, at - dataAt);
    }
    out.push_back(';');
    return out;
}

} // namespace fendra
