#include "worst_cases.h"

#include <QColor>
#include <QImage>

#include "jpeg_builder.h"
#include "picture_files.h"
#include "wmf_builder.h"

namespace fendra::testing {

namespace {

constexpr std::uint16_t CreateFontIndirect = 0x02FB;
constexpr std::uint16_t ExtTextOut = 0x0A32;
constexpr std::uint16_t Polygon = 0x0324;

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
    QByteArray font = WmfBuilder::Word(-32767) + WmfBuilder::Word(0) + WmfBuilder::Word(0) + WmfBuilder::Word(0) +
                      WmfBuilder::Word(400) + QByteArray(4, '\0') + QByteArray(4, '\0') + QByteArray("Sans", 4) +
                      QByteArray(28, '\0');
    wmf.RecordBytes(CreateFontIndirect, font).Select(0);
    constexpr int length = 2000;
    QByteArray text = WmfBuilder::Word(2048) + WmfBuilder::Word(1024) + WmfBuilder::Word(length) + WmfBuilder::Word(0);
    for (int i = 0; i < length; ++i)
        text.append(static_cast<char>('A' + i % 26));
    text += QByteArray(2 * length, '\0'); // every character's spacing 0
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
        {"CrossingPolygonsWmf", CrossingPolygonsWmf, true},
        {"PngBomb", PngBomb, false},
        {"LargestGif", LargestGif, false},
        {"ShortRunsBmp", ShortRunsBmp, true},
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
