// The GDI calls drawn into persistent images: nearest-neighbour stretching, clipped copies, the
// classic raised edge. The same cases hold for Qt's images and for the Windows back end's own pixels.

#if defined(_WIN32)
#include "platform/toolkit/win32_gdi.h"
#else
#include "platform/toolkit/qt_gdi.h"

#include <QImage>
#endif

#include <gtest/gtest.h>

#include <cstdint>

#include "test_pixels.h"

namespace fendra::testing {
namespace {

#if defined(_WIN32)
using TestImage = PixelPlane;

TestImage Filled(int width, int height, std::uint32_t colour)
{
    // The cast makes the product a size_t before it is computed, and the top byte makes each pixel
    // opaque.
    return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFF000000u | colour)};
}

// The top byte is dropped, so comparisons see the colour alone.
std::uint32_t Pixel(const TestImage& image, int x, int y) { return image.Row(y)[x] & 0xFFFFFFu; }

// Every pixel's colour is worked out from its position, so a pixel in a destination tells which
// source pixel it came from.
TestImage PositionImage(int width, int height)
{
    TestImage image = Filled(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = 0xFF000000u | PositionColour(x, y);
    return image;
}
#else
using TestImage = QImage;

TestImage PositionImage(int width, int height)
{
    // A new QImage's pixels are undefined until written; the loops set every one.
    TestImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | PositionColour(x, y));
    return image;
}

TestImage Filled(int width, int height, std::uint32_t colour)
{
    TestImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0xFF000000u | colour));
    return image;
}
#endif

struct StretchCase {
    const char* name;
    int srcW, srcH, dstW, dstH;
};

class StretchNearest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchNearest, TakesWholeSourcePixels)
{
    const auto& c = GetParam();
    TestImage src = PositionImage(c.srcW, c.srcH);
    TestImage dst = Filled(c.dstW, c.dstH, 0x123456);
    DrawingSurface from{&src}, to{&dst};
    // The call returns the mode it replaces, which is how the starting mode can be checked here.
    ASSERT_EQ(SetStretchBltMode(&to, COLORONCOLOR), BLACKONWHITE) << "a fresh surface starts in BLACKONWHITE";
    ASSERT_TRUE(StretchBlt(&to, 0, 0, c.dstW, c.dstH, &from, 0, 0, c.srcW, c.srcH, SRCCOPY)) << "SRCCOPY is known";
    for (int y = 0; y < c.dstH; ++y)
        for (int x = 0; x < c.dstW; ++x) {
            // Integer division rounds down to a source pixel. In Thumbnail, column 84 takes 84 *
            // 512 / 85 = 505; in Enlarging, columns 0 to 5 take source column 0 and column 6 takes
            // 600 / 512 = 1.
            const int sx = x * c.srcW / c.dstW, sy = y * c.srcH / c.dstH;
            // ASSERT stops at the first wrong pixel; otherwise one broken case could print 512 *
            // 384 failures.
            ASSERT_EQ(Pixel(dst, x, y), PositionColour(sx, sy))
                << "destination (" << x << ", " << y << ") shows source (" << sx << ", " << sy << ") unblended";
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, StretchNearest,
                         ::testing::Values(StretchCase{"Halving", 1024, 768, 512, 384},
                                           StretchCase{"Thumbnail", 512, 384, 85, 64},
                                           StretchCase{"Enlarging", 100, 50, 512, 384},
                                           StretchCase{"OneToOne", 64, 64, 64, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StretchBlt, HalvingTakesEveryOtherPixelFromTheFirst)
{
    TestImage src = PositionImage(8, 2);
    TestImage dst = Filled(4, 1, 0);
    DrawingSurface from{&src}, to{&dst};
    // No stretch mode is set here, and whole source pixels are still expected. Two source rows
    // shrink to one, and 0 * 2 / 1 = 0, so row 0 is used.
    ASSERT_TRUE(StretchBlt(&to, 0, 0, 4, 1, &from, 0, 0, 8, 2, SRCCOPY));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Pixel(dst, x, 0), PositionColour(2 * x, 0)) << "column " << x << " takes source column " << 2 * x;
}

TEST(StretchBlt, ClipsToTheDestinationAndRefusesOtherOperations)
{
    TestImage src = PositionImage(4, 4);
    TestImage dst = Filled(4, 4, 0xABCDEF);
    DrawingSurface from{&src}, to{&dst};
    EXPECT_FALSE(StretchBlt(&to, 0, 0, 4, 4, &from, 0, 0, 4, 4, 0x00EE0086)) << "only SRCCOPY is known";
    EXPECT_EQ(Pixel(dst, 0, 0), 0xABCDEFu) << "a refused call draws nothing";
    // Each source pixel covers 2 x 2 here. The rectangle runs from (2, 2) to (9, 9), of which the
    // 4 x 4 image holds only the first doubled pixel.
    ASSERT_TRUE(StretchBlt(&to, 2, 2, 8, 8, &from, 0, 0, 4, 4, SRCCOPY)) << "a rectangle beyond the image is clipped";
    EXPECT_EQ(Pixel(dst, 1, 1), 0xABCDEFu) << "outside the destination rectangle nothing changes";
    EXPECT_EQ(Pixel(dst, 3, 3), PositionColour(0, 0)) << "pixel (3, 3) is the second of the doubled first pixel";
}

TEST(BitBlt, CopiesOneToOneClippedToBothImages)
{
    TestImage src = PositionImage(10, 5);
    TestImage dst = Filled(6, 6, 0x010203);
    DrawingSurface from{&src}, to{&dst};
    // Destination (x, y) takes source (x - 3, y + 2): (3, 0) shows (0, 2) and (5, 2) shows (2, 4).
    // Row 3 would need source row 5, and the source ends at row 4.
    ASSERT_TRUE(BitBlt(&to, 3, -2, 10, 5, &from, 0, 0, SRCCOPY));
    EXPECT_EQ(Pixel(dst, 3, 0), PositionColour(0, 2)) << "the copy starts two rows above the image";
    EXPECT_EQ(Pixel(dst, 5, 2), PositionColour(2, 4)) << "the last source row lands on row 2";
    EXPECT_EQ(Pixel(dst, 5, 3), 0x010203u) << "below the source's last row nothing is copied";
    EXPECT_EQ(Pixel(dst, 2, 0), 0x010203u) << "left of the copy nothing changes";
    // Clipping leaves nothing to copy, and that counts as success. The size asked for also exceeds
    // the 10 x 5 source.
    EXPECT_TRUE(BitBlt(&to, 1000, 1000, 563, 21, &from, 0, 0, SRCCOPY)) << "a copy wholly outside still succeeds";
}

TEST(DrawEdge, RaisedEdgeHasTheClassicTwoPixelColours)
{
    TestImage image = Filled(85, 64, 0x336699);
    DrawingSurface surface{&image};
    // Right and bottom are exclusive: the last column is 84 and the last row 63.
    RECT rect{0, 0, 85, 64};
    ASSERT_TRUE(DrawEdge(&surface, rect, EDGE_RAISED, BF_RECT));
    const std::uint32_t light = kColor3DLight, dark = kColor3DDarkShadow, white = kColor3DHighlight,
                        shadow = kColor3DShadow;
    // The top and left runs stop one pixel short because right and bottom own the shared corners:
    // (84, 0) and (0, 63) are dark.
    for (int x = 0; x < 84; ++x)
        ASSERT_EQ(Pixel(image, x, 0), light) << "outer top at x " << x;
    for (int y = 0; y < 63; ++y)
        ASSERT_EQ(Pixel(image, 0, y), light) << "outer left at y " << y;
    for (int x = 0; x < 85; ++x)
        ASSERT_EQ(Pixel(image, x, 63), dark) << "outer bottom at x " << x;
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(Pixel(image, 84, y), dark) << "outer right at y " << y;
    // The inner ring repeats the pattern one pixel in, from (1, 1) to (83, 62), with the shadow
    // taking the corners (83, 1) and (1, 62).
    for (int x = 1; x < 83; ++x)
        ASSERT_EQ(Pixel(image, x, 1), white) << "inner top at x " << x;
    for (int y = 1; y < 62; ++y)
        ASSERT_EQ(Pixel(image, 1, y), white) << "inner left at y " << y;
    for (int x = 1; x < 84; ++x)
        ASSERT_EQ(Pixel(image, x, 62), shadow) << "inner bottom at x " << x;
    for (int y = 1; y < 63; ++y)
        ASSERT_EQ(Pixel(image, 83, y), shadow) << "inner right at y " << y;
    // (2, 2) and (82, 61) are the first and last pixels inside both rings, so together they pin
    // the edge's width on all four sides.
    EXPECT_EQ(Pixel(image, 2, 2), 0x336699u) << "the middle is not filled";
    EXPECT_EQ(Pixel(image, 82, 61), 0x336699u) << "the edge is two pixels wide";
    EXPECT_EQ(rect, (RECT{0, 0, 85, 64})) << "without BF_ADJUST the rectangle is left as it was";
}

} // namespace
} // namespace fendra::testing
