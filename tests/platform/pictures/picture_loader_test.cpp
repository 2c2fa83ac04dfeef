// The picture loader: each format by its content, the size limits before decoding, broken files.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "picture_files.h"
#include "platform/base/error.h"
#include "platform/pictures/picture_loader.h"
#include "wmf_builder.h"

namespace fendra {
namespace {

using namespace fendra::testing;

struct FormatCase {
    const char* name;
    const char* fileName; // the extension need not match the content
    std::function<QByteArray(const QImage&)> encode;
    bool exact; // lossless formats give the pixels back exactly
};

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
    const QImage image = LoadPicture(path);
    ASSERT_EQ(image.size(), QSize(30, 20)) << "natural size of " << c.name;
    const QImage got = image.convertToFormat(QImage::Format_RGB32);
    for (const QPoint p : {QPoint(3, 3), QPoint(26, 3), QPoint(3, 16), QPoint(26, 16)}) {
        const QRgb want = source.pixel(p), have = got.pixel(p);
        if (c.exact) {
            EXPECT_EQ(have, want) << c.name << " pixel at " << p.x() << "," << p.y();
        } else {
            EXPECT_NEAR(qRed(have), qRed(want), 24) << c.name << " red at " << p.x() << "," << p.y();
            EXPECT_NEAR(qGreen(have), qGreen(want), 24) << c.name << " green at " << p.x() << "," << p.y();
            EXPECT_NEAR(qBlue(have), qBlue(want), 24) << c.name << " blue at " << p.x() << "," << p.y();
        }
    }
}

QByteArray RedWmf(const QImage&)
{
    WmfBuilder wmf(0, 0, 30, 20, 96);
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1).Rectangle(0, 0, 16, 11);
    wmf.Brush(0, Qt::blue).Select(2).Rectangle(15, 0, 31, 11);
    wmf.Brush(0, Qt::green).Select(3).Rectangle(0, 10, 16, 21);
    wmf.Brush(0, Qt::black).Select(4).Rectangle(15, 10, 31, 21);
    return wmf.Bytes();
}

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
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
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
    const QImage image = LoadPicture(path);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(image.size(), QSize(30, 20));
    EXPECT_EQ(qAlpha(image.pixel(BlueQuarter)), c.seeThrough ? 0 : 255) << c.name << ": the blue quarter";
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 255) << c.name << ": the red quarter stays opaque";
    if (!c.seeThrough) {
        EXPECT_EQ(image.pixel(BlueQuarter) & 0xFFFFFFu, Quarters(30, 20).pixel(BlueQuarter) & 0xFFFFFFu)
            << c.name << ": its colour as stored";
    }
}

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
                           WmfBuilder wmf(0, 0, 30, 20, 96);
                           wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1).Rectangle(0, 0, 16, 11);
                           return wmf.Bytes();
                       },
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

class RefusesFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusesFile, WithAHostError)
{
    EXPECT_THROW(LoadPictureData(GetParam().bytes(), "test"), HostError) << GetParam().name;
}

QByteArray Cut(const QByteArray& bytes, double part)
{
    return bytes.left(static_cast<qsizetype>(bytes.size() * part));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusesFile,
    ::testing::Values(
        RefusedCase{"GifClaiming5792Square", [] { return ClaimingGif(5792, 5792); }},
        RefusedCase{"GifOneRowOverTheBudget", [] { return ClaimingGif(16384, 1025); }},
        RefusedCase{"GifOfZeroSize", [] { return ClaimingGif(0, 0); }},
        RefusedCase{"BmpClaimingTooMuch",
                    [] {
                        QByteArray b = EncodeWithQt(Quarters(8, 8), "bmp");
                        b[18] = 0; b[19] = 0x30; b[22] = 0; b[23] = 0x30; // 12288 x 12288
                        return b;
                    }},
        RefusedCase{"BmpWhoseRowsTimesHeightOverflow",
                    [] {
                        QByteArray b = EncodeWithQt(Quarters(8, 8), "bmp");
                        // width and height 2^31 - 1 at 65,535 bits a pixel: their product passes 2^63
                        for (int at : {18, 22})
                            b[at] = b[at + 1] = b[at + 2] = '\xFF', b[at + 3] = '\x7F';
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
        RefusedCase{"TruncatedWmf", [] { return Cut(RedWmf({}), 0.5); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureLoader, SizeLimits)
{
    EXPECT_TRUE(PictureSizeAllowed(8192, 2048)) << "exactly 16,777,216 pixels is allowed";
    EXPECT_FALSE(PictureSizeAllowed(8192, 2049)) << "one row more is too many pixels";
    EXPECT_TRUE(PictureSizeAllowed(65535, 256)) << "a side of 65,535 within the pixel budget";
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
    EXPECT_THROW(LoadPicture(pipe), HostError) << "a named pipe with no writer fails at once instead of waiting";
    EXPECT_THROW(LoadPicture("/dev/zero"), HostError) << "a device fails at once instead of being read";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fendra
