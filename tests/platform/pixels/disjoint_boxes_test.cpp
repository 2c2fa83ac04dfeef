/*
 * Checks that DisjointBoxes turns a list of boxes into one that covers the same pixels with no
 * overlap. The table of cases compares the exact boxes and their order. The random test paints the
 * lists before and after onto a small grid and compares them pixel by pixel, then runs each list
 * again with a distant box added.
 */
#include "platform/pixels/disjoint_boxes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace fendra::dx_detail {
namespace {

// How many of `boxes` cover each pixel of a 64 x 64 grid.
std::vector<int> Coverage(const std::vector<RECT>& boxes)
{
    std::vector<int> count(64 * 64, 0);
    // Boxes are clipped to the grid, so whatever lies outside it goes uncounted. A box whose right
    // or bottom does not exceed its left or top adds nothing.
    for (const RECT& b : boxes)
        for (int y = std::max(b.top, 0); y < std::min(b.bottom, 64); ++y)
            for (int x = std::max(b.left, 0); x < std::min(b.right, 64); ++x)
                ++count[static_cast<std::size_t>(y * 64 + x)];
    return count;
}

struct BoxCase {
    const char* name;
    std::vector<RECT> boxes;
    std::vector<RECT> expected;
};

class DisjointBoxesOf : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DisjointBoxesOf, CoversTheSamePixelsOnce)
{
    DisjointBoxes disjoint;
    EXPECT_EQ(disjoint.Of(GetParam().boxes), GetParam().expected);
}

// The lists are compared in order, so a change in how boxes are cut or sorted fails here even if
// the pixels stay the same. In Crossing, the upright bar is cut at rows 2 and 4, where the wide
// bar runs.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisjointBoxesOf,
    ::testing::Values(BoxCase{"None", {}, {}}, BoxCase{"EmptyOnesCountForNothing", {{5, 5, 5, 9}, {1, 3, 4, 3}}, {}},
                      BoxCase{"One", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}},
                      BoxCase{"TheSameTwice", {{1, 2, 3, 4}, {1, 2, 3, 4}}, {{1, 2, 3, 4}}},
                      BoxCase{"OneInsideAnother", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
                      // A sprite's band boxes, each row band over the next, grow into one box.
                      BoxCase{"BandsOfOneWidth", {{3, 0, 9, 16}, {3, 16, 9, 32}, {3, 32, 9, 48}}, {{3, 0, 9, 48}}},
                      BoxCase{"SideBySideJoin", {{0, 0, 4, 2}, {4, 0, 8, 2}}, {{0, 0, 8, 2}}},
                      BoxCase{"Apart", {{0, 0, 2, 2}, {5, 0, 7, 2}}, {{0, 0, 2, 2}, {5, 0, 7, 2}}},
                      BoxCase{"Crossing",
                              {{0, 2, 10, 4}, {4, 0, 6, 6}},
                              {{4, 0, 6, 2}, {0, 2, 10, 4}, {4, 4, 6, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisjointBoxes, RandomListsKeepTheirPixelsWithoutOverlap)
{
    // The seed is fixed, so a round named in a failure can be run again.
    std::mt19937 rng(20261220);
    const auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One object serves all rounds, so anything left over from an earlier list would show.
    DisjointBoxes disjoint;
    for (int round = 0; round < 500; ++round) {
        std::vector<RECT> boxes(static_cast<std::size_t>(Int(0, 12)));
        for (RECT& b : boxes) {
            b.left = Int(-4, 60);
            b.top = Int(-4, 60);
            // A width or height from -2 to 20 mixes empty and inverted boxes with real ones.
            b.right = b.left + Int(-2, 20);
            b.bottom = b.top + Int(-2, 20);
        }
        const std::vector<int> before = Coverage(boxes);
        // Held by reference, so it is copied into expected before Of runs again on the same
        // object.
        const std::vector<RECT>& after = disjoint.Of(boxes);
        const std::vector<int> once = Coverage(after);
        for (std::size_t p = 0; p < before.size(); ++p)
            ASSERT_EQ(once[p], before[p] > 0 ? 1 : 0) << "round " << round << ", pixel " << p % 64 << ", " << p / 64;
        // A box a million rows further down takes the lists from being counted row by row to being
        // sorted: the same boxes come out, and the far one after them.
        std::vector<RECT> expected = after;
        // The random boxes end at row 80 at the latest (60 + 20), so this one can neither touch
        // nor join them.
        const RECT far{3, 1 << 20, 9, (1 << 20) + 5};
        expected.push_back(far);
        boxes.push_back(far);
        ASSERT_EQ(disjoint.Of(boxes), expected) << "round " << round;
    }
}

} // namespace
} // namespace fendra::dx_detail
