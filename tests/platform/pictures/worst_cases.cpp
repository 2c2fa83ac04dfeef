#include "worst_cases.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "jpeg_builder.h"
#include "picture_files.h"
#include "wmf_builder.h"

namespace fendra::testing {

namespace {

constexpr std::uint16_t CreateFontIndirect = 0x02FB;
constexpr std::uint16_t ExtTextOut = 0x0A32;
constexpr std::uint16_t Polygon = 0x0324;
constexpr std::uint16_t DeleteObject = 0x01F0;
constexpr std::uint16_t LineTo = 0x0213;
constexpr std::uint16_t MoveTo = 0x0214;
constexpr std::uint16_t TextOut = 0x0521;
constexpr std::uint16_t DibCreatePatternBrush = 0x0142;
constexpr std::uint16_t PolyPolygon = 0x0538;
constexpr std::uint32_t SrcCopy = 0x00CC0020;
constexpr std::uint32_t SrcInvert = 0x00660046;

// A font record: the height (negative: of the characters), the escapement in tenths of a degree,
// a normal weight, the face "Sans".
QByteArray Font(int height, int escapement = 0)
{
    return WmfBuilder::Word(height) + WmfBuilder::Word(0) + WmfBuilder::Word(escapement) + WmfBuilder::Word(0) +
           WmfBuilder::Word(400) + QByteArray(4, '\0') + QByteArray(4, '\0') + QByteArray("Sans", 4) +
           QByteArray(28, '\0');
}

// The same pseudo-random number wherever a block's column and coefficient place ask for it.
std::uint32_t Mix(int column, int place)
{
    std::uint32_t v = static_cast<std::uint32_t>(column) * 0x9E3779B1u ^ static_cast<std::uint32_t>(place + 1) * 0x85EBCA77u;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    return v ^ (v >> 12);
}

int EveryCoefficientOne(int, int place) { return place == 0 ? 0 : 1; }
int Noise(int column, int place) { return static_cast<int>(Mix(column, place) % 2047) - 1023; }
int SmallNoise(int column, int place) { return place == 0 ? 0 : static_cast<int>(Mix(column, place) % 7) - 3; }

} // namespace

QByteArray DenseBaselineJpeg()
{
    return TiledJpeg({.width = 16384, .height = 16384, .restartEveryBlock = true, .coefficient = EveryCoefficientOne});
}

QByteArray NoisyBaselineJpeg()
{
    return TiledJpeg({.width = 16384, .height = 8192, .restartEveryBlock = true, .coefficient = Noise});
}

QByteArray ArithmeticJpeg() { return TiledJpeg({.width = 16384, .height = 512, .arithmetic = true, .coefficient = Noise}); }

QByteArray DenseRefinementJpeg()
{
    // libjpeg's progression for one component has 6 scans.
    return RepeatLastScan(TiledJpeg({.width = 16384, .height = 256, .progressive = true, .coefficient = SmallNoise}), 58);
}

QByteArray EmptySegmentsJpeg()
{
    const QByteArray picture = EncodeWithQt(Quarters(64, 64), "jpeg", 90);
    const QByteArray empty("\xFF\xE0\x00\x02", 4); // an APP0 segment that holds nothing
    return picture.left(2) + empty.repeated(60'000'000) + picture.mid(2);
}

QByteArray RepeatedScanJpeg()
{
    // A flat picture: its refinement scans are short, so ten thousand of them make a small file.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(90, 120, 150));
    return RepeatLastScan(ProgressiveJpeg(photo), 10'000);
}

QByteArray StackedTextWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    // The tallest font a record can ask for, far past the largest one drawn.
    wmf.RecordBytes(CreateFontIndirect, Font(-32767)).Select(0);
    constexpr int length = 2000;
    QByteArray text = WmfBuilder::Word(2048) + WmfBuilder::Word(1024) + WmfBuilder::Word(length) + WmfBuilder::Word(0);
    for (int i = 0; i < length; ++i)
        text.append(static_cast<char>('A' + i % 26));
    text += QByteArray(2 * length, '\0'); // every character's spacing 0
    wmf.RecordBytes(ExtTextOut, text);
    return wmf.Bytes();
}

QByteArray ManyTextsWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.RecordBytes(CreateFontIndirect, Font(-2)).Select(0);
    for (int i = 0; i < 200'000; ++i)
        wmf.RecordBytes(TextOut, WmfBuilder::Word(1) + QByteArray("A\0", 2) + WmfBuilder::Word(i % 4000) +
                                     WmfBuilder::Word(i % 4096));
    return wmf.Bytes();
}

QByteArray SpacedTextWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.RecordBytes(CreateFontIndirect, Font(-2)).Select(0);
    constexpr int length = 32'000;
    QByteArray text = WmfBuilder::Word(100) + WmfBuilder::Word(100) + WmfBuilder::Word(length) + WmfBuilder::Word(0);
    for (int i = 0; i < length; ++i)
        text.append(static_cast<char>('A' + i % 26));
    text += QByteArray(2 * length, '\0');
    for (int i = 0; i < 20; ++i)
        wmf.RecordBytes(ExtTextOut, text);
    return wmf.Bytes();
}

QByteArray TurnedTextCellsWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.RecordBytes(CreateFontIndirect, Font(-100, 1800)).Select(0);
    // At the right edge, the cell runs off the picture until the half turn brings it back across.
    const QByteArray text = WmfBuilder::Word(2000) + WmfBuilder::Word(4095) + WmfBuilder::Word(1) + WmfBuilder::Word(0) +
                            QByteArray("A\0", 2) + WmfBuilder::Word(32767);
    for (int i = 0; i < 8000; ++i)
        wmf.RecordBytes(ExtTextOut, text);
    return wmf.Bytes();
}

QByteArray CrossingPolygonsWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    constexpr int points = 2000;
    for (int polygon = 0; polygon < 8; ++polygon) {
        QByteArray params = WmfBuilder::Word(points);
        for (int i = 0; i < points; ++i) {
            // Each edge runs from the top to the bottom, and far across: every row crosses them all.
            const int x = (i * 1777 + polygon * 331) % 4096;
            const int y = i % 2 ? 4095 : 0;
            params += WmfBuilder::Word(x) + WmfBuilder::Word(y);
        }
        wmf.RecordBytes(Polygon, params);
    }
    return wmf.Bytes();
}

QByteArray LargeBitmapsWmf()
{
    constexpr int side = 4096;
    constexpr std::uint32_t rows = side * 3 * side;
    const QByteArray dib = DibHeader(side, side, 24, 0, 0, rows) + QByteArray(rows, '\x40');
    WmfBuilder wmf(0, 0, side, side, 96);
    for (int i = 0; i < 4; ++i)
        wmf.StretchDib(SrcCopy, side, side, QRect(0, 0, side, side), dib);
    return wmf.Bytes();
}

QByteArray ShortRunBitmapsWmf()
{
    constexpr int width = 4096, height = 2048;
    // Each row: runs of one pixel in two alternating colours, then the end of the row.
    QByteArray row;
    for (int x = 0; x < width; ++x)
        row += QByteArray(1, '\1') + QByteArray(1, static_cast<char>(x & 1));
    row += QByteArray(2, '\0');
    const QByteArray rows = row.repeated(height) + QByteArray("\0\1", 2); // then the end of the bitmap
    const QByteArray dib = DibHeader(width, height, 8, 1, 2, static_cast<std::uint32_t>(rows.size())) + rows;
    WmfBuilder wmf(0, 0, width, height, 96);
    for (int i = 0; i < 4; ++i)
        wmf.StretchDib(SrcCopy, width, height, QRect(0, 0, width, height), dib);
    return wmf.Bytes();
}

QByteArray RasterOpStretchWmf()
{
    const QByteArray dib = Dib24(2, 2, {Qt::red, Qt::green, Qt::blue, Qt::white});
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    // Each one covers the whole picture: 31 of them stay just within what the fills of the picture
    // were allowed before raster operations paid for their cost.
    for (int i = 0; i < 31; ++i)
        wmf.StretchDib(SrcInvert, 2, 2, QRect(0, 0, 4096, 4096), dib);
    return wmf.Bytes();
}

QByteArray ManyObjectsWmf()
{
    constexpr int tableSize = 65535;
    WmfBuilder wmf(0, 0, 100, 100, 96, tableSize);
    for (int i = 0; i < tableSize; ++i)
        wmf.Pen(0, 0, Qt::red);
    for (int i = 0; i < 20'000; ++i)
        wmf.Record(DeleteObject, {tableSize - 1}).Pen(0, 0, Qt::red);
    return wmf.Bytes();
}

QByteArray EmptyLinesWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    for (int i = 0; i < 4'000'000; ++i)
        wmf.Record(LineTo, {0, 0});
    return wmf.Bytes();
}

// Rectangles over the whole picture, as many as the fills of a picture were allowed before a brush
// paid for its pattern.
QByteArray WholePictureRectangles(WmfBuilder& wmf)
{
    for (int i = 0; i < 31; ++i)
        wmf.Rectangle(0, 0, 4096, 4096);
    return wmf.Bytes();
}

QByteArray HatchedFillsWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.Pen(5, 0, Qt::black).Brush(2, Qt::red, 5).Select(0).Select(1); // no outline, a crossed hatch
    return WholePictureRectangles(wmf);
}

QByteArray PatternFillsWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.RecordBytes(DibCreatePatternBrush, WmfBuilder::Word(3) + WmfBuilder::Word(0) + Dib24(1, 1, {Qt::red}));
    wmf.Pen(5, 0, Qt::black).Select(0).Select(1);
    return WholePictureRectangles(wmf);
}

QByteArray TeethPolygonWmf()
{
    constexpr int teeth = 1000, width = 4096, height = 256;
    WmfBuilder wmf(0, 0, width, height, 96);
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1);
    QByteArray params = WmfBuilder::Word(2 * teeth);
    for (int i = 0; i < teeth; ++i) {
        // Up from the bottom edge, and down again half a tooth further on.
        const int x = i * width / teeth;
        params += WmfBuilder::Word(x) + WmfBuilder::Word(0) + WmfBuilder::Word(x + width / teeth / 2) +
                  WmfBuilder::Word(height - 1);
    }
    wmf.RecordBytes(Polygon, params);
    return wmf.Bytes();
}

QByteArray OnePointPolygonsWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1);
    constexpr int polygons = 65535;
    QByteArray params = WmfBuilder::Word(polygons);
    for (int i = 0; i < polygons; ++i)
        params += WmfBuilder::Word(1);
    for (int i = 0; i < polygons; ++i)
        params += WmfBuilder::Word(i % 4096) + WmfBuilder::Word(7);
    for (int i = 0; i < 200; ++i)
        wmf.RecordBytes(PolyPolygon, params);
    return wmf.Bytes();
}

QByteArray DottedLinesWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.Pen(2, 2, Qt::black).Select(0); // dotted, round caps
    for (int i = 0; i < 200; ++i)
        wmf.Record(MoveTo, {1000, 0}).Record(LineTo, {1000, 4095});
    return wmf.Bytes();
}

QByteArray CappedLinesWmf()
{
    WmfBuilder wmf(0, 0, 4096, 4096, 96);
    wmf.Pen(0, 3, Qt::black).Select(0);
    for (int i = 0; i < 300'000; ++i) {
        const int x = i % 4096, y = (i / 4096) * 50;
        wmf.Record(MoveTo, {y, x}).Record(LineTo, {y + 2, x});
    }
    return wmf.Bytes();
}

QByteArray PngBomb()
{
    QImage image(65535, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return EncodeWithQt(image, "png", 0); // the strongest compression
}

QByteArray LargestGif()
{
    QImage image(65535, 256, QImage::Format_RGB32);
    image.fill(Qt::red);
    return EncodeGif(image);
}

QByteArray ShortRunsBmp()
{
    constexpr int width = 65535, height = 256;
    QByteArray rows;
    rows.reserve(static_cast<qsizetype>(width) * height * 2 + height * 2 + 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rows.append('\1'); // a run of one pixel
            rows.append(static_cast<char>(x & 1));
        }
        rows.append('\0');
        rows.append('\0'); // end of the row
    }
    rows.append('\0');
    rows.append('\1'); // end of the bitmap
    const auto put32 = [](QByteArray& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [](QByteArray& out, int v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    const std::uint32_t offset = 14 + 40 + 2 * 4;
    QByteArray out("BM");
    put32(out, offset + static_cast<std::uint32_t>(rows.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 8);
    put32(out, 1); // RLE8
    put32(out, static_cast<std::uint32_t>(rows.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 2);
    put32(out, 2);
    put32(out, 0x000000FF); // two colours, blue and green
    put32(out, 0x0000FF00);
    return out + rows;
}

QByteArray LiteralRunsBmp()
{
    // Each literal run: its marker, three pixels and the byte that pads it to whole words.
    const QByteArray rows = QByteArray("\0\3\1\0\1\0", 6).repeated(10'000'000) + QByteArray("\0\1", 2);
    const QByteArray dib = DibHeader(16, 16, 8, 1, 2, static_cast<std::uint32_t>(rows.size()));
    const auto word = [](std::uint32_t v) { return WmfBuilder::Word(v & 0xFFFF) + WmfBuilder::Word(v >> 16); };
    return "BM" + word(static_cast<std::uint32_t>(14 + dib.size() + rows.size())) + word(0) +
           word(static_cast<std::uint32_t>(14 + dib.size())) + dib + rows;
}

namespace {

// Fills `out` from `at` with `unit` `times` over, copied by doubling: a fixture of a few hundred
// megabytes is made at once.
void FillRepeated(QByteArray& out, qsizetype at, const QByteArray& unit, qsizetype times)
{
    const qsizetype total = unit.size() * times;
    char* start = out.data() + at;
    qsizetype filled = std::min(unit.size(), total);
    std::memcpy(start, unit.constData(), static_cast<std::size_t>(filled));
    while (filled < total) {
        const qsizetype piece = std::min(filled, total - filled);
        std::memcpy(start + filled, start, static_cast<std::size_t>(piece));
        filled += piece;
    }
}

// `before`, `unit` `times` over, then `after`.
QByteArray Repeated(const QByteArray& unit, qsizetype times, const QByteArray& before = {}, const QByteArray& after = {})
{
    QByteArray out(before.size() + unit.size() * times + after.size(), Qt::Uninitialized);
    std::memcpy(out.data(), before.constData(), static_cast<std::size_t>(before.size()));
    FillRepeated(out, before.size(), unit, times);
    std::memcpy(out.data() + out.size() - after.size(), after.constData(), static_cast<std::size_t>(after.size()));
    return out;
}

// A PNG of `header` whose zlib data is `deflate`, in chunks of 1 MB as a writer of large files makes
// them.
QByteArray ChunkedPng(const QByteArray& header, const QByteArray& deflate)
{
    constexpr qsizetype kChunk = qsizetype{1} << 20;
    QByteArray chunks = header;
    chunks.reserve(deflate.size() + deflate.size() / kChunk * 12 + 64);
    for (qsizetype at = 0; at < deflate.size(); at += kChunk)
        chunks += PngChunk("IDAT", deflate.mid(at, kChunk));
    return PngFile(chunks + PngChunk("IEND", {}));
}

// A PNG of one transparent pixel (RGBA, 8 bits) whose zlib data is `deflate`, which must begin with
// the pixel's row.
QByteArray OnePixelPng(const QByteArray& deflate)
{
    return ChunkedPng(PngHeader(1, 1, 8, 6), deflate);
}

const QByteArray kOnePixelRow(5, '\0'); // the filter byte and four channels

// The zlib header and `first`, flushed to a byte boundary: more deflate blocks may follow directly.
// With `repeatable`, `first` is followed by `more` and the blocks of `more` alone are given too:
// after a history of zeros, they stand for the same zeros wherever they are repeated. `level` as
// zlib's.
QByteArray Flushed(int level, const QByteArray& first, const QByteArray& more = {}, QByteArray* repeatable = nullptr)
{
    z_stream z{};
    deflateInit(&z, level);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(first.size() + more.size())) * 2 + 64), '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const auto put = [&z](const QByteArray& bytes, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        z.avail_in = static_cast<uInt>(bytes.size());
        deflate(&z, flush);
    };
    put(first + more, Z_SYNC_FLUSH);
    const uLong length = z.total_out;
    if (repeatable) {
        put(more, Z_SYNC_FLUSH);
        *repeatable = out.mid(static_cast<qsizetype>(length), static_cast<qsizetype>(z.total_out - length));
    }
    deflateEnd(&z);
    return out.left(static_cast<qsizetype>(length));
}

// The end of a zlib stream after a byte boundary: an empty last block and the check sum of `raw`,
// `zeros` zero bytes after it.
QByteArray EndOfStream(const QByteArray& raw, std::int64_t zeros)
{
    uLong sum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.constData()), static_cast<uInt>(raw.size()));
    const uLong zeroSum = (static_cast<uLong>(zeros % 65521) << 16) | 1; // zeros leave the low sum at 1
    sum = adler32_combine(sum, zeroSum, static_cast<z_off_t>(zeros));
    QByteArray out("\x03\x00", 2);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((sum >> shift) & 0xFF));
    return out;
}

// Writes deflate's bit fields, least significant bit first.
class Bits {
public:
    void Put(std::uint32_t value, int count)
    {
        bits_ |= value << count_;
        count_ += count;
        while (count_ >= 8) {
            bytes_.append(static_cast<char>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    QByteArray Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    std::uint32_t bits_ = 0;
    int count_ = 0;
};

// A deflate block with code tables of its own that holds nothing: its one code is the end of the
// block. 92 bits, so that two fill 23 bytes.
void EmptyTabledBlock(Bits& bits)
{
    bits.Put(0, 1);  // not the last block
    bits.Put(2, 2);  // with its own tables
    bits.Put(0, 5);  // 257 literal and length codes
    bits.Put(0, 5);  // one distance code
    bits.Put(14, 4); // 18 code length codes, in their order: 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    for (const int length : {0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})
        bits.Put(static_cast<std::uint32_t>(length), 3);
    // Codes: 18 is "0", 0 is "10", 1 is "11", written from their first bit.
    bits.Put(0, 1), bits.Put(138 - 11, 7); // 138 unused literals
    bits.Put(0, 1), bits.Put(118 - 11, 7); // 118 more: all 256 unused
    bits.Put(3, 2);                        // the end code is one bit long
    bits.Put(1, 2);                        // the distance code unused
    bits.Put(0, 1);                        // the end of the block
}

} // namespace

QByteArray CompressedTextPng()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40, 128));
    const QByteArray png = EncodeWithQt(image, "png");
    const QByteArray text = PngChunk("zTXt", QByteArray("Comment\0\0", 9) + Deflated(QByteArray(7'900'000, '\0')));
    constexpr qsizetype kAfterHeader = 8 + 25;
    return png.left(kAfterHeader) + Repeated(text, 200) + png.mid(kAfterHeader);
}

QByteArray TrailingDataPng()
{
    constexpr qsizetype kPiece = qsizetype{16} << 20;
    QByteArray repeatable;
    const QByteArray start = Flushed(9, kOnePixelRow, QByteArray(kPiece, '\0'), &repeatable);
    constexpr int kPieces = 64; // 1 GB
    return OnePixelPng(start + Repeated(repeatable, kPieces - 1) + EndOfStream(kOnePixelRow, kPieces * kPiece));
}

QByteArray EmptyBlocksPng()
{
    // The empty blocks come first: the reader inflates through them all before the row.
    Bits bits;
    EmptyTabledBlock(bits);
    EmptyTabledBlock(bits);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY); // bare deflate blocks
    QByteArray row(64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(kOnePixelRow.constData()));
    z.avail_in = static_cast<uInt>(kOnePixelRow.size());
    z.next_out = reinterpret_cast<Bytef*>(row.data());
    z.avail_out = static_cast<uInt>(row.size());
    deflate(&z, Z_FINISH);
    row.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    QByteArray sum;
    const uLong adler = adler32(1, reinterpret_cast<const Bytef*>(kOnePixelRow.constData()), 5);
    for (int shift = 24; shift >= 0; shift -= 8)
        sum.append(static_cast<char>((adler >> shift) & 0xFF));
    return OnePixelPng(Repeated(bits.Bytes(), 1'000'000, QByteArray("\x78\xDA", 2), row + sum));
}

QByteArray EmptyChunksPng()
{
    const QByteArray data = Deflated(kOnePixelRow);
    return Repeated(PngChunk("IDAT", {}), 1'048'000, PngFile(PngHeader(1, 1, 8, 6) + PngChunk("IDAT", data)),
                    PngChunk("IEND", {}));
}

QByteArray ExtensionsGif()
{
    const QByteArray gif = CodedGif(QSize(1, 1), {qRgb(255, 0, 0), qRgb(0, 0, 255)}, {}, GifFrame{0, 0, 1, 1}, 2, {4, 0, 5});
    constexpr qsizetype kBeforePicture = 13 + 6; // the header and the table of two colours
    return Repeated(GifControl(-1), 250 * 1024 * 1024 / 8, gif.left(kBeforePicture), gif.mid(kBeforePicture));
}

QByteArray LongCodesGif()
{
    // After the first pixel each code is the previous string one longer, until the table is full;
    // then its last entry, 4,095 pixels, over and over.
    std::vector<int> codes = {4, 0};
    for (int code = 6; code < 4096; ++code)
        codes.push_back(code);
    codes.insert(codes.end(), 700'000, 4095);
    codes.push_back(5);
    return CodedGif(QSize(1, 1), {qRgb(255, 0, 0), qRgb(0, 0, 255)}, {}, GifFrame{0, 0, 1, 1}, 2, codes);
}

QByteArray ClearCodesGif()
{
    // Eight three-bit clear codes fill three bytes; the data is those bytes over and over.
    QByteArray header = CodedGif(QSize(1, 1), {qRgb(255, 0, 0), qRgb(0, 0, 255)}, {}, GifFrame{0, 0, 1, 1}, 2, {});
    header.chop(2); // the empty data's end block and the trailer
    QByteArray block(1, static_cast<char>(255));
    const QByteArray clears("\x24\x49\x92", 3); // 100 100 100 ... from the lowest bit
    block += Repeated(clears, 85);
    return Repeated(block, 64 * 1024 * 1024 / 256, header, QByteArray("\0;", 2));
}

QByteArray DeepPngBomb()
{
    // 256 rows of a filter byte and 65,535 pixels of four 16-bit channels, all zero: 256 bytes and
    // 128 MB.
    constexpr qsizetype kPiece = qsizetype{1} << 20;
    QByteArray repeatable;
    const QByteArray start = Flushed(9, QByteArray(256, '\0'), QByteArray(kPiece, '\0'), &repeatable);
    return ChunkedPng(PngHeader(65535, 256, 16, 6),
                      start + Repeated(repeatable, 127) + EndOfStream(QByteArray(256, '\0'), 128 * kPiece));
}

void PrintTo(const WorstCase& c, std::ostream* os) { *os << c.name; }

const std::vector<WorstCase>& WorstCases()
{
    static const std::vector<WorstCase> cases = {
        {"RepeatedScanJpeg", RepeatedScanJpeg, true},
        {"DenseBaselineJpeg", DenseBaselineJpeg, true},
        {"NoisyBaselineJpeg", NoisyBaselineJpeg, true},
        {"ArithmeticJpeg", ArithmeticJpeg, true},
        {"DenseRefinementJpeg", DenseRefinementJpeg, true},
        {"EmptySegmentsJpeg", EmptySegmentsJpeg, true},
        {"StackedTextWmf", StackedTextWmf, true},
        {"ManyTextsWmf", ManyTextsWmf, true},
        {"SpacedTextWmf", SpacedTextWmf, true},
        {"TurnedTextCellsWmf", TurnedTextCellsWmf, true},
        {"CrossingPolygonsWmf", CrossingPolygonsWmf, true},
        {"TeethPolygonWmf", TeethPolygonWmf, true},
        {"OnePointPolygonsWmf", OnePointPolygonsWmf, true},
        {"LargeBitmapsWmf", LargeBitmapsWmf, true},
        {"ShortRunBitmapsWmf", ShortRunBitmapsWmf, true},
        {"RasterOpStretchWmf", RasterOpStretchWmf, true},
        {"ManyObjectsWmf", ManyObjectsWmf, false},
        {"EmptyLinesWmf", EmptyLinesWmf, true},
        {"DottedLinesWmf", DottedLinesWmf, true},
        {"CappedLinesWmf", CappedLinesWmf, true},
        {"HatchedFillsWmf", HatchedFillsWmf, true},
        {"PatternFillsWmf", PatternFillsWmf, true},
        {"PngBomb", PngBomb, false},
        {"DeepPngBomb", DeepPngBomb, false},
        {"LargestGif", LargestGif, false},
        {"ShortRunsBmp", ShortRunsBmp, true},
        {"LiteralRunsBmp", LiteralRunsBmp, true},
        {"CompressedTextPng", CompressedTextPng, false},
        {"TrailingDataPng", TrailingDataPng, true},
        {"EmptyBlocksPng", EmptyBlocksPng, true},
        {"EmptyChunksPng", EmptyChunksPng, false},
        {"ExtensionsGif", ExtensionsGif, true},
        {"LongCodesGif", LongCodesGif, false},
        {"ClearCodesGif", ClearCodesGif, true},
    };
    return cases;
}

const std::vector<WorstCase>& LargestPhotos()
{
    static const std::vector<WorstCase> cases = {
        {"CameraPhotoJpeg", [] { return PhotoJpeg(6000, 4000, 95, false); }, false},
        {"ProgressiveCameraPhotoJpeg", [] { return PhotoJpeg(6000, 4000, 95, true); }, false},
        {"PanoramaJpeg", [] { return PhotoJpeg(9000, 1500, 95, false); }, false},
        {"LongestStripJpeg", [] { return PhotoJpeg(65500, 1000, 95, false); }, false},
        {"LargestWholePhotoJpeg", [] { return PhotoJpeg(4096, 4096, 95, true); }, false},
    };
    return cases;
}

} // namespace fendra::testing
