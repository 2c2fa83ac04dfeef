// The saver's system calls on Linux: the clocks, the pointer counter, the screen-saver state and the
// password functions.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/base/error.h"
#include "platform/system/linux_system.h"

namespace fendra {
namespace {

// Each clock test compares the call with a second source of time: the thread's own sleep here, the
// kernel's uptime file below.
TEST(LinuxClock, CounterRunsInNanosecondsAndOnlyForwards)
{
    LinuxSystem system;
    std::int64_t frequency = 0;
    ASSERT_TRUE(system.QueryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 1000000000) << "counts per second";
    std::int64_t before = 0;
    std::int64_t after = 0;
    ASSERT_TRUE(system.QueryPerformanceCounter(before));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(system.QueryPerformanceCounter(after));
    // sleep_for may return late but not early, so the lower bound can be exact, while the upper
    // one leaves a factor of a hundred for a busy machine.
    EXPECT_GE(after - before, 20000000) << "20 ms of sleep are at least 2 x 10^7 counts";
    EXPECT_LT(after - before, 2000000000) << "and far less than 2 s";
}

TEST(LinuxClock, TickCountIsMillisecondsSinceTheSystemStarted)
{
    LinuxSystem system;
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    const std::uint32_t ticks = system.GetTickCount();
    // The product passes through 64 bits because converting a double too large for uint32_t
    // straight to it is undefined. Cutting the 64-bit value then wraps at 2^32 ms, about 49.7
    // days.
    const auto expected = static_cast<std::uint32_t>(static_cast<std::uint64_t>(uptime * 1000.0));
    // Read as signed, the difference stays small across a wrap: ticks of 5 against an expected
    // 4294967290 give 11.
    EXPECT_LT(static_cast<std::int32_t>(ticks - expected), 1000) << "the tick count follows the system's uptime";
    EXPECT_GT(static_cast<std::int32_t>(ticks - expected), -1000) << "the tick count follows the system's uptime";
}

TEST(LinuxPointer, ShowCursorKeepsTheDisplayCounter)
{
    LinuxSystem system;
    // The counter's first value is not assumed: showing adds one and returns the new count, so one
    // less is the count before. From 0 the four calls return 1, 0, -1 and 0, which leaves the
    // counter where it began.
    const std::int32_t start = system.ShowCursor(true) - 1;
    EXPECT_EQ(system.ShowCursor(false), start) << "hiding counts down";
    EXPECT_EQ(system.ShowCursor(false), start - 1) << "hiding again counts down again";
    EXPECT_EQ(system.ShowCursor(true), start) << "showing counts up";
}

TEST(LinuxScreenSaverState, RunningStateHasNothingToTellAndUnknownActionsFail)
{
    LinuxSystem system;
    EXPECT_TRUE(system.SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, nullptr, 0))
        << "the X server keeps no such state; the call succeeds";
    EXPECT_THROW(system.SystemParametersInfoA(4242, 0, nullptr, 0), HostError) << "an action we do not know";
}

TEST(LinuxPasswords, TheDesktopsLockerOwnsThem)
{
    LinuxSystem system;
    EXPECT_EQ(system.PwdChangePasswordA("SCRSAVE", 0, 0, 0), 0) << "no password of ours to change";
    EXPECT_NE(system.VerifyScreenSavePwd(0), 0) << "should anything ask, the saver may end";
}

} // namespace
} // namespace fendra
