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
    PixelRect expected;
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
                                           FitCase{"Wide1080p", 1920, 1080, {240, 0, 1440, 1080}},
                                           FitCase{"Tall", 1024, 1280, {0, 256, 1024, 768}},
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
    for (const PixelRect& r : changed)
        area += static_cast<long long>(r.width) * r.height;
    EXPECT_LT(area, 1440LL * 1080 / 10) << "a small change writes a small part of the screen";

    std::vector<std::uint32_t> whole(1440 * 1080, 0);
    WindowScaler fresh;
    fresh.Configure(640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888, whole.data(), 1440 * 4);
    fresh.Update(frame.data(), 640);
    EXPECT_EQ(dest, whole) << "the partial updates give the same picture as a whole conversion";
}

} // namespace
} // namespace fendra
