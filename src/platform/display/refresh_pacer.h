#pragma once
// The saver's pace: the flip waits for the screen's next refresh, which is the next boundary of the
// screen's refresh period counted from when the picture was laid out. A precise sleep until then keeps
// the frame loop from spinning, and a frame that took longer waits for the boundary after.

#include <cstdint>

namespace fendra {

class RefreshPacer {
public:
    // Counts refreshes of `hertz` (kept between 20 and 500; 60 when unknown) from now on.
    void Start(double hertz);
    // Sleeps until the next refresh; a stop signal cuts the sleep short.
    void WaitForRefresh() const;

private:
    std::int64_t origin_ = 0;
    std::int64_t period_ = 0;
};

} // namespace fendra
