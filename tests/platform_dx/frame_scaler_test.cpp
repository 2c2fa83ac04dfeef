// Showing the 640 x 480 picture on a window of another size.

#include "platform/dx/frame_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dx/dx_detail.h"

namespace fendra {
namespace {

std::uint32_t Rgb32(std::uint16_t p)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(dx_detail::Red8(p)) << 16) |
           (static_cast<std::uint32_t>(dx_detail::Green8(p)) << 8) | static_cast<std::uint32_t>(dx_detail::Blue8(p));
}

TEST(FrameScaler, SameSizeIsAnExactCopyOfEveryColour)
{
    // 256 x 256 holds every RGB565 value once.
    std::vector<std::uint16_t> src(256 * 256);
    // The counter must be wider than 16 bits, as a 16-bit one would wrap before reaching 65536.
    // The destination's starting value has alpha 0x12, so a pixel left unwritten cannot match an
    // expected one, whose alpha is 0xFF.
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint16_t>(i);
    std::vector<std::uint32_t> dest(256 * 256, 0x12345678);
    FrameScaler scaler;
    scaler.Scale(src.data(), 256, 256, 256, dest.data(), 256, 256, 256);
    for (std::size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(dest[i], Rgb32(src[i])) << "colour " << i << " widened to 8 bits a channel";
    EXPECT_EQ(Rgb32(0xF800), 0xFFFF0000u) << "full red stays full";
}

TEST(FrameScaler, FullHdKeepsTheAspectWithBlackBars)
{
    std::vector<std::uint16_t> src(640 * 480);
    // Setting the lowest bit keeps every source pixel different from 0, so no part of the picture
    // can pass for a black bar.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            src[y * 640 + x] = static_cast<std::uint16_t>((x * 7 + y * 13) | 1);
    std::vector<std::uint32_t> dest(1920 * 1080, 0);
    FrameScaler scaler;
    // Height sets the scale: 1080 / 480 = 2.25, so the width is 640 * 2.25 = 1440 and each bar is
    // (1920 - 1440) / 2 = 240 wide. The picture fills columns 240 to 1679.
    scaler.Scale(src.data(), 640, 480, 640, dest.data(), 1920, 1080, 1920);
    EXPECT_EQ(scaler.Left(), 240) << "the 1440 x 1080 picture is centred";
    EXPECT_EQ(scaler.Width(), 1440) << "4:3 kept";
    EXPECT_EQ(dest[500 * 1920 + 239], 0xFF000000u) << "left bar";
    EXPECT_EQ(dest[500 * 1920 + 1680], 0xFF000000u) << "right bar";
    EXPECT_EQ(dest[240], Rgb32(src[0])) << "top-left pixel";
    // x 242 samples column floor(5 x 640 / 2880) = 1; y 4 samples row floor(9 x 480 / 2160) = 2.
    EXPECT_EQ(dest[4 * 1920 + 242], Rgb32(src[2 * 640 + 1])) << "nearest neighbour";
    EXPECT_EQ(dest[1079 * 1920 + 1679], Rgb32(src[479 * 640 + 639])) << "bottom-right pixel";
}

} // namespace
} // namespace fendra
