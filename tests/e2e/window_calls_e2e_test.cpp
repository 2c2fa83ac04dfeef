// The window calls of the Linux system layer against a real X server, through the toolkit's own
// connection, for windows of another program and for our own.

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>

#include <memory>
#include <regex>

#include "e2e_harness.h"
#include "platform/system/linux_system.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using namespace std::chrono_literals;

// The visible bit of the style word: the tests expect it for a mapped window, and expect 0 for a
// top-level one opened with --unmapped.
constexpr std::int32_t WS_VISIBLE = 0x10000000;

class WindowCalls : public E2eTest {
protected:
    // The toolkit connects to the X server as its application object is constructed, so the
    // harness is set up first.
    void SetUp() override
    {
        E2eTest::SetUp();
        // Qt picks its platform plugin in the application's constructor, so this must come before
        // it. With xcb, winId() is the X window id, which the tests pass on as a handle.
        qputenv("QT_QPA_PLATFORM", "xcb");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override
    {
        // The toolkit gives up its connection before the harness takes down what that connection
        // uses.
        app_.reset();
        E2eTest::TearDown();
    }

    static Hwnd AsHwnd(std::uint32_t id) { return static_cast<Hwnd>(id); }

    // The parent of a window, as xwininfo reports it.
    std::uint32_t ParentOf(std::uint32_t window)
    {
        // xwininfo is a client of its own, so the answer is the server's view and does not rest on
        // the calls under test. Output without a parent line gives 0, which matches no real window
        // id.
        const std::string tree = Tool("xwininfo", {"-tree", "-id", std::to_string(window)});
        std::smatch parent;
        if (!std::regex_search(tree, parent, std::regex("Parent window id: (0x[0-9a-f]+)")))
            return 0;
        return static_cast<std::uint32_t>(std::strtoul(parent[1].str().c_str(), nullptr, 16));
    }

    // Built with the fixture, before SetUp makes the application, and destroyed after TearDown has
    // reset it.
    LinuxSystem system;

private:
    // QGuiApplication keeps references to argc and argv, so they are members declared before app_
    // and outlive it.
    int argc_ = 1;
    char name_[8] = "Fendra";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

TEST_F(WindowCalls, GetWindowRectGivesTheRectangleOnTheScreen)
{
    auto outer = OpenWindow("Outer", 300, 200, 0, {"--position", "30x40"});
    auto inner = OpenWindow("Inner", 152, 112, outer.id, {"--position", "5x7"});
    RECT rect;
    ASSERT_TRUE(system.GetWindowRect(AsHwnd(outer.id), rect)) << "a window is measured";
    // Right and bottom are one past the last pixel: 30 + 300 = 330 and 40 + 200 = 240. The child
    // adds its own offset to the parent's: 30 + 5 = 35, and 35 + 152 = 187.
    EXPECT_EQ(rect, (RECT{30, 40, 330, 240})) << "a top-level window";
    ASSERT_TRUE(system.GetWindowRect(AsHwnd(inner.id), rect)) << "a child is measured";
    EXPECT_EQ(rect, (RECT{35, 47, 187, 159})) << "a child, in screen coordinates";
}

TEST_F(WindowCalls, GetWindowRectFailsForAHandleThatNamesNoWindow)
{
    // Recognisable values, so that a failed call writing to the rectangle would show.
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(system.GetWindowRect(0, rect)) << "handle 0";
    EXPECT_FALSE(system.GetWindowRect(99999, rect)) << "no such window";
    EXPECT_FALSE(system.GetWindowRect(-5, rect)) << "a negative handle";
    EXPECT_EQ(rect, (RECT{1, 2, 3, 4})) << "the rectangle is left alone";
}

TEST_F(WindowCalls, TheStyleWordIsKeptWithTheWindow)
{
    auto top = OpenWindow("Top", 100, 100);
    auto child = OpenWindow("Child", 50, 50, top.id);
    auto hidden = OpenWindow("Hidden", 50, 50, 0, {"--unmapped"});
    EXPECT_EQ(system.GetWindowLongA(AsHwnd(top.id), GWL_STYLE), WS_VISIBLE) << "a shown top-level window";
    EXPECT_EQ(system.GetWindowLongA(AsHwnd(child.id), GWL_STYLE), WS_VISIBLE | WS_CHILD) << "a shown child";
    EXPECT_EQ(system.GetWindowLongA(AsHwnd(hidden.id), GWL_STYLE), 0) << "a hidden top-level window";

    // Top stays a top-level window, so a word with WS_CHILD cannot be worked out from its place in
    // the window tree: reading it back proves that the word itself was stored.
    const std::int32_t style = 0x16CF0000 | WS_CHILD;
    EXPECT_EQ(system.SetWindowLongA(AsHwnd(top.id), GWL_STYLE, style), WS_VISIBLE) << "answers the word before";
    EXPECT_EQ(system.GetWindowLongA(AsHwnd(top.id), GWL_STYLE), style) << "the word set is the word read";
    // A second object shares no members with the first, so the word has to live outside the object
    // that set it.
    LinuxSystem another;
    EXPECT_EQ(another.GetWindowLongA(AsHwnd(top.id), GWL_STYLE), style) << "every caller sees the same word";

    EXPECT_EQ(system.GetWindowLongA(99999, GWL_STYLE), 0) << "no such window";
    EXPECT_EQ(system.SetWindowLongA(99999, GWL_STYLE, style), 0) << "no such window";
    EXPECT_EQ(system.GetWindowLongA(AsHwnd(top.id), -20), 0) << "only the style word is kept";
}

TEST_F(WindowCalls, SetParentMovesAnotherProgramsWindowInside)
{
    auto host = OpenWindow("Host", 300, 200, 0, {"--position", "50x60"});
    auto guest = OpenWindow("Guest", 100, 80, 0, {"--position", "400x300"});
    // Read before the move: a top-level window without a frame has the root as its parent, and the
    // guest starts out under the same root.
    const std::uint32_t root = ParentOf(host.id);
    EXPECT_EQ(system.SetParent(AsHwnd(guest.id), AsHwnd(host.id)), AsHwnd(root)) << "answers the parent before, the screen";
    EXPECT_EQ(ParentOf(guest.id), host.id) << "the guest is now inside the host";
    // The guest stood at 400, 300. Screen position 50, 60 means it now sits at 0, 0 inside the
    // host, with its size unchanged.
    EXPECT_EQ(WindowGeometry(guest.id), (std::vector<int>{50, 60, 100, 80})) << "at the host's top-left";
    EXPECT_EQ(system.SetParent(AsHwnd(guest.id), 99999), 0) << "no such parent";
    EXPECT_EQ(ParentOf(guest.id), host.id) << "a failed call moves nothing";
    EXPECT_EQ(system.SetParent(99999, AsHwnd(host.id)), 0) << "no such child";
}

class ClosingWindow : public QWindow {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QWindow::closeEvent(event);
    }
};

TEST_F(WindowCalls, OurOwnWindowBecomesAChildAndClosesOnRequest)
{
    auto host = OpenWindow("Host", 300, 200, 0, {"--position", "50x60"});
    ClosingWindow own;
    own.setGeometry(0, 0, 120, 90);
    // Makes the X window without showing it, so it is moved into the host while still hidden.
    own.create();
    const Hwnd handle = static_cast<Hwnd>(own.winId());
    EXPECT_NE(system.SetParent(handle, AsHwnd(host.id)), 0) << "our window is moved inside";
    // A move made only at the server would leave parent() null here.
    ASSERT_NE(own.parent(), nullptr) << "the toolkit knows its window has a parent";
    own.show();
    // Brings the server up to date with the toolkit's requests before xwininfo, on another
    // connection, asks about the window.
    QGuiApplication::sync();
    EXPECT_EQ(ParentOf(static_cast<std::uint32_t>(handle)), host.id) << "inside the host";

    EXPECT_TRUE(system.PostMessageA(handle, WM_CLOSE, 0, 0)) << "the close request is posted";
    // No events run between the post and this check, so a count of 1 here would mean the handler
    // was called directly.
    EXPECT_EQ(own.closes, 0) << "posted, not sent: nothing happens before the events run";
    QGuiApplication::processEvents();
    EXPECT_EQ(own.closes, 1) << "the window is asked to close, child or not";
    EXPECT_FALSE(system.PostMessageA(99999, WM_CLOSE, 0, 0)) << "no such window";
    // The handle is still valid, so the refusal can only be due to the message.
    EXPECT_FALSE(system.PostMessageA(handle, 0x0012, 0, 0)) << "only the close request is known";
}

TEST_F(WindowCalls, GetWindowAnswersTheOwner)
{
    QWindow owner;
    owner.create();
    QWindow owned;
    // A transient parent is an owner, not a containing window: owned stays top-level. Neither
    // window is shown, so the owner has to be found for unmapped windows too.
    owned.setTransientParent(&owner);
    owned.create();
    EXPECT_EQ(system.GetWindow(static_cast<Hwnd>(owned.winId()), GW_OWNER), static_cast<Hwnd>(owner.winId()))
        << "the window it is transient for";
    EXPECT_EQ(system.GetWindow(static_cast<Hwnd>(owner.winId()), GW_OWNER), 0) << "no owner";
    auto other = OpenWindow("Other", 50, 50);
    EXPECT_EQ(system.GetWindow(AsHwnd(other.id), GW_OWNER), 0) << "another program's window without an owner";
    EXPECT_EQ(system.GetWindow(99999, GW_OWNER), 0) << "no such window";
}

} // namespace
} // namespace fendra
