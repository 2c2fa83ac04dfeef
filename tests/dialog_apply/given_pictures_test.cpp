// The pictures a hack is given on its command line are prepared exactly as "設定" prepares the same
// files: the bytes the dialog writes are the bytes the hack shows.

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "apply_fixture.h"
#include "picture_files.h"
#include "platform/base/error.h"
#include "platform/base/qt_image.h"
#include "platform/pictures/picture_saver.h"
#include "settings/prepared_pictures.h"
#include "wmf_builder.h"

namespace fendra {
namespace {

using namespace fendra::testing;

// A picture whose alpha runs through every value, over colours that change in every pixel: any
// difference in how its transparent parts are put on black shows.
QImage HalfTransparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 7) & 255, (y * 5) & 255, (x * y) & 255, (x + 3 * y) & 255));
    return image;
}

QByteArray RedRectangleMetafile()
{
    // A red rectangle in the middle of a 100 x 50 picture; the rest is left undrawn, transparent.
    WmfBuilder wmf(0, 0, 100, 50, 96);
    wmf.Pen(0, 0, Qt::red).Brush(0, Qt::red).Select(0).Select(1).Rectangle(20, 10, 60, 30);
    return wmf.Bytes();
}

struct GivenFileCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const GivenFileCase& c, std::ostream* os) { *os << c.name; }

class GivenPicture : public ApplyTest, public ::testing::WithParamInterface<GivenFileCase> {};

std::vector<std::uint8_t> Bytes(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

TEST_P(GivenPicture, IsPreparedByteForByteAsTheDialogsApplyPreparesIt)
{
    const std::string path = userFolder + "/given." + GetParam().name;
    WriteFile(path, GetParam().bytes());
    toolkit.readableFiles.push_back(path);
    ctx.Settings.Obj = 0;
    ctx.Settings.File_Obj = path;
    ctx.Settings.Back = 0;
    ctx.Settings.File_Back = path;
    Loaded();
    PressSet();
    const std::string object = Read("Fendra_Obj.bmp");
    const std::string back = Read("Fendra_Back.bmp");
    ASSERT_GE(object.size(), 54u) << "the dialog prepared the user's object";
    ASSERT_GE(back.size(), 54u) << "the dialog prepared the user's background";
    EXPECT_EQ(EncodeBmp24(PreparedObjectPicture(ctx, path)), Bytes(object))
        << "the object picture, byte for byte as the dialog wrote it";
    EXPECT_EQ(EncodeBmp24(PreparedBackPicture(ctx, path)), Bytes(back))
        << "the background, byte for byte as the dialog wrote it";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GivenPicture,
    ::testing::Values(
        GivenFileCase{"WideBmp", [] { return EncodeWithQt(Grid(300, 200), "bmp"); }},
        // Odd differences: the square starts half a pixel short of the middle.
        GivenFileCase{"WideOddBmp", [] { return EncodeWithQt(Grid(101, 50), "bmp"); }},
        GivenFileCase{"TallOddBmp", [] { return EncodeWithQt(Grid(50, 101), "bmp"); }},
        GivenFileCase{"SmallerThanBoth", [] { return EncodeWithQt(Grid(17, 11), "bmp"); }},
        GivenFileCase{"Jpeg", [] { return EncodeWithQt(Grid(640, 480), "jpg", 90); }},
        // Larger than the loader decodes whole: the reduced decode is what both sample.
        GivenFileCase{"HugeJpeg", [] { return EncodeWithQt(Checkerboard(6000, 4000, 3), "jpg", 90); }},
        GivenFileCase{"ProgressiveJpeg", [] { return ProgressiveJpeg(Grid(333, 222)); }},
        GivenFileCase{"TransparentGif",
                      [] {
                          const QImage quarters = Quarters(90, 60);
                          return EncodeTransparentGif(quarters, quarters.pixel(0, 0));
                      }},
        GivenFileCase{"HalfTransparentPng", [] { return EncodeWithQt(HalfTransparent(256, 256), "png"); }},
        GivenFileCase{"Metafile", [] { return RedRectangleMetafile(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableGivenPicture : public ApplyTest, public ::testing::WithParamInterface<UnreadableCase> {};

// What the dialog refuses to show, the hack refuses to prepare, with the file's name in the reason.
TEST_P(UnreadableGivenPicture, IsRefusedNamingTheFile)
{
    const std::string path = userFolder + "/given." + GetParam().name;
    if (GetParam().bytes)
        WriteFile(path, GetParam().bytes());
    for (const auto& prepare : {PreparedObjectPicture, PreparedBackPicture}) {
        try {
            prepare(ctx, path);
            ADD_FAILURE() << "the file is refused";
        } catch (const HostError& error) {
            EXPECT_NE(error.Why().find(path), std::string::npos) << "the reason names the file: " << error.Why();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableGivenPicture,
                         ::testing::Values(UnreadableCase{"Missing", nullptr},
                                           UnreadableCase{"Noise", [] { return RandomBytes(4000); }},
                                           UnreadableCase{"CutOffJpeg", [] { return CutOffJpeg(); }},
                                           UnreadableCase{"ClaimsHugeSize", [] { return ClaimingGif(5792, 5792); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
