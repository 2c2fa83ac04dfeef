// Under a desktop's window manager, which frames the dialog, decides where the focus goes and may
// stack other programs' windows: the dialog still stands where the program put it and takes keys
// without help, and the saver still covers the whole screen, above what was open, and ends on a key.

#include "e2e_harness.h"
#include "platform/system/linux_system.h"

#include <QImage>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fendra::e2e {
namespace {

class UnderAWindowManager : public E2eTest {
protected:
    bool WithWindowManager() const override { return true; }

    // The frame a window manager has put around `window`: left, right, top, bottom; empty when the
    // window is not managed.
    std::vector<long> FrameExtents(std::uint32_t window)
    {
        const std::string text = Tool("xprop", {"-id", std::to_string(window), "_NET_FRAME_EXTENTS"});
        std::vector<long> extents;
        const auto equals = text.find('=');
        if (equals == std::string::npos)
            return extents;
        const char* p = text.c_str() + equals + 1;
        char* end = nullptr;
        for (long v = std::strtol(p, &end, 10); end != p; v = std::strtol(p, &end, 10)) {
            extents.push_back(v);
            p = end + (*end == ',' ? 1 : 0);
        }
        return extents;
    }

    // The share of the rectangle's pixels that are pure white.
    static double WhiteShare(const QImage& shot, const QRect& area)
    {
        long white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                white += (shot.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
        return static_cast<double>(white) / (area.width() * area.height());
    }
};

TEST_F(UnderAWindowManager, TheDialogStandsWhereItWasPutAndEscapeLeavesItOpen)
{
    auto fendra = StartFendra({"/c"});
    const std::uint32_t dialog = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(dialog, 0u) << "the dialog opened: " << fendra.Stderr();
    EXPECT_EQ(FrameExtents(dialog).size(), 4u) << "the window manager framed it";
    // The outer window of 523 x 450 centred on the 640 x 480 screen puts the client area at (61, 37);
    // the window manager's frame goes around it without moving it.
    EXPECT_EQ(WindowGeometry(dialog), (std::vector<int>{61, 37, 517, 425})) << "the client area where it was put";
    const std::string state = Tool("xprop", {"-id", std::to_string(dialog), "_NET_WM_STATE"});
    EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << "still out of the task bar: " << state;

    // The window manager gave the new dialog the focus: no test tool sets it. Escape closes nothing.
    Key("Escape");
    EXPECT_FALSE(fendra.Wait(2s).has_value()) << "the dialog is still open after Escape";
    ASSERT_TRUE(CloseAsWindowManager(dialog)) << "the close request was sent";
    EXPECT_EQ(fendra.Wait(10s), 0) << "the close box closed the dialog and the program ended";
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nothing was written";
}

TEST_F(UnderAWindowManager, TheDialogsCaptionHasACloseBoxButNoMinimiseOrMaximiseBox)
{
    auto fendra = StartFendra({"/c"});
    const std::uint32_t dialog = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(dialog, 0u) << "the dialog opened: " << fendra.Stderr();
    std::vector<long> frame;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FrameExtents(dialog)).size() == 4 && frame[2] > 8; }))
        << "the window manager framed it with a caption";
    const std::vector<int> g = WindowGeometry(dialog);
    const int right = g[0] + g[2] + static_cast<int>(frame[1]); // one past the frame's last column
    const int caption = static_cast<int>(frame[2]);
    const int top = g[1] - caption;
    const QImage shot = Screenshot();
    ASSERT_FALSE(shot.isNull());
    shot.save(QString::fromStdString((WorkDir() / "caption.png").string()));
    // The close box sits at the caption's right end; the boxes to its left would come next. Between
    // the centred title and the close box, every column of the caption looks alike.
    const auto Column = [&](int x) {
        std::vector<QRgb> column;
        for (int y = top + 3; y < g[1] - 3; ++y)
            column.push_back(shot.pixel(x, y));
        return column;
    };
    const int first = right - 4 * caption, last = right - caption * 5 / 4;
    int differing = 0;
    for (int x = first; x < last; ++x)
        differing += Column(x) != Column(first) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "no box between the title and the close box; see " << WorkDir() / "caption.png";
    const std::string actions = Tool("xprop", {"-id", std::to_string(dialog), "_NET_WM_ALLOWED_ACTIONS"});
    EXPECT_EQ(actions.find("MINIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
    ClickAt(kDialogCancelX, kDialogCancelY);
    EXPECT_EQ(fendra.Wait(10s), 0) << "\"ｷｬﾝｾﾙ\" closed the dialog";
}

TEST_F(UnderAWindowManager, AFramedWindowWithTheSaversTitleInCapitalsRefusesEveryStart)
{
    // Another program's window, framed by the window manager, whose title differs only in case.
    HelperWindow other = OpenWindow("FENDRA_MAIN", 300, 200);
    ASSERT_NE(other.id, 0u);
    ASSERT_TRUE(WaitUntil([&] { return Viewable(other.id) && FrameExtents(other.id).size() == 4; }))
        << "the other window is on the screen, framed";
    for (const char* mode : {"/s", "/c"})
        EXPECT_EQ(RunFendra({mode}, 5s), 0) << mode << " ended at once, with nothing shown";
    EXPECT_TRUE(WindowsTitled("Fendra").empty()) << "no message box";
    EXPECT_TRUE(WindowsTitled("Fendraの設定").empty()) << "no dialog";
}

TEST_F(UnderAWindowManager, TheDialogComesBackWhenTheWindowManagerMinimisesIt)
{
    // The dialog has no minimise button and no task-bar entry; this window manager offers to
    // minimise it all the same.
    auto fendra = StartFendra({"/c"});
    const std::uint32_t dialog = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(dialog, 0u) << "the dialog opened: " << fendra.Stderr();
    Tool("xdotool", {"windowminimize", std::to_string(dialog)});
    // Give the window manager time to act: until the dialog is seen gone, or 2 s (it may come back
    // between two looks).
    WaitUntil([&] { return !Viewable(dialog); }, 2s);
    EXPECT_TRUE(WaitUntil([&] { return Viewable(dialog); })) << "the dialog is on the screen again";
    EXPECT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "and painted";
    ClickAt(kDialogCancelX, kDialogCancelY);
    EXPECT_EQ(fendra.Wait(10s), 0) << "and still takes the mouse";
}

TEST_F(UnderAWindowManager, TheSaverWindowStaysUnseenWhileTheMessageWaits)
{
    // No prepared pictures: the saver asks for the settings dialog first.
    auto fendra = StartFendra({"/s"});
    ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "the message box appeared: " << fendra.Stderr();
    const auto hidden = WindowsTitled("Fendra_Main");
    ASSERT_EQ(hidden.size(), 1u) << "the saver window exists while the message waits";
    EXPECT_FALSE(Viewable(hidden.front())) << "it is not on the screen";
    EXPECT_TRUE(FrameExtents(hidden.front()).empty()) << "the window manager has not framed it";
    const std::string clients = Tool("xprop", {"-root", "_NET_CLIENT_LIST"});
    EXPECT_EQ(clients.find(HexId(hidden.front())), std::string::npos) << "nor counted it among its windows: " << clients;
    Key("Return");
    EXPECT_EQ(fendra.Wait(5s), 0) << "Return closed the message and ended the program";
}

TEST_F(UnderAWindowManager, TheSaverCoversWhatWasOpenAndAKeyEndsIt)
{
    // A first start: "設定" with the dialog's choices prepares the pictures.
    auto dialog = StartFendra({"/c"});
    const std::uint32_t window = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(window, 0u) << "the dialog opened: " << dialog.Stderr();
    const std::vector<int> g = WindowGeometry(window);
    ClickAt(g[0] + 2 + 308 + 46, g[1] + 2 + 356 + 12);
    ASSERT_EQ(dialog.Wait(10s), 0) << "\"設定\" applied and ended the program";

    // Another program's white window, managed and on top, before the saver starts.
    HelperWindow other = OpenWindow("Another program", 300, 200);
    ASSERT_NE(other.id, 0u);
    ASSERT_TRUE(WaitUntil([&] { return Viewable(other.id) && FrameExtents(other.id).size() == 4; }))
        << "the other window is on the screen, framed";
    const std::vector<int> o = WindowGeometry(other.id);
    const QRect otherArea(o[0], o[1], o[2], o[3]);
    ASSERT_GT(WhiteShare(Screenshot(), otherArea), 0.99) << "the other window shows before the saver";

    auto saver = StartFendra({"/s"});
    const std::uint32_t main = WaitForWindow("Fendra_Main");
    ASSERT_NE(main, 0u) << "the saver window appeared: " << saver.Stderr();
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(main) == std::vector<int>{0, 0, 640, 480}; }))
        << "the saver window covers the whole screen, unframed";
    EXPECT_TRUE(WaitUntil([&] { return WhiteShare(Screenshot(), otherArea) < 0.5; }))
        << "the saver is drawn over the other window";

    Key("a");
    EXPECT_EQ(saver.Wait(5s), 0) << "a key ended the saver with status 0";
    EXPECT_TRUE(WaitForNoWindow("Fendra_Main", 2s)) << "its window is gone";
}

} // namespace
} // namespace fendra::e2e
