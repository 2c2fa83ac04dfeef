// The picture loader: each format by its content, the size limits before decoding, broken files.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "picture_files.h"
#include "platform/base/error.h"
#include "platform/pictures/qt_picture_loader.h"
#include "wmf_builder.h"

namespace fendra {
namespace {

using namespace fendra::testing;

// One encoding of the same picture, and the file name it is stored under.
struct FormatCase {
    const char* name;
    const char* fileName; // the extension need not match the content
    std::function<QByteArray(const QImage&)> encode;
    bool exact; // lossless formats give the pixels back exactly
};

// Each case gets a folder of its own. GoogleTest calls TearDown even after an ASSERT has ended the
// test, so the folder goes away either way.
class LoadsFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override { folder_ = FreshFolder("loader"); }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_;
};

TEST_P(LoadsFormat, AtItsNaturalSizeWithItsColours)
{
    const FormatCase& c = GetParam();
    const QImage source = Quarters(30, 20);
    const std::string path = folder_ + "/" + c.fileName;
    WriteFile(path, c.encode(source));
    const QImage image = LoadPicture(path, QSize());
    // The size has to be right before any pixel is read, since the points below are fixed for 30 x
    // 20.
    ASSERT_EQ(image.size(), QSize(30, 20)) << "natural size of " << c.name;
    // In RGB32 both pictures read with an alpha of 255, so the exact comparison below is one of
    // colours alone.
    const QImage got = image.convertToFormat(QImage::Format_RGB32);
    // One point in each quarter. The quarters meet at x = 15 and y = 10, so the points keep at
    // least 6 pixels away from a border, where JPEG would mix the colours.
    for (const QPoint p : {QPoint(3, 3), QPoint(26, 3), QPoint(3, 16), QPoint(26, 16)}) {
        const QRgb want = source.pixel(p), have = got.pixel(p);
        if (c.exact) {
            EXPECT_EQ(have, want) << c.name << " pixel at " << p.x() << "," << p.y();
        } else {
            // JPEG loses a little of each colour, so a channel may be off by up to 24. The
            // quarters differ by 255 in at least one channel, so a swapped quarter still fails.
            EXPECT_NEAR(qRed(have), qRed(want), 24) << c.name << " red at " << p.x() << "," << p.y();
            EXPECT_NEAR(qGreen(have), qGreen(want), 24) << c.name << " green at " << p.x() << "," << p.y();
            EXPECT_NEAR(qBlue(have), qBlue(want), 24) << c.name << " blue at " << p.x() << "," << p.y();
        }
    }
}

// Draws the four quarters of Quarters(30, 20) by hand and takes no notice of the image passed in,
// which is there only to fit the type of encode.
QByteArray RedWmf(const QImage&)
{
    WmfBuilder wmf(0, 0, 30, 20, 96);
    // Objects are numbered in the order they are made: the pen is 0, the red brush 1, and the
    // brushes below 2, 3 and 4. Adding an object in between shifts the numbers that Select needs.
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1).Rectangle(0, 0, 16, 11);
    // The rectangles reach a little over the middle lines, to 16 and 11, and the next ones begin
    // at 15 and 10. The checked points lie well inside their quarters, so this overlap does not
    // touch them.
    wmf.Brush(0, Qt::blue).Select(2).Rectangle(15, 0, 31, 11);
    wmf.Brush(0, Qt::green).Select(3).Rectangle(0, 10, 16, 21);
    wmf.Brush(0, Qt::black).Select(4).Rectangle(15, 10, 31, 21);
    return wmf.Bytes();
}

// JpegNamedBmp, BmpNamedGif and GifWithoutExtension pass only if the loader goes by the bytes and
// not by the name. The JPEG cases are the ones compared with a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadsFormat,
    ::testing::Values(FormatCase{"Bmp", "picture.bmp", [](const QImage& i) { return EncodeWithQt(i, "bmp"); }, true},
                      FormatCase{"Gif", "picture.gif", EncodeGif, true},
                      FormatCase{"Jpeg", "picture.jpg", [](const QImage& i) { return EncodeWithQt(i, "jpeg"); }, false},
                      FormatCase{"Wmf", "picture.wmf", RedWmf, true},
                      FormatCase{"Png", "picture.png", [](const QImage& i) { return EncodeWithQt(i, "png"); }, true},
                      FormatCase{"JpegDotJpeg", "picture.jpeg",
                                 [](const QImage& i) { return EncodeWithQt(i, "jpeg"); }, false},
                      FormatCase{"UpperCaseExtension", "PICTURE.JPG",
                                 [](const QImage& i) { return EncodeWithQt(i, "jpeg"); }, false},
                      FormatCase{"JpegNamedBmp", "picture.bmp",
                                 [](const QImage& i) { return EncodeWithQt(i, "jpeg"); }, false},
                      FormatCase{"BmpNamedGif", "picture.gif", [](const QImage& i) { return EncodeWithQt(i, "bmp"); }, true},
                      FormatCase{"GifWithoutExtension", "picture", EncodeGif, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of the four quarters, in a format that may or may not make one of them transparent.
struct SeeThroughCase {
    const char* name;
    std::function<QByteArray()> bytes;
    bool seeThrough; // whether the blue quarter comes out transparent
};

void PrintTo(const SeeThroughCase& c, std::ostream* os) { *os << c.name; }

// The blue quarter of Quarters(30, 20) is at the top right.
const QPoint BlueQuarter(26, 3);

// The picture with its blue quarter wholly transparent, the rest opaque.
QImage WithClearBlueQuarter(const QImage& picture)
{
    // RGB32 has no alpha to clear, so the picture must become ARGB32 first.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // The colour is read after the conversion, so it carries the same alpha of 255 as the pixels
    // it is compared with.
    const QRgb blue = image.pixel(BlueQuarter);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == blue)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

class SeeThrough : public ::testing::TestWithParam<SeeThroughCase> {};

TEST_P(SeeThrough, OnlyWhereTheFormatMeansIt)
{
    const SeeThroughCase& c = GetParam();
    const std::string folder = FreshFolder("seethrough");
    const std::string path = folder + "/picture";
    WriteFile(path, c.bytes());
    const QImage image = LoadPicture(path, QSize());
    // The folder goes before the first assertion, because a failing ASSERT returns at once and
    // would leave it behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(image.size(), QSize(30, 20));
    // The alpha must be exactly 0 or 255: a half transparent pixel fails in either kind of case.
    EXPECT_EQ(qAlpha(image.pixel(BlueQuarter)), c.seeThrough ? 0 : 255) << c.name << ": the blue quarter";
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 255) << c.name << ": the red quarter stays opaque";
    // The colour matters only where the quarter is opaque, since a wholly transparent pixel shows
    // none. The alpha is masked out because it was checked above.
    if (!c.seeThrough) {
        EXPECT_EQ(image.pixel(BlueQuarter) & 0xFFFFFFu, Quarters(30, 20).pixel(BlueQuarter) & 0xFFFFFFu)
            << c.name << ": its colour as stored";
    }
}

// The two BMP cases store an alpha of 0 and of 255 and both must come out opaque, so the fourth
// channel of a BMP has no say. The GIF and PNG pairs differ in whether the file itself declares
// transparency.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeeThrough,
    ::testing::Values(
        SeeThroughCase{"GifTransparentColour",
                       [] { return EncodeTransparentGif(Quarters(30, 20), Quarters(30, 20).pixel(BlueQuarter)); }, true},
        SeeThroughCase{"GifWithoutOne", [] { return EncodeGif(Quarters(30, 20)); }, false},
        SeeThroughCase{"PngWithAlpha", [] { return EncodeWithQt(WithClearBlueQuarter(Quarters(30, 20)), "png"); }, true},
        SeeThroughCase{"PngWithoutAlpha", [] { return EncodeWithQt(Quarters(30, 20), "png"); }, false},
        SeeThroughCase{"BmpWhoseAlphaIsZero", [] { return EncodeBmp32WithAlpha(Quarters(30, 20), 0); }, false},
        SeeThroughCase{"BmpWhoseAlphaIsFull", [] { return EncodeBmp32WithAlpha(Quarters(30, 20), 255); }, false},
        SeeThroughCase{"WmfLeavingTheQuarterUndrawn",
                       [] {
                           // Only the red quarter is drawn. The other three stay untouched, so the
                           // blue one must come out transparent, while the check at (3, 3) still
                           // finds an opaque pixel.
                           WmfBuilder wmf(0, 0, 30, 20, 96);
                           wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1).Rectangle(0, 0, 16, 11);
                           return wmf.Bytes();
                       },
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged or oversized file, made when its case runs.
struct RefusedCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

class RefusesFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesFile, WithAHostError)
{
    // The file is built inside the macro, so a builder that throws something other than a
    // HostError fails the case instead of passing for a refusal.
    EXPECT_THROW(LoadPictureData(GetParam().bytes(), "test"), HostError) << GetParam().name;
}

// Keeps the first part of the file, rounded down to whole bytes: 0.8 of 101 bytes leaves 80.
QByteArray Cut(const QByteArray& bytes, double part)
{
    return bytes.left(static_cast<qsizetype>(bytes.size() * part));
}

// The cases fall into claims that are too large, files cut short, and structures that break their
// format. GifOneRowOverTheBudget claims 16384 x 1025 = 16,793,600 pixels, where 16384 x 1024 would
// be exactly the 16,777,216 allowed. GifOfASmallPictureOnAHugeScreen has a picture of one pixel,
// so only its screen of 64,000,000 pixels can be the reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesFile,
    ::testing::Values(
        RefusedCase{"GifClaiming5792Square", [] { return ClaimingGif(5792, 5792); }},
        RefusedCase{"GifOneRowOverTheBudget", [] { return ClaimingGif(16384, 1025); }},
        RefusedCase{"GifOfZeroSize", [] { return ClaimingGif(0, 0); }},
        RefusedCase{"BmpClaimingTooMuch",
                    [] {
                        QByteArray b = EncodeWithQt(Quarters(8, 8), "bmp");
                        // A BMP holds its width at byte 18 and its height at byte 22, lowest byte
                        // first. The bytes 00 30 make 0x3000 = 12288, and the two upper bytes are
                        // already 0 in a picture of 8 x 8.
                        b[18] = 0; b[19] = 0x30; b[22] = 0; b[23] = 0x30; // 12288 x 12288
                        return b;
                    }},
        RefusedCase{"BmpWhoseRowsTimesHeightOverflow",
                    [] {
                        QByteArray b = EncodeWithQt(Quarters(8, 8), "bmp");
                        // width and height 2^31 - 1 at 65,535 bits a pixel: their product passes 2^63
                        for (int at : {18, 22})
                            b[at] = b[at + 1] = b[at + 2] = '\xFF', b[at + 3] = '\x7F';
                        // The two sides alone multiply to just under 2^62, which a signed 64-bit
                        // number still holds. It is this field, the bits a pixel, that takes the
                        // product past its range.
                        b[28] = b[29] = '\xFF';
                        return b;
                    }},
        RefusedCase{"Empty", [] { return QByteArray(); }},
        RefusedCase{"TruncatedPng", [] { return Cut(EncodeWithQt(Quarters(40, 40), "png"), 0.8); }},
        RefusedCase{"Text", [] { return QByteArray("BMP? no, plain text"); }},
        RefusedCase{"TruncatedBmp", [] { return Cut(EncodeWithQt(Quarters(40, 40), "bmp"), 0.5); }},
        RefusedCase{"TruncatedGif", [] { return Cut(EncodeGif(Quarters(40, 40)), 0.5); }},
        RefusedCase{"TruncatedJpeg", [] { return Cut(EncodeWithQt(Quarters(40, 40), "jpeg"), 0.5); }},
        RefusedCase{"JpegCutInItsPictureData", [] { return Cut(EncodeWithQt(Quarters(200, 200), "jpeg"), 0.9); }},
        RefusedCase{"BmpMissingItsLastByte", [] { return EncodeWithQt(Quarters(40, 40), "bmp").chopped(1); }},
        RefusedCase{"GifHeaderOnly", [] { return EncodeGif(Quarters(4, 4)).left(13); }},
        RefusedCase{"TruncatedWmf", [] { return Cut(RedWmf({}), 0.5); }},
        RefusedCase{"PngChunkRunningPastTheEnd",
                    [] {
                        const QByteArray png = EncodeWithQt(Quarters(8, 8), "png");
                        // The end chunk is 12 bytes long: length, type and check sum, without
                        // data. The text chunk states 40 bytes of data but keeps only 22 of them,
                        // 30 less its 8 bytes of length and type. With its check sum it would need
                        // 44 more bytes, and only 22 + 12 = 34 are left in the file.
                        return png.chopped(12) + PngChunk("tEXt", QByteArray(40, 'a')).left(30) + png.right(12);
                    }},
        RefusedCase{"PngChunkOfMoreThanTwoGigabytes",
                    [] {
                        QByteArray png = EncodeWithQt(Quarters(8, 8), "png");
                        // The length reads 0x80000000, one more than a signed 32-bit number can
                        // hold. The count of 8 is needed because the zero bytes would otherwise
                        // end the string early.
                        return png.chopped(12) + QByteArray("\x80\0\0\0tEXt", 8) + png.right(12);
                    }},
        RefusedCase{"PngClaimingFourBillionSides",
                    [] { return PngFile(PngHeader(-134217723, -1929379838, 8, 2) + PngChunk("IEND", {})); }},
        RefusedCase{"PngNotBeginningWithItsHeader",
                    [] {
                        const QByteArray png = EncodeWithQt(Quarters(8, 8), "png");
                        // The text chunk is sound in itself and goes in right after the 8 bytes of
                        // the signature, so the order of the chunks is all that is wrong.
                        return png.left(8) + PngChunk("tEXt", QByteArray("a\0b", 3)) + png.mid(8);
                    }},
        RefusedCase{"PngWithDamagedPictureData",
                    [] {
                        QByteArray png = EncodeWithQt(Quarters(8, 8), "png");
                        // The data begins 4 bytes after the start of the type, and its first two
                        // bytes are the zlib header, so this flips a bit in the first byte of
                        // compressed data. The chunk's check sum is left as it was and no longer
                        // fits.
                        png[png.indexOf("IDAT") + 6] = static_cast<char>(png[png.indexOf("IDAT") + 6] ^ 1);
                        return png;
                    }},
        RefusedCase{"GifOfASmallPictureOnAHugeScreen",
                    [] { return CodedGif(QSize(8000, 8000), {qRgb(0, 0, 0), qRgb(255, 255, 255)}, {}, GifFrame{0, 0, 1, 1}, 2, {4, 1, 5}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- PNG and GIF files that Qt's readers are given only in part ----

// What Qt's own reader makes of the whole file, as the loader asks it.
QImage QtDecode(const QByteArray& bytes, const char* format)
{
    QBuffer buffer;
    // The buffer must be filled before it is opened, as QBuffer does not take new data while open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With this off, the reader goes by the format it is given and does not look for another one
    // in the content.
    reader.setDecideFormatFromContent(false);
    // The picture comes as it is stored, not turned by any orientation noted in the file.
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image))
        throw std::runtime_error("Qt cannot read the test's own " + std::string(format));
    return image;
}

// The PNG with `chunks` put right after its header chunk and `late` right before its end chunk.
QByteArray WithChunks(const QByteArray& png, const QByteArray& chunks, const QByteArray& late = {})
{
    // The signature takes 8 bytes and the header chunk 25: 4 for its length, 4 for its type, 13 of
    // data and 4 for its check sum. Chunks put in there also come before any palette, where the
    // PNG standard wants a profile, gamma and chromaticities to stand. The end chunk has no data,
    // hence 12.
    constexpr qsizetype kAfterHeader = 8 + 25, kEnd = 12;
    return png.left(kAfterHeader) + chunks + png.mid(kAfterHeader, png.size() - kAfterHeader - kEnd) + late +
           png.right(kEnd);
}

// PNG writes its numbers highest byte first: 100000 is 0x000186A0 and gives the bytes 00 01 86 A0.
QByteArray Be32(std::uint32_t v)
{
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
    return out;
}

// The chunks a photo editor or a camera app adds: texts plain and compressed before and after the
// picture data, a compressed colour profile, gamma, chromaticities, the time it was made.
QByteArray DescribingChunks()
{
    const QByteArray profile = QColorSpace(QColorSpace::AdobeRgb).iccProfile();
    // The lengths are given by hand because these strings hold zero bytes, which part a keyword
    // from what follows: Title, a zero and Fendra make 5 + 1 + 6 = 12. A changed text needs its
    // count changed with it. Gamma and chromaticities are stored times 100,000, so 31270 stands
    // for 0.3127.
    return PngChunk("tEXt", QByteArray("Title\0Fendra", 12)) +
           PngChunk("zTXt", QByteArray("Comment\0\0", 9) + Deflated(QByteArray(5000, 'x'))) +
           PngChunk("iTXt", QByteArray("Author\0\1\0\0\0", 11) + Deflated("someone")) +
           PngChunk("iCCP", QByteArray("Adobe RGB\0\0", 11) + Deflated(profile)) + PngChunk("gAMA", Be32(100000)) +
           PngChunk("cHRM", Be32(31270) + Be32(32900) + Be32(64000) + Be32(33000) + Be32(21000) + Be32(71000) +
                                Be32(15000) + Be32(6000)) +
           PngChunk("tIME", QByteArray("\x07\xEA\x0C\x14\x10\x00\x00", 7));
}

// A grey picture of distinct values, written by hand: `depth` 8, each pass of an interlaced one in
// its own rows.
QByteArray GreyPng(int width, int height, bool interlaced, const QByteArray& extra)
{
    // Where a pass has its first pixel, and how far apart its pixels lie across and down.
    struct Pass {
        int x0, y0, dx, dy;
    };
    // The seven passes of PNG's interlacing, in the order the format stores them. A picture that
    // is not interlaced is a single pass over every pixel.
    const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                                : std::vector<Pass>{{0, 0, 1, 1}};
    QByteArray rows;
    for (const Pass& p : passes)
        for (int y = p.y0; y < height; y += p.dy) {
            // A pass that begins to the right of the picture has no rows at all, not even their
            // filter bytes. In the 3 x 2 picture the second pass begins at column 4 and must add
            // nothing, or the rows after it would be read out of place. A pass that begins below
            // the picture ends by the loop's own condition.
            if (p.x0 >= width)
                break;
            // Every row begins with its filter type, and 0 means that the bytes stand as they are.
            rows.append('\0');
            // The value is kept to one byte: pixel (10, 3) gives 370 + 33 = 403, stored as 147.
            // Pixel (1, 0) gives 37, or 0x25, the grey that GreyPngWithATransparentGrey names as
            // transparent.
            for (int x = p.x0; x < width; x += p.dx)
                rows.append(static_cast<char>((x * 37 + y * 11) & 0xFF));
        }
    return PngFile(PngHeader(width, height, 8, 0, interlaced) + extra + PngChunk("IDAT", Deflated(rows)) +
                   PngChunk("IEND", {}));
}

// The PNG's picture data cut into chunks of `bytes`, with an empty one at the end.
QByteArray SplitData(const QByteArray& png, qsizetype bytes)
{
    // A chunk's length stands in the 4 bytes before its type, so this is where the chunk begins.
    const qsizetype at = png.indexOf("IDAT") - 4;
    // Only the lower two bytes of the length are read, so the picture data must be shorter than
    // 65,536 bytes. It must also stand in one chunk, since only the first is cut up.
    const qsizetype length = static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
    const QByteArray data = png.mid(at + 8, length);
    QByteArray chunks;
    // The step must be greater than 0, or the loop would not end. The last piece may be shorter
    // than the others.
    for (qsizetype i = 0; i < data.size(); i += bytes)
        chunks += PngChunk("IDAT", data.mid(i, bytes));
    // The old chunk is left out whole: its data and the 12 bytes of length, type and check sum
    // around it.
    return png.left(at) + chunks + PngChunk("IDAT", {}) + png.mid(at + 12 + length);
}

// A PNG whose zlib data holds its rows and then `spare` zero bytes more.
QByteArray WithSpareRowBytes(int width, int height, int depth, int colour, int bitsPerPixel, bool interlaced,
                             qsizetype spare)
{
    // Colour type 3 means that pixels are numbers in a palette, which such a file must have. This
    // one has two entries, red and blue, and the zero rows use only the first.
    const QByteArray palette = colour == 3 ? PngChunk("PLTE", QByteArray("\xFF\0\0\0\0\xFF", 6)) : QByteArray();
    return PngFile(PngHeader(width, height, depth, colour, interlaced) + palette +
                   PngChunk("IDAT", Deflated(ZeroPngRows(width, height, bitsPerPixel, interlaced) + QByteArray(spare, '\0'))) +
                   PngChunk("IEND", {}));
}

// Four colours take the codes 0 to 3, so in the GIF data below 4 is the clear code, 5 the end
// code, and 6 the first entry a decoder makes itself.
const std::vector<QRgb> kFourColours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// Codes for `pixels` single colours after a clear code, cycling through the four colours, and the
// end code unless `end` is false.
std::vector<int> Colours(int pixels, bool end = true)
{
    std::vector<int> codes = {4};
    for (int i = 0; i < pixels; ++i) {
        if (i > 0 && i % 2 == 0)
            codes.push_back(4); // a clear code every other pixel keeps the codes three bits wide
        // The i / 5 moves the cycle on by one every five pixels, so the colours begin 0, 3, 2, 1,
        // 0, 0.
        codes.push_back((i * 3 + i / 5) % 4);
    }
    if (end)
        codes.push_back(5);
    return codes;
}

// The 2 is the least code size that fits the four colours, and it fixes the clear and end codes
// that Colours writes.
QByteArray FramedGif(QSize screen, GifFrame frame, const std::vector<int>& codes, const QByteArray& extensions = {},
                     const QByteArray& after = {})
{
    return CodedGif(screen, kFourColours, extensions, frame, 2, codes, after);
}

// A file that Qt's own reader takes, and the format that reader is told to expect.
struct SameAsQtCase {
    const char* name;
    const char* format;
    std::function<QByteArray()> bytes;
};

void PrintTo(const SameAsQtCase& c, std::ostream* os) { *os << c.name; }

class SameAsQt : public ::testing::TestWithParam<SameAsQtCase> {};

TEST_P(SameAsQt, PixelForPixel)
{
    const SameAsQtCase& c = GetParam();
    const QByteArray bytes = c.bytes();
    // Qt's reading of the whole file is the standard here, so a case needs no expected pixels of
    // its own. If Qt cannot read the file, QtDecode throws and the case fails.
    const QImage expected = QtDecode(bytes, c.format);
    const QImage image = LoadPictureData(bytes, c.name);
    // The loop below reads both pictures at the same coordinates, so it may run only when their
    // sizes agree.
    ASSERT_EQ(image.size(), expected.size()) << c.name << ": the size Qt gives the whole file";
    // The pixel loop would not notice another format, because pixel() gives the same value for an
    // opaque colour in RGB32 as in ARGB32.
    EXPECT_EQ(image.format(), expected.format()) << c.name << ": the pixel format Qt gives the whole file";
    // The differences are counted, so a wrong picture gives one failure and not one for each
    // pixel.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += image.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.name << ": pixels unlike those Qt makes of the whole file";
}

// The PNG cases add chunks and data around the picture, and those must not change a pixel. The GIF
// cases are mostly ones where the codes and the frame disagree: too many or too few pixels, a
// frame beyond the screen, or no end code.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameAsQt,
    ::testing::Values(
        SameAsQtCase{"PngWithTextProfileAndAlpha", "png",
                     [] {
                         return WithChunks(EncodeWithQt(WithClearBlueQuarter(Quarters(30, 20)), "png"), DescribingChunks(),
                                           PngChunk("tEXt", QByteArray("After\0the picture", 17)));
                     }},
        SameAsQtCase{"PalettePngWithTransparencyAndText", "png",
                     [] {
                         // An indexed image is written with a palette, so here the transparency
                         // belongs to a palette entry and not to each pixel.
                         QImage image = WithClearBlueQuarter(Quarters(30, 20)).convertToFormat(QImage::Format_Indexed8);
                         return WithChunks(EncodeWithQt(image, "png"), DescribingChunks());
                     }},
        SameAsQtCase{"GreyPngWithATransparentGrey", "png",
                     [] { return GreyPng(19, 13, false, DescribingChunks() + PngChunk("tRNS", QByteArray("\0\x25", 2))); }},
        SameAsQtCase{"RgbPngWithATransparentColour", "png",
                     [] {
                         // Red, the top left quarter, is the transparent colour.
                         const QByteArray key("\0\xFF\0\0\0\0", 6);
                         // A PNG may name a transparent colour only if its pixels have no alpha of
                         // their own, hence RGB888. The key is three numbers of two bytes each,
                         // 00FF, 0000 and 0000.
                         return WithChunks(EncodeWithQt(Quarters(30, 20).convertToFormat(QImage::Format_RGB888), "png"),
                                           DescribingChunks() + PngChunk("tRNS", key));
                     }},
        SameAsQtCase{"SixteenBitPngWithProfile", "png",
                     [] {
                         // RGBA64 has 16 bits in each channel, which makes Qt write a PNG of that
                         // depth.
                         return WithChunks(EncodeWithQt(WithClearBlueQuarter(Quarters(30, 20)).convertToFormat(QImage::Format_RGBA64), "png"),
                                           DescribingChunks());
                     }},
        SameAsQtCase{"InterlacedPng", "png", [] { return GreyPng(37, 21, true, DescribingChunks()); }},
        SameAsQtCase{"InterlacedPngOfFewerPixelsThanPasses", "png", [] { return GreyPng(3, 2, true, {}); }},
        SameAsQtCase{"PngWithDataInChunksOfOneByte", "png",
                     [] { return SplitData(EncodeWithQt(Quarters(30, 20), "png"), 1); }},
        SameAsQtCase{"PngWithDataPastTheEndOfItsStream", "png",
                     [] {
                         // Bytes after the zlib stream's end in its chunk, and a second run of data after a
                         // text chunk: libpng leaves both unread.
                         const QByteArray png = EncodeWithQt(Quarters(30, 20), "png");
                         const qsizetype at = png.indexOf("IDAT") - 4;
                         const qsizetype length = static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]);
                         // PngChunk works out a new length and check sum, so the longer chunk is
                         // sound as a chunk and only its zlib stream ends early. The end chunk is
                         // taken over from the original file.
                         return png.left(at) + PngChunk("IDAT", png.mid(at + 8, length) + QByteArray(300, '\x55')) +
                                PngChunk("tEXt", QByteArray("a\0b", 3)) + PngChunk("IDAT", QByteArray(100, '\x66')) +
                                png.right(12);
                     }},
        SameAsQtCase{"PngWithSpareRowDataWithinTheAllowance", "png",
                     [] { return WithSpareRowBytes(7, 5, 8, 2, 24, false, 1000); }},
        SameAsQtCase{"GifWithCodesPastItsPicture", "gif",
                     [] { return FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, Colours(40)); }},
        SameAsQtCase{"GifPaintingBelowItsPicture", "gif",
                     // The reader goes on down the screen past a picture's last row.
                     [] { return FramedGif(QSize(4, 6), GifFrame{0, 0, 4, 2}, Colours(60)); }},
        SameAsQtCase{"InterlacedGifPaintingBelowItsPicture", "gif",
                     [] { return FramedGif(QSize(5, 14), GifFrame{0, 1, 5, 9, true}, Colours(200)); }},
        SameAsQtCase{"InterlacedGifOfTwoRows", "gif",
                     [] { return FramedGif(QSize(3, 5), GifFrame{0, 0, 3, 2, true}, Colours(40)); }},
        SameAsQtCase{"GifWiderThanItsScreen", "gif",
                     [] { return FramedGif(QSize(3, 4), GifFrame{1, 1, 6, 2}, Colours(30)); }},
        SameAsQtCase{"GifOfNoWidth", "gif", [] { return FramedGif(QSize(3, 4), GifFrame{1, 0, 0, 2}, Colours(30)); }},
        SameAsQtCase{"GifRightOfItsScreen", "gif",
                     [] { return FramedGif(QSize(3, 3), GifFrame{5, 0, 2, 2}, Colours(10), GifControl(2)); }},
        SameAsQtCase{"GifWithoutAnEndCode", "gif",
                     [] { return FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, Colours(12, false)); }},
        SameAsQtCase{"GifEndingEarly", "gif", [] { return FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, Colours(5)); }},
        SameAsQtCase{"GifWithDataAfterItsEndCode", "gif",
                     [] {
                         std::vector<int> codes = Colours(12);
                         // Colours has already put the end code 5 in place, so these codes come
                         // after it. They begin with a clear code and would paint four more pixels
                         // if they were read.
                         codes.insert(codes.end(), {4, 1, 2, 3, 1});
                         return FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, codes);
                     }},
        SameAsQtCase{"GifWithLongStringsPastItsPicture", "gif",
                     [] {
                         std::vector<int> codes = {4, 1};
                         // Each code names the entry that is only just being made, so each string
                         // is one pixel longer than the last: code 6 stands for 2 pixels, code 7
                         // for 3. The 600 pixels of the frame are used up by code 39, and the rest
                         // runs on past the picture.
                         for (int code = 6; code < 4096; ++code)
                             codes.push_back(code);
                         // By now the table has its full 4,096 entries, so the last one is used
                         // twice more without a new one being made.
                         codes.insert(codes.end(), {4095, 4095, 5});
                         return FramedGif(QSize(40, 30), GifFrame{2, 3, 30, 20}, codes);
                     }},
        SameAsQtCase{"GifOfTheLargestCodeSize", "gif",
                     [] {
                         // With a least code size of 12 the clear code is 2^12 = 4096 and the end
                         // code 4097, so codes are 13 bits wide from the start. The eight colours
                         // between them are two more than the 3 x 2 picture holds.
                         return CodedGif(QSize(3, 2), kFourColours, {}, GifFrame{0, 0, 3, 2}, 12,
                                         {4096, 0, 1, 2, 3, 2, 1, 0, 0, 4097});
                     }},
        SameAsQtCase{"GifWithASecondPicture", "gif",
                     [] {
                         // The header and the screen's description take 13 bytes and the table of
                         // four colours 12, so what is left begins at the second picture's own
                         // description.
                         const QByteArray second = FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, Colours(12)).mid(13 + 12);
                         // Chopping one byte takes off the trailer, which belongs only at the end
                         // of the whole file. The first picture covers just 2 x 2 of the screen,
                         // so the second would show if it were painted.
                         return FramedGif(QSize(4, 3), GifFrame{1, 1, 2, 2}, Colours(4), {}, GifControl(1) + second.chopped(1));
                     }},
        SameAsQtCase{"GifWithTwoControlExtensions", "gif",
                     [] {
                         // A comment of three letters stands between two control extensions that
                         // name different transparent colours, 1 and 2. Qt's reading decides which
                         // of them holds.
                         return FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, Colours(12),
                                          GifControl(1) + QByteArray("\x21\xFE\x03hey\0", 7) + GifControl(2));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureLoader, GifCodesNoEncoderWritesEndThePicture)
{
    // After four pixels (and three new entries, so that codes are four bits wide), a code two past
    // the next free entry, 9: other readers stop there, and so does the loader, where Qt's reader
    // would take it for the entry it has not made.
    const std::vector<int> codes = {4, 0, 1, 2, 3, 11, 1, 2, 3, 5};
    // The same data up to the odd code, then the end code. Only the first row of the screen is
    // painted, 4 of its 12 pixels, and the two rows below must come out as unpainted as they do
    // here.
    const std::vector<int> stopped = {4, 0, 1, 2, 3, 5};
    const QImage image = LoadPictureData(FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, codes), "odd codes");
    // Qt is given the shortened file, because for the odd one its result is not the wanted one.
    const QImage expected = QtDecode(FramedGif(QSize(4, 3), GifFrame{0, 0, 4, 3}, stopped), "gif");
    ASSERT_EQ(image.size(), QSize(4, 3)) << "the screen's size";
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), expected.pixel(x, y)) << "pixel " << x << "," << y << " as if the data ended there";
}

// The PNG's spare row data, for every kind of row, is tested through the seam on Linux and Windows
// alike (seam/picture_seam_test.cpp).

TEST(PictureLoader, SizeLimits)
{
    // The limits are tried on both sides. 8192 x 2049 is 16,785,408 pixels, 8,192 too many.
    EXPECT_TRUE(PictureSizeAllowed(8192, 2048)) << "exactly 16,777,216 pixels is allowed";
    EXPECT_FALSE(PictureSizeAllowed(8192, 2049)) << "one row more is too many pixels";
    // 65535 x 256 is 16,776,960 pixels, 256 under the limit, so the long side is all that is tried
    // here.
    EXPECT_TRUE(PictureSizeAllowed(65535, 256)) << "a side of 65,535 within the pixel budget";
    // This is only 65,536 pixels, so the side alone must be the reason to refuse it.
    EXPECT_FALSE(PictureSizeAllowed(65536, 1)) << "a side longer than any format states";
    EXPECT_FALSE(PictureSizeAllowed(5792, 5792)) << "33.5 million pixels";
    EXPECT_FALSE(PictureSizeAllowed(0, 10)) << "no width";
}

TEST(PictureLoader, MissingFilesFoldersPipesAndDevicesFail)
{
    const std::string folder = FreshFolder("loader");
    EXPECT_THROW(LoadPicture(folder + "/absent.bmp"), HostError) << "a file that does not exist";
    EXPECT_THROW(LoadPicture(folder), HostError) << "a folder";
    const std::string pipe = folder + "/pipe.bmp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << "the named pipe can be made";
    // Opening a pipe to read normally waits until someone opens it to write. Nobody does here, so
    // a loader that opened it that way would hang the test instead of failing it.
    EXPECT_THROW(LoadPicture(pipe), HostError) << "a named pipe with no writer fails at once instead of waiting";
    // This device gives zero bytes without end, so a loader that read to the end of the file would
    // never come back.
    EXPECT_THROW(LoadPicture("/dev/zero"), HostError) << "a device fails at once instead of being read";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fendra
