/*
 * Feeds made-up clock readings to the frame rate display and checks its two text lines, its place
 * in the picture and the pixels it draws. Frame takes the time and the processor time used so far,
 * both in seconds, and says whether the lines changed. Place takes the picture's size and returns
 * the box, and Draw then paints the lines into it. The drawing test therefore calls Place first,
 * then feeds a full second of frames, then draws. No real clock or window is involved, so the
 * expected figures are exact.
 */
#include "platform/display/frame_rate_figures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace fendra {
namespace {

TEST(FrameRateFigures, MeasureEachSecondsFramesAndProcessorShare)
{
    FrameRateFigures figures;
    int changes = 0;
    // 60 frames a second for 2.5 s, a quarter of the time on the processor.
    for (int frame = 0; frame <= 150; ++frame) {
        // The second argument is a running total, not the cost of one frame: at 2 s it is 0.5 s,
        // and the 0.25 s added over the last second gives 25.0%. Frames 60 and 120 fall exactly on
        // 1.0 and 2.0 s and make the two changes; the last half second makes none.
        const double at = frame / 60.0;
        if (figures.Frame(at, at / 4))
            ++changes;
    }
    EXPECT_EQ(changes, 2) << "the figures change once each whole second";
    EXPECT_EQ(figures.FramesLine(), "FPS: 60.0") << "sixty frames in the last second";
    EXPECT_EQ(figures.LoadLine(), "Load: 25.0%") << "a quarter of the second on the processor";
}

TEST(FrameRateFigures, ShowDashesUntilASecondIsMeasured)
{
    FrameRateFigures figures;
    bool changed = false;
    // The last frame comes at 58 / 60 s, just under a second. Frame stands before the || so that
    // it is called every time, even once changed is true.
    for (int frame = 0; frame < 59; ++frame)
        changed = figures.Frame(frame / 60.0, 0) || changed;
    EXPECT_FALSE(changed) << "nothing is measured before a second has passed";
    EXPECT_EQ(figures.FramesLine(), "FPS: -") << "frames per second not yet known";
    EXPECT_EQ(figures.LoadLine(), "Load: -") << "processor share not yet known";
}

struct PlaceCase {
    const char* name;
    int width, height;
    RECT box;
};

class FigureBox : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FigureBox, SitsInTheBottomLeftCornerAndGrowsWithThePicture)
{
    FrameRateFigures figures;
    const PlaceCase& c = GetParam();
    const RECT box = figures.Place(c.width, c.height);
    EXPECT_EQ(box.left, c.box.left) << "left";
    EXPECT_EQ(box.top, c.box.top) << "top";
    EXPECT_EQ(box.right, c.box.right) << "right";
    EXPECT_EQ(box.bottom, c.box.bottom) << "bottom";
}

// The box is 74 x 20 at 640 x 480 and no smaller in the preview. At 1440 x 1080 it is three times
// that, 222 x 60, though the picture is only 2.25 times as large. A picture 40 wide cuts the box
// to 40.
INSTANTIATE_TEST_SUITE_P(Sizes, FigureBox,
                         ::testing::Values(PlaceCase{"FullSize", 640, 480, {0, 460, 74, 480}},
                                           PlaceCase{"PreviewPane", 200, 150, {0, 130, 74, 150}},
                                           PlaceCase{"FullHd", 1440, 1080, {0, 1020, 222, 1080}},
                                           PlaceCase{"NarrowerThanTheBox", 40, 30, {0, 10, 40, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    WindowScaler::Format format;
    int bytes;
    std::uint32_t white;
};

class FigureDrawing : public ::testing::TestWithParam<FormatCase> {};

std::uint32_t PixelAt(const std::vector<std::uint8_t>& picture, int stride, int bytes, int x, int y)
{
    // Must start at zero, as a 16-bit pixel fills only two of the four bytes. They become the low
    // half on a little-endian machine, which the comparison with 0xFFFF relies on.
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, &picture[static_cast<std::size_t>(y * stride + x * bytes)], static_cast<std::size_t>(bytes));
    return pixel;
}

TEST_P(FigureDrawing, WritesWhiteLettersOnBlackInTheBoxAlone)
{
    const FormatCase& c = GetParam();
    constexpr int kWidth = 100;
    constexpr int kHeight = 40;
    const int stride = kWidth * c.bytes;
    FrameRateFigures figures;
    const RECT box = figures.Place(kWidth, kHeight);
    for (int frame = 0; frame <= 60; ++frame)
        figures.Frame(frame / 60.0, 0);
    // The filler 0x5a is neither black nor white in either format, so a pixel that was skipped
    // inside the box shows up as well as one written outside it.
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(stride * kHeight), 0x5a);
    figures.Draw({0, 0, kWidth, kHeight}, whole.data(), stride, c.format);

    const std::uint32_t untouched = c.bytes == 2 ? 0x5a5au : 0x5a5a5a5au;
    long long lit = 0;
    long long dark = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t p = PixelAt(whole, stride, c.bytes, x, y);
            const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (!inside) {
                ASSERT_EQ(p, untouched)
                    << "pixel (" << x << ", " << y << ") outside the box is left alone";
                continue;
            }
            ASSERT_TRUE(p == 0 || p == c.white) << "pixel (" << x << ", " << y << ") in the box is black or white";
            (p == 0 ? dark : lit) += 1;
        }
    }
    EXPECT_GT(lit, 60) << "the letters of both lines show";
    EXPECT_GT(dark, lit) << "on a black box";

    // Put in parts, as the presenter puts a tall rectangle, the box comes out the same.
    std::vector<std::uint8_t> parts(whole.size(), 0x5a);
    figures.Draw({0, 0, kWidth, 27}, parts.data(), stride, c.format);
    // The pointer is to the part's own top-left pixel, here row 27 and column 10, while the stride
    // stays that of the whole picture. The three parts cover the picture without overlapping.
    figures.Draw({10, 27, kWidth, kHeight}, parts.data() + 27 * stride + 10 * c.bytes, stride, c.format);
    figures.Draw({0, 27, 10, kHeight}, parts.data() + 27 * stride, stride, c.format);
    EXPECT_EQ(parts, whole) << "drawn in parts, each at its own place, the pixels are those of one drawing";
}

INSTANTIATE_TEST_SUITE_P(Formats, FigureDrawing,
                         ::testing::Values(FormatCase{"Rgb565", WindowScaler::Format::Rgb565, 2, 0xFFFF},
                                           FormatCase{"Xrgb8888", WindowScaler::Format::Xrgb8888, 4, 0xFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
