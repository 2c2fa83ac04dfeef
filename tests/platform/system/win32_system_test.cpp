// The saver's system calls on Windows, the twins of the Linux ones' tests: the version query, the
// clocks, the pointer counter, the window look-up and the password functions, all the system's own.

#include "platform/system/win32_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fendra {
namespace {

TEST(Win32VersionQuery, ReportsTheSystemsNTFamily)
{
    Win32System system;
    OSVERSIONINFO info{};
    // The size goes in before the call because the query checks it: 148 is accepted here, while
    // the 20 further down is refused.
    info.dwOSVersionInfoSize = 148;
    EXPECT_EQ(system.GetVersionExA(info), 1) << "the query succeeds with the record's size";
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT) << "every Windows that runs the program is of the NT family";
    EXPECT_GE(info.dwMajorVersion, 6u) << "Windows 7 or later";
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u) << "the size stays";

    OSVERSIONINFO wrong{};
    wrong.dwOSVersionInfoSize = 20;
    EXPECT_EQ(system.GetVersionExA(wrong), 0) << "a record of the wrong size is refused";
    // The record started as zeros and VER_PLATFORM_WIN32_NT is 2, so a 0 here shows that the
    // refused call wrote no platform.
    EXPECT_EQ(wrong.dwPlatformId, 0u) << "and left alone";
}

TEST(Win32Clock, CounterRunsAtItsFrequencyAndOnlyForwards)
{
    Win32System system;
    std::int64_t frequency = 0;
    ASSERT_TRUE(system.QueryPerformanceFrequency(frequency));
    EXPECT_GE(frequency, 1000000) << "counts per second: at least a microsecond's resolution";
    std::int64_t before = 0;
    std::int64_t after = 0;
    // Ticks are read before the first counter reading and after the last, so their span encloses
    // the counter's.
    const std::uint32_t ticksBefore = system.GetTickCount();
    ASSERT_TRUE(system.QueryPerformanceCounter(before));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(system.QueryPerformanceCounter(after));
    // Unsigned subtraction gives the right span even if the 32-bit count wraps to 0 in between.
    // With steps of 16 ms, a sleep of 20 ms may show as little as 20 - 16 = 4.
    const std::uint32_t ticks = system.GetTickCount() - ticksBefore;
    EXPECT_GE(after - before, frequency / 50) << "20 ms of sleep are at least a fiftieth of the frequency";
    EXPECT_LT(after - before, 2 * frequency) << "and far less than 2 s";
    // The tick count moves in the system's steps of up to 16 ms.
    EXPECT_GE(ticks, 4u) << "the tick count moved with the sleep";
    EXPECT_LT(ticks, 2000u) << "by milliseconds";
}

TEST(Win32Pointer, ShowCursorKeepsTheSystemsCounter)
{
    Win32System system;
    // The call returns the counter after the change, so taking 1 off gives the value before it.
    // From 0 the four calls give 1, 0, -1 and 0, which leaves the counter as it was found.
    const std::int32_t start = system.ShowCursor(true) - 1;
    EXPECT_EQ(system.ShowCursor(false), start) << "hiding counts down";
    EXPECT_EQ(system.ShowCursor(false), start - 1) << "hiding again counts down again";
    EXPECT_EQ(system.ShowCursor(true), start) << "showing counts up";
}

TEST(Win32FindWindow, FindsNoWindowOfAnotherTitle)
{
    Win32System system;
    // A null class name matches every class, so the title alone decides; the next call turns this
    // round.
    EXPECT_EQ(system.FindWindowA(nullptr, "Fendra_Main no such window"), 0) << "no window has that title";
    EXPECT_EQ(system.FindWindowA("Fendra no such class", nullptr), 0) << "no window is of that class";
}

TEST(Win32Passwords, TheSystemsScreenSaverOwnsThem)
{
    Win32System system;
    EXPECT_EQ(system.PwdChangePasswordA("SCRSAVE", 0, 0, 0), 0) << "no password of ours to change";
    EXPECT_NE(system.VerifyScreenSavePwd(0), 0) << "should anything ask, the saver may end";
}

} // namespace
} // namespace fendra
