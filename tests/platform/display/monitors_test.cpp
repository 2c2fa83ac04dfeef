// The desktop's monitors from RandR's and Xinerama's accounts: the one that finds more, and a mirrored
// monitor only once.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/display/monitors.h"

namespace fendra {

// A failing case names the rectangles.
void PrintTo(const RECT& r, std::ostream* os) { *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}"; }

namespace {

// The two lists as each source reports them, repeats and empty rectangles included, and the list
// that should come out.
struct MonitorsCase {
    const char* name;
    std::vector<RECT> randr;
    std::vector<RECT> xinerama;
    std::vector<RECT> expected;
};

void PrintTo(const MonitorsCase& c, std::ostream* os) { *os << c.name; }

class Monitors : public ::testing::TestWithParam<MonitorsCase> {};

TEST_P(Monitors, AreTheAccountThatFindsMoreEachOnce)
{
    const MonitorsCase& c = GetParam();
    // Compares the lists element by element, so the order counts too: in BothAgree the sources
    // differ only in order, and RandR's is the one expected.
    EXPECT_EQ(DesktopMonitors(c.randr, c.xinerama), c.expected) << "the monitors the saver covers";
}

// kLeft and kRight meet at x = 640 without overlapping, since a rectangle's right edge is
// exclusive, so both are kept. kSmallInBig lies wholly inside kBig, which makes it a mirror to be
// dropped, whichever of the two comes first.
constexpr RECT kLeft{0, 0, 640, 480};
constexpr RECT kRight{640, 0, 1280, 480};
constexpr RECT kBig{0, 0, 1920, 1080};
constexpr RECT kSmallInBig{0, 0, 1280, 720};

// The empty rectangle has left and right both at 640, so its width is 0. In the last case Xinerama
// lists three entries but only two different monitors, no more than RandR, and the repeat must not
// reach the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, Monitors,
    ::testing::Values(MonitorsCase{"RandRTellsOfTheFirstHeadOnly", {kLeft}, {kLeft, kRight}, {kLeft, kRight}},
                      MonitorsCase{"BothAgree", {kRight, kLeft}, {kLeft, kRight}, {kRight, kLeft}},
                      MonitorsCase{"NoXinerama", {kLeft, kRight}, {}, {kLeft, kRight}},
                      MonitorsCase{"RandRFindsMore", {kLeft, kRight, {1280, 0, 1920, 480}}, {kLeft, kRight},
                                   {kLeft, kRight, {1280, 0, 1920, 480}}},
                      MonitorsCase{"OneMonitor", {kBig}, {kBig}, {kBig}},
                      MonitorsCase{"MirroredAlike", {kLeft, kLeft}, {}, {kLeft}},
                      MonitorsCase{"MirroredSmallerAfter", {kBig, kSmallInBig}, {}, {kBig}},
                      MonitorsCase{"MirroredSmallerFirst", {kSmallInBig, kBig}, {}, {kBig}},
                      MonitorsCase{"EmptyOnesLeftOut", {kLeft, {640, 0, 640, 480}}, {}, {kLeft}},
                      MonitorsCase{"XineramaMirrorsCountOnce", {kLeft, kRight}, {kLeft, kLeft, kRight}, {kLeft, kRight}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
