// The scroll bar's range as the program sets it, the same on every back end: a value outside it is
// refused and changes nothing.

#include "platform/toolkit/controls.h"

#include <gtest/gtest.h>

#include "platform/base/error.h"

namespace fendra::testing {
namespace {

TEST(ScrollBar, RefusesAValueOutsideTheRangeAndKeepsItsOwn)
{
    ScrollBar bar(ScrollOrientation::Vertical, nullptr);
    bar.SetMin(30);
    bar.SetMax(5);
    bar.SetValue(20);
    int changes = 0;
    bar.Change = [&] { ++changes; };
    EXPECT_THROW(bar.SetValue(31), HostError) << "31 lies above 30";
    EXPECT_THROW(bar.SetValue(4), HostError) << "4 lies below 5";
    EXPECT_EQ(bar.Value(), 20) << "a refused value leaves the value";
    EXPECT_EQ(changes, 0) << "nothing changed, nothing reported";
    bar.SetValue(5);
    bar.SetValue(30);
    EXPECT_EQ(bar.Value(), 30) << "both ends are inside the range";
    EXPECT_EQ(changes, 2) << "a value set by the program is reported too";
}

} // namespace
} // namespace fendra::testing
