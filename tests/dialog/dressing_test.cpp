// The window dressing: panel tiling, edges, the zoom point and the link.

#include <utility>

#include "dialog/dressing.h"
#include "dialog_fixture.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"

namespace fendra::testing {
namespace {

// One box size with the copies expected for it; lastX and lastY are where the final copy starts,
// not where it ends.
struct TileCase {
    const char* name;
    int width, height;
    bool sunken;
    int copies;
    int lastX, lastY;
};

class Tiling : public ::testing::TestWithParam<TileCase> {};

TEST_P(Tiling, MakesACopyAtEveryPositionTested)
{
    const auto& c = GetParam();
    PictureBox strip(nullptr);
    strip.SetAutoSize(true);
    strip.SetPicture(Painted(563, 21, [](int, int) { return 0xC8BEB4u; }));
    PictureBox box(nullptr);
    box.Place(0, 0, c.width, c.height);
    if (c.sunken)
        box.SetBorder(BoxBorder::Sunken3D);
    std::vector<std::pair<int, int>> copies;
    // The callback takes the place of the plain copy: it notes where each copy starts and then
    // passes it on to BitBlt, so that the pixel check below sees a box that was really painted.
    TileTexture(box, strip, [&](Hdc to, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Hdc from,
                                std::int32_t sx, std::int32_t sy, std::uint32_t rop) {
        EXPECT_EQ((Size{w, h}), (Size{563, 21})) << "the whole strip is copied";
        copies.emplace_back(x, y);
        return BitBlt(to, x, y, w, h, from, sx, sy, rop);
    });
    EXPECT_EQ(static_cast<int>(copies.size()), c.copies) << "copies for a " << c.width << " x " << c.height << " box";
    // Stops here without copies, since back() on an empty vector is undefined.
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies.back(), std::make_pair(c.lastX, c.lastY)) << "the last copy";
    const Image image = box.Image();
    // The strip has one colour throughout, so a pixel of another colour is a gap; ASSERT ends the
    // test at the first one instead of reporting thousands.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            ASSERT_EQ(Pixel(image, x, y), 0xC8BEB4u) << "the client area is covered at (" << x << ", " << y << ")";
}

// Each axis takes size / strip + 2 copies in whole numbers, so the last one starts beyond the box.
// OuterPanel: 517 / 563 + 2 = 2 columns and 425 / 21 + 2 = 22 rows make 44, the last row at 21 *
// 21 = 441. StripSize is the boundary: a copy starting exactly at 563 or 21 is made and one more
// follows, hence 3 x 3 = 9.
INSTANTIATE_TEST_SUITE_P(Cases, Tiling,
                         ::testing::Values(TileCase{"OuterPanel", 517, 425, true, 44, 563, 441},
                                           TileCase{"InnerPanel", 489, 333, true, 34, 563, 336},
                                           TileCase{"StripSize", 563, 21, false, 9, 1126, 42},
                                           TileCase{"Tiny", 10, 10, false, 4, 563, 21}),
                         [](const auto& info) { return std::string(info.param.name); });

// The edge is two rings, each one pixel wide. In a box of 85 x 64 the last column is 84 and the
// last row 63; the dark sides own the top-right and bottom-left corners, so the light top ends at
// column 83.
TEST(DrawFrameEdge, RaisedEdgeOnTheWholePreview)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 85, 64);
    box.SetBackColor(0x102030);
    DrawFrameEdge(box, EDGE_RAISED);
    const Image image = box.Image();
    EXPECT_EQ(Pixel(image, 0, 0), kColor3DLight) << "outer top-left";
    EXPECT_EQ(Pixel(image, 83, 0), kColor3DLight) << "outer top runs to the last but one column";
    EXPECT_EQ(Pixel(image, 84, 0), kColor3DDarkShadow) << "outer right reaches the top";
    EXPECT_EQ(Pixel(image, 0, 63), kColor3DDarkShadow) << "outer bottom reaches the left";
    EXPECT_EQ(Pixel(image, 84, 63), kColor3DDarkShadow) << "outer bottom-right";
    EXPECT_EQ(Pixel(image, 1, 1), kColor3DHighlight) << "inner top-left";
    EXPECT_EQ(Pixel(image, 83, 62), kColor3DShadow) << "inner bottom-right";
    EXPECT_EQ(Pixel(image, 2, 2), 0x102030u) << "inside the edge the box is untouched";
    EXPECT_EQ(Pixel(probe::Drawn(box, 0xFFFFFF), 84, 63), kColor3DDarkShadow) << "the edge stays when the box repaints";
}

// The test sets no pointer position, so the zoom starts from the values a new context holds. The
// point is passed as a rectangle without area, and closing swaps the two rectangles of opening.
TEST(Zoom, FailedPointerZoomsFromTheTopLeftCorner)
{
    FakeHost host;
    host.system.AnswerWindowRect(RECT{10, 20, 533, 470});
    ZoomOpen(host.ctx, 77);
    ZoomClose(host.ctx, 77);
    EXPECT_EQ(host.system.calls,
              (std::vector<std::string>{"GetWindowRect(77)", "DrawAnimatedRects(77, 3, (0, 0, 0, 0), (10, 20, 533, 470))",
                                        "GetWindowRect(77)", "DrawAnimatedRects(77, 3, (10, 20, 533, 470), (0, 0, 0, 0))"}))
        << "both zooms use the corner (0, 0)";
}

// A 16-bit -5 widened without its sign would arrive as 65531.
TEST(Zoom, NegativePointIsWidenedWithItsSign)
{
    FakeHost host;
    host.ctx.CursorX = -5;
    host.ctx.CursorY = -7;
    host.system.AnswerWindowRect(RECT{1, 2, 3, 4});
    ZoomOpen(host.ctx, 9);
    EXPECT_EQ(host.system.calls.back(), "DrawAnimatedRects(9, 3, (-5, -7, -5, -7), (1, 2, 3, 4))")
        << "a point left of and above the screen stays negative";
}

struct LinkCase {
    const char* name;
    int button;
};

// The parameter comes through WithParamInterface because DialogTest is already a test fixture;
// TestWithParam would bring in a second Test base.
class LinkRelease : public DialogTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkRelease, OpensTheAddressUnderTheWaitPointer)
{
    Fendra_P& d = Loaded();
    probe::Show(d);
    // Loading and showing the dialog may leave calls in the logs; the exact comparisons below must
    // see only those of the release.
    host.system.calls.clear();
    host.toolkit.calls.clear();
    probe::ReleaseMouse(*d.lbl_URL, GetParam().button, 2, 2);
    EXPECT_EQ(host.system.calls, (std::vector<std::string>{"ShellExecuteA(" + std::to_string(d.hWnd()) +
                                                           ", open, https://example.org/fendra, \"\", \"\", 1)"}))
        << "the label's address opened with the shell";
    // The toolkit and the system keep separate logs, so this proves the order of the two pointer
    // changes, but not that the shell call falls between them.
    EXPECT_EQ(host.toolkit.calls, (std::vector<std::string>{"SetScreenPointer(Wait)", "SetScreenPointer(Default)"}))
        << "the wait pointer while the shell works";
    EXPECT_EQ(d.lbl_URL->Caption(), Fendra_P::kHomePage) << "the label shows the address it opens";
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkRelease,
                         ::testing::Values(LinkCase{"Left", vbLeftButton}, LinkCase{"Right", vbRightButton}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::testing
