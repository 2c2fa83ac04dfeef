#pragma once
// The saver's pace on Windows: the flip waits for the screen's next refresh. With the desktop
// compositor on, DwmFlush returns at the compositor's next frame; without it, a waitable timer sleeps
// until the next boundary of the screen's refresh period counted from the start.

#include "platform/base/win32_api.h"

#include <chrono>

namespace fendra {

class RefreshTimer {
public:
    RefreshTimer();
    ~RefreshTimer();
    RefreshTimer(const RefreshTimer&) = delete;
    RefreshTimer& operator=(const RefreshTimer&) = delete;

    // Counts refreshes of the main screen's rate from now on.
    void Start();
    void Wait() const;

private:
    using Clock = std::chrono::steady_clock;
    HANDLE timer_ = nullptr;
    Clock::time_point origin_ = Clock::now();
    Clock::duration period_ = std::chrono::nanoseconds(1000000000 / 60);
};

} // namespace fendra
