// The clocks: the high-resolution counter and the millisecond tick count.

#include <ctime>

#include "platform/base/error.h"
#include "platform/system/linux_system.h"

namespace fendra {

namespace {

std::int64_t Nanoseconds(clockid_t clock, const char* call)
{
    timespec now {};
    if (clock_gettime(clock, &now) != 0)
        Fail(call, "the clock cannot be read");
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

// The counter is the monotonic clock in nanoseconds, so it runs at 10^9 counts per second.
bool LinuxSystem::QueryPerformanceFrequency(std::int64_t& frequency)
{
    frequency = 1000000000;
    return true;
}

bool LinuxSystem::QueryPerformanceCounter(std::int64_t& count)
{
    count = Nanoseconds(CLOCK_MONOTONIC, "QueryPerformanceCounter");
    return true;
}

// Milliseconds since the system started, suspended time included, wrapping after about 49.7 days.
std::uint32_t LinuxSystem::GetTickCount()
{
    return static_cast<std::uint32_t>(Nanoseconds(CLOCK_BOOTTIME, "GetTickCount") / 1000000);
}

} // namespace fendra
