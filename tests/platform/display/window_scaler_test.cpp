// Scaling the front buffer to the screen: where the picture sits, which pixel lands where, and that
// only what changed is written.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/display/window_scaler.h"

namespace fendra {
namespace {

struct FitCase {
    const char* name;
    int screenWidth, screenHeight;
    RECT expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsTheAspectAndCentres)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitRect(c.screenWidth, c.screenHeight, 640, 480), c.expected)
        << "the picture's place on a " << c.screenWidth << " x " << c.screenHeight << " screen";
}

INSTANTIATE_TEST_SUITE_P(Cases, Fit,
                         ::testing::Values(FitCase{"Exact", 640, 480, {0, 0, 640, 480}},
                                           FitCase{"Wide1080p", 1920, 1080, {240, 0, 1680, 1080}},
                                           FitCase{"Tall", 1024, 1280, {0, 256, 1024, 1024}},
                                           FitCase{"Double", 1280, 960, {0, 0, 1280, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint16_t> RandomFrame(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint16_t> frame(640 * 480);
    for (auto& p : frame)
        p = static_cast<std::uint16_t>(random());
    return frame;
}

TEST(WindowScaler, OneToOneCopiesEveryPixel)
{
    const auto frame = RandomFrame(1);
    std::vector<std::uint16_t> dest(640 * 480, 0);
    WindowScaler scaler;
    scaler.Configure(640, 480, 640, 480, WindowScaler::Format::Rgb565, dest.data(), 640 * 2);
    scaler.Update(frame.data(), 640);
    EXPECT_EQ(dest, frame) << "on a 640 x 480 screen the picture is shown exactly as it is";
}

TEST(WindowScaler, ScalesNearestAndExpandsToEightBitChannels)
{
    auto frame = RandomFrame(2);
    frame[0] = 0xffff;                 // white
    frame[639] = 0xf800;               // pure red, top right
    frame[479 * 640] = 0x001f;         // pure blue, bottom left
    std::vector<std::uint32_t> dest(1440 * 1080, 0);
    WindowScaler scaler;
    scaler.Configure(640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888, dest.data(), 1440 * 4);
    scaler.Update(frame.data(), 640);
    EXPECT_EQ(dest[0], 0xffffffffu) << "white stays white";
    EXPECT_EQ(dest[1439], 0xffff0000u) << "the top-right source pixel lands top right";
    EXPECT_EQ(dest[1079 * 1440], 0xff0000ffu) << "the bottom-left source pixel lands bottom left";
    // Every destination pixel shows the source pixel under its centre.
    for (int dy = 0; dy < 1080; dy += 7) {
        for (int dx = 0; dx < 1440; dx += 5) {
            const int sx = (2 * dx + 1) * 640 / 2880;
            const int sy = (2 * dy + 1) * 480 / 2160;
            const std::uint16_t p = frame[static_cast<std::size_t>(sy * 640 + sx)];
            const std::uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            const std::uint32_t expected =
                0xff000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
            ASSERT_EQ(dest[static_cast<std::size_t>(dy * 1440 + dx)], expected) << "pixel " << dx << ", " << dy;
        }
    }
}

TEST(WindowScaler, WritesOnlyWhatChangedAndGetsTheSameResult)
{
    auto frame = RandomFrame(3);
    std::vector<std::uint32_t> dest(1440 * 1080, 0);
    WindowScaler scaler;
    scaler.Configure(640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888, dest.data(), 1440 * 4);
    scaler.Update(frame.data(), 640);
    EXPECT_TRUE(scaler.Update(frame.data(), 640).empty()) << "an unchanged frame writes nothing";

    // A small change: one sprite-sized block moves.
    for (int y = 100; y < 140; ++y)
        for (int x = 300; x < 350; ++x)
            frame[static_cast<std::size_t>(y * 640 + x)] ^= 0x5555;
    const auto changed = scaler.Update(frame.data(), 640);
    ASSERT_FALSE(changed.empty()) << "the change is written";
    long long area = 0;
    for (const RECT& r : changed)
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    EXPECT_LT(area, 1440LL * 1080 / 10) << "a small change writes a small part of the screen";

    std::vector<std::uint32_t> whole(1440 * 1080, 0);
    WindowScaler fresh;
    fresh.Configure(640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888, whole.data(), 1440 * 4);
    fresh.Update(frame.data(), 640);
    EXPECT_EQ(dest, whole) << "the partial updates give the same picture as a whole conversion";
}

// Two changed boxes of one band, a gap of a few pixels apart, share a group of 16 columns: the first
// changed there down to the band's last row, the second only in its first rows. Every change is written,
// whichever box was compared last, by the plain code (pixel by pixel, as on a processor without AVX2)
// as by the fast.
TEST(WindowScaler, WritesEveryChangeOfBoxesThatShareAGroup)
{
    for (const WindowScaler::Code code : {WindowScaler::Code::Plain, WindowScaler::Code::Fast}) {
        SCOPED_TRACE(code == WindowScaler::Code::Plain ? "plain" : "fast");
        auto frame = RandomFrame(4);
        std::vector<std::uint16_t> dest(640 * 480, 0);
        WindowScaler scaler(code);
        scaler.Configure(640, 480, 640, 480, WindowScaler::Format::Rgb565, dest.data(), 640 * 2);
        scaler.Update(frame.data(), 640);
        // Columns 100-139 and 142-199 of the band of rows 32-47; columns 128-143 are one group.
        const std::vector<RECT> boxes = {{100, 32, 140, 48}, {142, 32, 200, 48}};
        for (int x = 100; x < 140; ++x)
            frame[static_cast<std::size_t>(47 * 640 + x)] ^= 0x0841;
        for (int x = 142; x < 200; ++x)
            frame[static_cast<std::size_t>(33 * 640 + x)] ^= 0x0841;
        scaler.Update(frame.data(), 640, &boxes);
        EXPECT_EQ(dest, frame) << "the screen shows the whole new frame";
    }
}

// The edge of a turned sprite crosses a band of rows at a slant: its rows move from one group of
// columns to the next, and one rectangle around the whole band would scale and send mostly pixels
// that did not change.
TEST(WindowScaler, KeepsASlantingChangeInSeveralSmallRectangles)
{
    std::vector<std::uint16_t> frame(640 * 480, 0x1234);
    WindowScaler scaler;
    scaler.Configure(640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888, nullptr, 0);
    scaler.Update(frame.data(), 640);
    // A line two pixels thick from (96, 96) to (352, 111), within one band of 16 rows.
    for (int x = 96; x < 352; ++x)
        for (int y = 96 + (x - 96) / 16; y < 98 + (x - 96) / 16 && y < 112; ++y)
            frame[static_cast<std::size_t>(y * 640 + x)] = 0x4321;
    long long area = 0;
    for (const RECT& r : scaler.Update(frame.data(), 640))
        area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    // The box around the line is 256 x 16 source pixels, 576 x 36 on the screen.
    EXPECT_GT(area, 0) << "the line is written";
    EXPECT_LT(area, 576LL * 36 / 2) << "the rectangles hold less than half the box around the line";
}

// Two changes in one band of rows, 48 columns apart: joining them would send 768 unchanged frame
// pixels more. That is 1.5 KB on a 16-bit screen the size of the frame, less than another rectangle
// costs, and 15 KB on a 32-bit screen of 1440 x 1080, more.
TEST(WindowScaler, JoinsTwoChangesByWhatTheGapCostsOnTheScreen)
{
    struct Screen {
        int width, height;
        WindowScaler::Format format;
        std::size_t rectangles;
    };
    for (const Screen screen : {Screen{640, 480, WindowScaler::Format::Rgb565, 1},
                                Screen{1440, 1080, WindowScaler::Format::Xrgb8888, 2}}) {
        SCOPED_TRACE(screen.width);
        std::vector<std::uint16_t> frame(640 * 480, 0x1234);
        WindowScaler scaler;
        scaler.Configure(640, 480, screen.width, screen.height, screen.format, nullptr, 0);
        scaler.Update(frame.data(), 640);
        for (int y = 32; y < 48; ++y)
            for (const int left : {100, 180})
                for (int x = left; x < left + 32; ++x)
                    frame[static_cast<std::size_t>(y * 640 + x)] = 0x4321;
        EXPECT_EQ(scaler.Update(frame.data(), 640).size(), screen.rectangles)
            << "the two changes are sent as one rectangle where the gap costs less than another";
    }
}

// The plain and the fast code on random frames changing in random ways: after every frame the
// destination holds the whole frame scaled as the rule says (the source pixel under each destination
// pixel's centre, widened), the fast code's as much as the plain code's, and a screen that takes only
// the rectangles the fast code returned shows the same.
struct ScaleCase {
    const char* name;
    int sourceWidth, sourceHeight, destWidth, destHeight;
    WindowScaler::Format format;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class PlainAndFast : public ::testing::TestWithParam<ScaleCase> {};

std::uint32_t Widened(std::uint16_t p)
{
    const std::uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return 0xff000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

TEST_P(PlainAndFast, WriteWhatTheRuleGivesAndReturnEveryChange)
{
    const ScaleCase& c = GetParam();
    const bool wide = c.format == WindowScaler::Format::Xrgb8888;
    const int pixelBytes = wide ? 4 : 2;
    // Rows with a few bytes more than the picture, which must stay as they were; and a source pitch
    // wider than the picture.
    const int stride = c.destWidth * pixelBytes + 12;
    const int pitch = c.sourceWidth + 5;
    const std::size_t destBytes = static_cast<std::size_t>(stride) * c.destHeight;
    std::vector<std::uint8_t> plainDest(destBytes, 0xA5), fastDest(destBytes, 0xA5), screen(destBytes, 0xA5);
    WindowScaler plain(WindowScaler::Code::Plain), fast(WindowScaler::Code::Fast);
    plain.Configure(c.sourceWidth, c.sourceHeight, c.destWidth, c.destHeight, c.format, plainDest.data(), stride);
    fast.Configure(c.sourceWidth, c.sourceHeight, c.destWidth, c.destHeight, c.format, fastDest.data(), stride);

    std::mt19937 random(static_cast<unsigned>(c.destWidth * 7919 + c.destHeight));
    const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(pitch) * c.sourceHeight);
    for (auto& p : frame)
        p = static_cast<std::uint16_t>(any(0, 0xFFFF));
    std::vector<std::uint8_t> expected(destBytes, 0xA5);
    for (int step = 0; step < 24; ++step) {
        const int change = step == 0 ? 0 : any(0, 4);
        if (change == 1) { // a few single pixels, one of them maybe in the last column or row
            for (int i = any(1, 4); i > 0; --i)
                frame[static_cast<std::size_t>(any(0, c.sourceHeight - 1)) * pitch + any(0, c.sourceWidth - 1)] ^= 0x0821;
            frame[static_cast<std::size_t>(c.sourceHeight - 1) * pitch + c.sourceWidth - 1] += any(0, 1);
        } else if (change == 2 || change == 3) { // blocks, like sprites moved, turned and faded
            for (int i = any(1, 6); i > 0; --i) {
                const int x0 = any(0, c.sourceWidth - 1), y0 = any(0, c.sourceHeight - 1);
                const int x1 = std::min(c.sourceWidth, x0 + any(1, 200)), y1 = std::min(c.sourceHeight, y0 + any(1, 200));
                const auto colour = static_cast<std::uint16_t>(any(0, 0xFFFF));
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        frame[static_cast<std::size_t>(y) * pitch + x] = change == 2 ? colour : static_cast<std::uint16_t>(any(0, 0xFFFF));
            }
        } else if (change == 4) { // the window is exposed: everything again
            plain.Invalidate();
            fast.Invalidate();
        }
        plain.Update(frame.data(), pitch);
        const std::vector<RECT> rects = fast.Update(frame.data(), pitch);

        for (int dy = 0; dy < c.destHeight; ++dy) {
            const int sy = (2 * dy + 1) * c.sourceHeight / (2 * c.destHeight);
            for (int dx = 0; dx < c.destWidth; ++dx) {
                const std::uint16_t p = frame[static_cast<std::size_t>(sy) * pitch + (2 * dx + 1) * c.sourceWidth / (2 * c.destWidth)];
                std::uint8_t* at = expected.data() + static_cast<std::size_t>(dy) * stride + static_cast<std::size_t>(dx) * pixelBytes;
                if (wide) {
                    const std::uint32_t v = Widened(p);
                    std::memcpy(at, &v, 4);
                } else {
                    std::memcpy(at, &p, 2);
                }
            }
        }
        for (const RECT& r : rects) {
            ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= c.destWidth &&
                        r.bottom <= c.destHeight)
                << "step " << step << ": the rectangle lies inside the destination and is not empty";
            for (int y = r.top; y < r.bottom; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(r.left) * pixelBytes;
                std::memcpy(screen.data() + at, fastDest.data() + at, static_cast<std::size_t>(r.right - r.left) * pixelBytes);
            }
        }
        // Any part of the last frame, scaled again into memory of its own (as for a window uncovered).
        const int left = any(0, c.destWidth - 1), top = any(0, c.destHeight - 1);
        const RECT part{left, top, any(left + 1, c.destWidth), any(top + 1, c.destHeight)};
        const int partStride = (part.right - part.left) * pixelBytes + 32;
        std::vector<std::uint8_t> again(static_cast<std::size_t>(partStride) * (part.bottom - part.top), 0x5A);
        (step % 2 ? plain : fast).Scale(part, again.data(), partStride);
        for (int y = part.top; y < part.bottom; ++y) {
            const std::size_t width = static_cast<std::size_t>(part.right - part.left) * pixelBytes;
            const std::uint8_t* row = again.data() + static_cast<std::size_t>(y - part.top) * partStride;
            ASSERT_EQ(std::memcmp(row, expected.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(part.left) * pixelBytes, width), 0)
                << "step " << step << ": row " << y << " of a part scaled again";
            ASSERT_EQ(row[width], 0x5A) << "step " << step << ": nothing written past the part";
        }
        ASSERT_TRUE(plainDest == expected) << "step " << step << ": the plain code wrote the frame as the rule gives it";
        ASSERT_TRUE(fastDest == expected) << "step " << step << ": the fast code wrote the frame as the rule gives it";
        ASSERT_TRUE(screen == expected) << "step " << step << ": the rectangles returned hold every change";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainAndFast,
    ::testing::Values(ScaleCase{"Screen1080p", 640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888},
                      ScaleCase{"Screen480p16Bit", 640, 480, 640, 480, WindowScaler::Format::Rgb565},
                      ScaleCase{"Magnified16Bit", 640, 480, 1024, 768, WindowScaler::Format::Rgb565},
                      ScaleCase{"OddMagnification", 640, 480, 1283, 962, WindowScaler::Format::Xrgb8888},
                      ScaleCase{"OneToOne32Bit", 640, 480, 640, 480, WindowScaler::Format::Xrgb8888},
                      ScaleCase{"Reduced", 640, 480, 213, 160, WindowScaler::Format::Xrgb8888},
                      ScaleCase{"WiderButLower", 640, 480, 900, 301, WindowScaler::Format::Xrgb8888},
                      ScaleCase{"OddSource", 37, 29, 101, 77, WindowScaler::Format::Xrgb8888},
                      ScaleCase{"EightColumns", 8, 5, 43, 11, WindowScaler::Format::Xrgb8888},
                      ScaleCase{"NarrowerThanAGroup", 5, 3, 17, 11, WindowScaler::Format::Xrgb8888}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
