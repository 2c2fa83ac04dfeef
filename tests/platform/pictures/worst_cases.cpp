#include "worst_cases.h"

#include <QColor>
#include <QImage>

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

} // namespace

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

const std::vector<WorstCase>& WorstCases()
{
    static const std::vector<WorstCase> cases = {
        {"RepeatedScanJpeg", RepeatedScanJpeg, true},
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
        {"LargestGif", LargestGif, false},
        {"ShortRunsBmp", ShortRunsBmp, true},
        {"LiteralRunsBmp", LiteralRunsBmp, true},
    };
    return cases;
}

} // namespace fendra::testing
