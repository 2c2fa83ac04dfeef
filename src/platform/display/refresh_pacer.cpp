#include "platform/display/refresh_pacer.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/display/stop_signals.h"

namespace fendra {

namespace {

std::int64_t MonotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

void RefreshPacer::Start(double hertz)
{
    period_ = static_cast<std::int64_t>(1e9 / std::clamp(hertz > 0 ? hertz : 60.0, 20.0, 500.0));
    origin_ = MonotonicNs();
}

void RefreshPacer::WaitForRefresh() const
{
    const std::int64_t period = period_ > 0 ? period_ : 1000000000 / 60;
    const std::int64_t now = MonotonicNs();
    const std::int64_t next = origin_ + ((now - origin_) / period + 1) * period;
    timespec until {static_cast<time_t>(next / 1000000000), static_cast<long>(next % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        if (StopSignalled())
            break;
    }
}

} // namespace fendra
