#include "platform/display/win32_refresh_timer.h"

#include <dwmapi.h>

#include <algorithm>

namespace fendra {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// The main screen's refresh rate, kept between 20 and 500 Hz; 60 when the system does not say.
int RefreshHertz()
{
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) || mode.dmDisplayFrequency <= 1)
        return 60;
    return std::clamp(static_cast<int>(mode.dmDisplayFrequency), 20, 500);
}

bool Composited()
{
    BOOL enabled = FALSE;
    return SUCCEEDED(::DwmIsCompositionEnabled(&enabled)) && enabled;
}

} // namespace

RefreshTimer::RefreshTimer()
{
    // The high-resolution timer (Windows 10 and later) wakes within a fraction of a millisecond; the
    // ordinary one is all an older system has.
    timer_ = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer_)
        timer_ = ::CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

RefreshTimer::~RefreshTimer()
{
    if (timer_)
        ::CloseHandle(timer_);
}

void RefreshTimer::Start()
{
    origin_ = Clock::now();
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1000000000LL / RefreshHertz()));
}

void RefreshTimer::Wait() const
{
    if (Composited() && SUCCEEDED(::DwmFlush()))
        return;
    const Clock::time_point now = Clock::now();
    const auto periods = (now - origin_) / period_ + 1;
    const Clock::time_point next = origin_ + periods * period_;
    // The timer counts in units of 100 ns; a negative due time is relative to now.
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count();
    LARGE_INTEGER due{};
    due.QuadPart = -std::max<long long>(1, wait / 100);
    if (timer_ && ::SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
        ::WaitForSingleObject(timer_, INFINITE);
        return;
    }
    ::Sleep(static_cast<DWORD>(wait / 1000000));
}

} // namespace fendra
