// Selecting choices with the mouse, the count's arrows, and closing without storing.

#include <algorithm>

#include "dialog_fixture.h"
#include "platform/toolkit/controls.h"

namespace fendra::testing {
namespace {

// A marker counts as selected when its picture equals Img_Opt_On's, so the tests check what the
// dialog displays. Row 0 reads Img_Obj, any other row Img_Back; k is not checked against the row's
// length.
bool Selected(Fendra_P& d, int row, int k)
{
    return (row == 0 ? d.Img_Obj[k] : d.Img_Back[k])->Picture() == d.Img_Opt_On->Picture();
}

bool AnyWrite(const FakeSystem& system)
{
    // rfind with position 0 can match only at the very start, so this is a prefix test and the
    // recorded arguments do not matter.
    return std::any_of(system.calls.begin(), system.calls.end(),
                       [](const std::string& call) { return call.rfind("WritePrivateProfileStringA", 0) == 0; });
}

// Row 0 is the object row, with k from 0 to 2; row 1 is the background row, with k from 0 to 3.
struct PressCase {
    const char* name;
    int row, k;
    int button;
    bool onLabel;
};

class PressChoice : public DialogTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressChoice, SelectsItInMemoryOnly)
{
    const auto& c = GetParam();
    Fendra_P& d = Loaded();
    Control* target = c.row == 0 ? (c.onLabel ? static_cast<Control*>(d.lbl_Obj[c.k]) : d.Img_Obj[c.k])
                                 : (c.onLabel ? static_cast<Control*>(d.lbl_Back[c.k]) : d.Img_Back[c.k]);
    probe::PressMouse(*target, c.button, 3, 3);
    const int count = c.row == 0 ? 3 : 4;
    // The whole row is walked, so a marker left on beside the new one fails as well as a new one
    // that stays off.
    for (int k = 0; k < count; ++k)
        EXPECT_EQ(Selected(d, c.row, k), k == c.k) << "row " << c.row << " marker " << k;
    EXPECT_EQ(c.row == 0 ? host.ctx.Settings.Obj : host.ctx.Settings.Back, c.k) << "the row's setting";
    // 1 - c.row turns 0 into 1 and 1 into 0. The check relies on both rows starting at choice 1.
    EXPECT_TRUE(Selected(d, 1 - c.row, 1)) << "the other row keeps its selection";
    EXPECT_FALSE(AnyWrite(host.system)) << "nothing is written";
}

// The right and middle buttons must select just as the left one does. AlreadySelected presses
// object 1, the starting choice, which has to stay on and not toggle off.
INSTANTIATE_TEST_SUITE_P(Cases, PressChoice,
                         ::testing::Values(PressCase{"ObjectLabelRightButton", 0, 2, vbRightButton, true},
                                           PressCase{"ObjectMarkerLeftButton", 0, 2, vbLeftButton, false},
                                           PressCase{"BackgroundMarkerMiddle", 1, 3, vbMiddleButton, false},
                                           PressCase{"BackgroundLabelLeft", 1, 2, vbLeftButton, true},
                                           PressCase{"AlreadySelected", 0, 1, vbLeftButton, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, DisabledChoiceZeroCannotBeSelected)
{
    Fendra_P& d = Loaded();
    probe::Show(d);
    probe::PressMouse(*d.lbl_Obj[0], vbLeftButton, 3, 3);
    probe::PressMouse(*d.Img_Back[0], vbLeftButton, 3, 3);
    EXPECT_EQ(host.ctx.Settings.Obj, 1) << "a disabled label takes no mouse input";
    EXPECT_EQ(host.ctx.Settings.Back, 1) << "a disabled marker takes no mouse input";
    EXPECT_TRUE(Selected(d, 0, 1) && Selected(d, 1, 1)) << "the markers stay";
}

TEST_F(DialogTest, UpperArrowStopsAtThirtyAndLowerAtFive)
{
    Fendra_P& d = Loaded();
    probe::Show(d);
    ScrollBar& bar = *d.VS_Max;
    const POINT up = probe::ArrowCentre(bar, true);
    const POINT down = probe::ArrowCentre(bar, false);
    ASSERT_LT(up.y, down.y) << "the upper arrow lies above the lower";
    for (int i = 1; i <= 25; ++i) {
        probe::ClickAt(bar, up.x, up.y);
        // The count starts at 10, so press 1 gives 11 and press 20 gives 30; presses 21 to 25 push
        // against the limit, where min(30, 35) is still 30.
        const int expected = std::min(30, 10 + i);
        ASSERT_EQ(bar.Value(), expected) << "after " << i << " presses of the upper arrow";
        ASSERT_EQ(d.lbl_Max->Caption(), std::to_string(expected) + "件") << "the label follows every step";
    }
    // From 30 down to 5 takes 25 presses, so the last five test the stop.
    for (int i = 1; i <= 30; ++i)
        probe::ClickAt(bar, down.x, down.y);
    EXPECT_EQ(bar.Value(), 5) << "the lower arrow stops at 5";
    EXPECT_EQ(d.lbl_Max->Caption(), "5件") << "the label shows 5";
    EXPECT_EQ(host.ctx.Settings.Max, 10) << "the count in Settings is not touched";
}

struct CloseCase {
    const char* name;
    bool cancelButton;
};

class CloseWithoutStoring : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWithoutStoring, KeepsTheSelectionInMemoryAndZoomsBack)
{
    // Both answers must be set before Loaded(), because the pointer position at loading, (300,
    // 200), is what the closing zoom has to return to.
    host.system.AnswerCursorPos(POINT{300, 200});
    host.system.AnswerWindowRect(RECT{58, 15, 581, 465});
    Fendra_P& d = Loaded();
    probe::Show(d);
    // Choice 2 differs from the starting 1, so the last check can tell a kept selection from one
    // put back on closing.
    probe::PressMouse(*d.lbl_Obj[2], vbLeftButton, 2, 2);
    // The pointer has moved since loading: the zoom still goes back to where it began.
    host.system.AnswerCursorPos(POINT{5, 5});
    host.system.calls.clear();
    // The handle as it was while the window was open.
    const std::string hwnd = std::to_string(d.hWnd());
    if (GetParam().cancelButton)
        probe::Click(*d.Cmd_Can);
    else
        probe::PressCloseBox(d);
    EXPECT_FALSE(probe::StateOf(d).visible) << "the dialog has closed";
    // Comparing the whole list fixes the order of the calls and rules out an extra one. The target
    // rectangle has equal corners, so the zoom shrinks to a point.
    EXPECT_EQ(host.system.calls, (std::vector<std::string>{"GetWindowRect(" + hwnd + ")",
                                                           "DrawAnimatedRects(" + hwnd +
                                                               ", 3, (58, 15, 581, 465), (300, 200, 300, 200))"}))
        << "closing plays the closing zoom and writes nothing";
    EXPECT_EQ(host.ctx.Settings.Obj, 2) << "the selection stays in memory";
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseWithoutStoring,
                         ::testing::Values(CloseCase{"CancelButton", true}, CloseCase{"CloseBox", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog closes only by "ｷｬﾝｾﾙ", "設定" or its close box: the Escape key leaves it open, plays no
// zoom and stores nothing.
TEST_F(DialogTest, EscapeLeavesTheDialogOpen)
{
    Fendra_P& d = Loaded();
    probe::Show(d);
    host.system.calls.clear();
    // Escape is tried with no control named, then again with Cmd_Set.
    probe::PressEscape(nullptr, d);
    probe::PressEscape(d.Cmd_Set, d);
    EXPECT_TRUE(probe::StateOf(d).visible) << "the dialog is still open after Escape";
    EXPECT_TRUE(host.system.calls.empty()) << "no closing zoom and nothing written";
}

} // namespace
} // namespace fendra::testing
