#pragma once
// The saver's pace: the flip waits for the screen's next refresh, which is the next boundary of the
// screen's refresh period counted from when the picture was laid out. A precise sleep until then keeps
// the frame loop from spinning, and a frame that took longer waits for the boundary after.

#include <chrono>

namespace fendra {

class RefreshPacer {
public:
    // The pacer times refreshes by one clock, the steady one; it is the system's monotonic clock, which
    // the sleep until the next refresh waits on.
    using Clock = std::chrono::steady_clock;

    // Counts refreshes of `hertz` (kept between 20 and 500; 60 when unknown) from now on.
    void Start(double hertz);
    // Sleeps until the next refresh; a stop signal cuts the sleep short.
    void WaitForRefresh() const;

private:
    Clock::time_point origin_ = Clock::now();
    Clock::duration period_ = std::chrono::nanoseconds(1000000000 / 60);
};

} // namespace fendra
