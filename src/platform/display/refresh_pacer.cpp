/*
 * Start fixes an origin and a period, and WaitForRefresh works out each deadline from those and
 * the current time, so a late frame shifts no later boundary.
 */
#include "platform/display/refresh_pacer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/display/stop_signals.h"

namespace fendra {

namespace {

timespec MonotonicTimespec(RefreshPacer::Clock::time_point at)
{
    const auto sinceStart = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
    return timespec{static_cast<time_t>(sinceStart / 1000000000), static_cast<long>(sinceStart % 1000000000)};
}

} // namespace

void RefreshPacer::Start(double hertz)
{
    // Zero, negative and NaN rates fail the comparison and become 60; the clamp keeps the period
    // between 2 and 50 ms, so WaitForRefresh never divides by zero.
    const double perSecond = std::clamp(hertz > 0 ? hertz : 60.0, 20.0, 500.0);
    period_ = std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / perSecond));
    origin_ = Clock::now();
}

void RefreshPacer::WaitForRefresh() const
{
    // Whole periods elapsed, plus one: with a 10 ms period and 34 ms gone, 3 + 1 gives the
    // boundary at 40 ms.
    const Clock::time_point next = origin_ + ((Clock::now() - origin_) / period_ + 1) * period_;
    const timespec until = MonotonicTimespec(next);
    // The deadline is absolute, so sleeping again after another signal does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        if (StopSignalled())
            break;
    }
}

} // namespace fendra
