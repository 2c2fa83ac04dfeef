// Every built-in picture is compiled in and decodes with the format and size the program relies on.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "assets/builtin_assets.h"

namespace fendra {
namespace {

// Joins two bytes, low one first: 18 00 in hexadecimal reads as 24. The casts stop a byte above
// 0x7F from being sign-extended. Nothing checks the length, so callers make sure first that at + 1
// lies inside.
std::uint32_t U16(const QByteArray& b, int at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

// Builds on U16, low half first; since that returns an unsigned value, the shift by 16 cannot
// overflow a signed int.
std::uint32_t U32(const QByteArray& b, int at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The first start-of-frame marker of a JPEG file (0xC0 baseline, 0xC2 progressive), or 0.
int StartOfFrame(const QByteArray& jpeg)
{
    // The walk starts behind the two-byte start-of-image marker, then hops from segment to
    // segment.
    int at = 2;
    // Four bytes must remain, two for the marker and two for the length, or the reads below would
    // pass the end.
    while (at + 4 <= jpeg.size()) {
        if (static_cast<std::uint8_t>(jpeg[at]) != 0xFF)
            return 0;
        const int marker = static_cast<std::uint8_t>(jpeg[at + 1]);
        // 0xC4, 0xC8 and 0xCC lie in the range without being frame headers: Huffman tables, a
        // reserved code and arithmetic-coding conditions.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        // The length is stored high byte first and counts its own two bytes but not the marker's.
        // A first segment of length 16 thus moves at from 2 to 20.
        at += 2 + static_cast<int>(static_cast<std::uint8_t>(jpeg[at + 2]) << 8 | static_cast<std::uint8_t>(jpeg[at + 3]));
    }
    return 0;
}

struct PictureCase {
    const char* name;
    const char* format; // as Qt's image reader names it
    int width;
    int height;
    int startOfFrame; // JPEG only: 0xC0 baseline or 0xC2 progressive
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct. It has to stay in the struct's namespace to be found.
std::ostream& operator<<(std::ostream& out, const PictureCase& c) { return out << c.name; }

class BuiltinPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BuiltinPicture, DecodesWithItsFormatAndSize)
{
    const PictureCase& c = GetParam();
    QByteArray bytes = BuiltinFile(c.name);
    ASSERT_FALSE(bytes.isEmpty()) << c.name << " is compiled into the program";
    QBuffer buffer(&bytes);
    // The reader is given no format, so it recognises one from the stored bytes; a file whose
    // content does not match its extension fails here.
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format().toStdString(), c.format) << c.name << " is stored in its format";
    const QImage image = BuiltinImage(c.name);
    ASSERT_FALSE(image.isNull()) << c.name << " decodes";
    EXPECT_EQ(image.width(), c.width) << c.name << " width";
    EXPECT_EQ(image.height(), c.height) << c.name << " height";
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address.
    if (std::string(c.format) == "bmp") {
        // Offset 28 is the 14-byte file header plus 14 bytes into the info header, where the bit
        // count stands; the compression field follows at 30.
        EXPECT_EQ(U16(bytes, 28), 24u) << c.name << " is a 24-bit BMP";
        EXPECT_EQ(U32(bytes, 30), 0u) << c.name << " is uncompressed";
    } else {
        EXPECT_EQ(StartOfFrame(bytes), c.startOfFrame) << c.name << " is baseline (0xC0) or progressive (0xC2)";
    }
}

// The bmp rows carry 0 as their last value, which the test does not read for them. A new JPEG row
// needs its real marker there, since 0 is what StartOfFrame returns on failure.
const PictureCase kPictures[] = {
    {"object1.bmp", "bmp", 64, 64, 0},
    {"object2.bmp", "bmp", 64, 64, 0},
    {"background1.jpg", "jpeg", 512, 384, 0xC0},
    {"background2.jpg", "jpeg", 512, 384, 0xC0},
    {"background3.jpg", "jpeg", 512, 384, 0xC2},
    {"panel.bmp", "bmp", 563, 21, 0},
    {"marker_on.jpg", "jpeg", 13, 13, 0xC0},
    {"marker_off.jpg", "jpeg", 13, 13, 0xC0},
    {"preview.jpg", "jpeg", 152, 112, 0xC0},
};

INSTANTIATE_TEST_SUITE_P(All, BuiltinPicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so object1.bmp becomes object1_bmp. The names
                             // must also stay distinct.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '.')
                                     ch = '_';
                             return name;
                         });

class BuiltinObject : public ::testing::TestWithParam<const char*> {};

TEST_P(BuiltinObject, IsPureBlackOrClearlyLitWithABlackSurround)
{
    const QImage image = BuiltinImage(GetParam());
    ASSERT_EQ(image.size(), QSize(64, 64)) << GetParam();
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = image.pixel(x, y);
            const bool black = qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
            // The saver keys black out after dropping to 16 bits: what is left must be clearly lit.
            const int sum565 = (qRed(p) & 0xF8) + (qGreen(p) & 0xFC) + (qBlue(p) & 0xF8);
            // The masks keep the bits that 5-6-5 colour keeps. A pixel of 7, 3, 7 sums to 0 and
            // fails, as it would turn black and be keyed out; 8, 8, 8 sums to 24 and just passes.
            EXPECT_TRUE(black || sum565 >= 24)
                << GetParam() << " pixel (" << x << ", " << y << ") is near black: " << qRed(p) << ", "
                << qGreen(p) << ", " << qBlue(p);
            if (x == 0 || y == 0 || x == 63 || y == 63) {
                EXPECT_TRUE(black) << GetParam() << " edge pixel (" << x << ", " << y << ") is part of the surround";
            }
            lit += black ? 0 : 1;
        }
    // With 4096 pixels in all, the lit count must lie strictly between 1024 and 3584.
    EXPECT_GT(lit, 64 * 64 / 4) << GetParam() << " shows an object of a good size";
    EXPECT_LT(lit, 64 * 64 * 7 / 8) << GetParam() << " leaves a surround";
}

// The first seven characters drop the extension, whose dot is not allowed in a test name; this
// fits only stems of seven characters.
INSTANTIATE_TEST_SUITE_P(Both, BuiltinObject, ::testing::Values("object1.bmp", "object2.bmp"),
                         [](const auto& info) { return std::string(info.param).substr(0, 7); });

// The mean colour difference between neighbouring columns (or rows), wrapping at the edge when
// `wrap` is set, over the whole strip.
double MeanStep(const QImage& image, bool columns, bool wrap)
{
    const int count = columns ? image.width() : image.height();
    const int across = columns ? image.height() : image.width();
    double total = 0.0;
    int n = 0;
    // With wrap set, the loop visits only the last line, so the result is the step across the seam
    // alone. For 563 columns that is i = 562 against column 0; without wrap, i runs from 0 to 561.
    for (int i = wrap ? count - 1 : 0; i < (wrap ? count : count - 1); ++i)
        for (int j = 0; j < across; ++j) {
            const int next = (i + 1) % count;
            const QRgb a = columns ? image.pixel(i, j) : image.pixel(j, i);
            const QRgb b = columns ? image.pixel(next, j) : image.pixel(j, next);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            ++n;
        }
    // Without wrap at least two lines are needed, or n stays 0 and the result is not a number.
    return total / n;
}

TEST(PanelTexture, TilesWithoutASeam)
{
    const QImage panel = BuiltinImage("panel.bmp");
    ASSERT_EQ(panel.size(), QSize(563, 21));
    // Where a copy meets the next, the step is no larger than between neighbours inside the strip.
    EXPECT_LE(MeanStep(panel, true, true), 2.0 * MeanStep(panel, true, false) + 0.5)
        << "the last column runs on into the first";
    // The bound is relative because a lively texture hides a larger seam: an inner mean of 1.5
    // allows 3.5. The added 0.5 leaves some room when the strip is nearly flat.
    EXPECT_LE(MeanStep(panel, false, true), 2.0 * MeanStep(panel, false, false) + 0.5)
        << "the last row runs on into the first";
}

TEST(Markers, SelectedHasAColouredDotAndBothSitOnThePanel)
{
    const QImage on = BuiltinImage("marker_on.jpg");
    const QImage off = BuiltinImage("marker_off.jpg");
    const QImage panel = BuiltinImage("panel.bmp");
    // The spread between the strongest and weakest channel: 0 for any grey, 160 for 200, 40, 40.
    auto saturation = [](QRgb p) {
        return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
    };
    // Pixel (6, 6) is the exact centre of a 13 x 13 marker. JPEG is lossy, so the colours are held
    // to bounds and not to exact values.
    EXPECT_GT(saturation(on.pixel(6, 6)), 80) << "the selected marker shows a coloured dot";
    EXPECT_LT(saturation(off.pixel(6, 6)), 30) << "the empty marker is plain in the middle";
    EXPECT_GT(qGray(off.pixel(6, 6)), 200) << "the empty marker is light in the middle";
    const QRgb ground = panel.pixel(100, 10);
    for (const QImage* marker : {&on, &off}) {
        const QRgb corner = marker->pixel(0, 0);
        EXPECT_LE(std::abs(qGray(corner) - qGray(ground)), 16) << "a marker's corner has the panel's colour";
    }
}

TEST(WindowIcon, IsA32By32IconOf256Colours)
{
    const QByteArray ico = BuiltinFile("icon.ico");
    // 22 bytes are the 6-byte directory header and one 16-byte entry, 40 the bitmap's info header.
    // The check comes first because the reads below do not test the length.
    ASSERT_GE(ico.size(), 22 + 40) << "icon.ico is compiled in";
    EXPECT_EQ(U16(ico, 2), 1u) << "an icon file";
    EXPECT_EQ(U16(ico, 4), 1u) << "one picture";
    EXPECT_EQ(static_cast<std::uint8_t>(ico[6]), 32) << "32 wide";
    EXPECT_EQ(static_cast<std::uint8_t>(ico[7]), 32) << "32 high";
    // The entry starts at 6 and holds the bitmap's offset 12 bytes in, hence 18. The bit count is
    // then read 14 bytes into the bitmap's own header.
    const int bitmap = static_cast<int>(U32(ico, 18));
    EXPECT_EQ(U16(ico, bitmap + 14), 8u) << "8 bits per pixel: 256 colours";
    const auto icon = ReadWindowsIcon(ico);
    ASSERT_TRUE(icon) << "our reader reads the icon";
    EXPECT_EQ(icon->image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(icon->image.pixel(0, 0)), 0) << "the corner is masked out";
    EXPECT_EQ(qAlpha(icon->image.pixel(16, 16)), 255) << "the middle is opaque";
    // Qt's own icon reader agrees with ours on every opaque pixel.
    const QImage qt = QImage::fromData(ico, "ico").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(qt.size(), QSize(32, 32)) << "Qt reads the icon too";
    // Masked-out pixels are left out, as their colour is never seen and two readers may fill it
    // differently.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(icon->image.pixel(x, y)) == 255) {
                EXPECT_EQ(qt.pixel(x, y), icon->image.pixel(x, y)) << "pixel (" << x << ", " << y << ")";
            }
    // value(0) gives an invalid size when the list is empty, so a missing icon fails the
    // comparison without an out-of-range access.
    EXPECT_EQ(BuiltinIcon().availableSizes().value(0), QSize(32, 32)) << "the window icon is 32 x 32";
}

TEST(Pointer, IsATwoColourHandWithItsHotSpotAtTheFingertip)
{
    const QByteArray cur = BuiltinFile("pointer.cur");
    ASSERT_GE(cur.size(), 22 + 40) << "pointer.cur is compiled in";
    EXPECT_EQ(U16(cur, 2), 2u) << "a cursor file";
    const int bitmap = static_cast<int>(U32(cur, 18));
    EXPECT_EQ(U16(cur, bitmap + 14), 1u) << "one bit per pixel: two colours";
    const auto pointer = ReadWindowsIcon(cur);
    ASSERT_TRUE(pointer) << "our reader reads the cursor";
    EXPECT_TRUE(pointer->cursor);
    EXPECT_EQ(pointer->image.size(), QSize(32, 32));
    EXPECT_EQ(pointer->hotSpot, QPoint(12, 10)) << "hot spot";
    EXPECT_EQ(qAlpha(pointer->image.pixel(12, 10)), 255) << "the hot spot is on the fingertip";
    // Rows count downwards, so row 9 lies directly above the hot spot in row 10.
    EXPECT_EQ(qAlpha(pointer->image.pixel(12, 9)), 0) << "nothing above the fingertip";
    int white = 0, black = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = pointer->image.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            // qRgb sets alpha to 255, so a half-transparent pixel fails here too, even in black or
            // white.
            EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << "pixel (" << x << ", " << y << ")";
            (p == qRgb(0, 0, 0) ? black : white) += 1;
        }
    EXPECT_GT(white, 100) << "a white hand";
    EXPECT_GT(black, 50) << "with a black outline";
    const QCursor cursor = BuiltinPointer();
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 10)) << "the pointer's hot spot";
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << "the pointer's picture";
}

TEST(BuiltinFile, IsEmptyForAnUnknownName)
{
    // An unknown name gives an empty result from both functions, which is what the emptiness
    // checks in the tests above rely on.
    EXPECT_TRUE(BuiltinFile("object3.bmp").isEmpty()) << "no such picture";
    EXPECT_TRUE(BuiltinImage("object3.bmp").isNull()) << "no such picture";
}

} // namespace
} // namespace fendra

// The tests bring their own main because pixmaps and cursors need a QGuiApplication. The platform
// must be chosen before it is built, since Qt reads the variable during construction.
int main(int argc, char** argv)
{
    // CTest sets the offscreen platform; listing the tests at build time runs without it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to argc, so argc and argv must live as long as app; as parameters of
    // main they do.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
