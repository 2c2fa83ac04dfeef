// The settings dialog under a real X server: where it opens and how it looks, the single-instance
// refusal while it is open, cancelling, and the home-page link.

#include <QImage>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "e2e_harness.h"
#include "platform/system/linux_system.h"

namespace fendra {
namespace {

using e2e::DifferingShare;
using e2e::E2eTest;
using namespace std::chrono_literals;

// On the 640 x 480 screen the outer window of 523 x 450 is centred at (58, 15); without a window
// manager only the client area shows, inside the classic 3-pixel border and 19-pixel caption.
constexpr int kClientLeft = 58 + 3;
constexpr int kClientTop = 15 + 3 + 19;
constexpr int kClientWidth = 517;
constexpr int kClientHeight = 425;

// A point of the dialog's client area, on the screen. Controls in Pic_B(0) sit inside its 2-pixel
// border, controls in Pic_B(1) inside that panel's (at 12, 12, with a 2-pixel border of its own).
int ScreenX(int x) { return kClientLeft + 2 + x; }
int ScreenY(int y) { return kClientTop + 2 + y; }
int InnerX(int x) { return ScreenX(12 + 2 + x); }
int InnerY(int y) { return ScreenY(12 + 2 + y); }

std::filesystem::path ReferencePicture() { return e2e::DialogReferencePicture(); }

class Dialog : public E2eTest {
protected:
    // Starts "Fendra /c" and waits for the dialog; the test stops if it never opens.
    std::uint32_t OpenDialog()
    {
        fendra_ = StartFendra({"/c"});
        const std::uint32_t dialog = WaitForShownWindow("Fendraの設定");
        EXPECT_NE(dialog, 0u) << "the dialog opened; stderr: " << fendra_.Stderr();
        return dialog;
    }

    e2e::Process fendra_;
};

TEST_F(Dialog, OpensCentredWithItsClientAreaAndLooksAsDesigned)
{
    const std::uint32_t dialog = OpenDialog();
    ASSERT_NE(dialog, 0u);
    EXPECT_EQ(WindowGeometry(dialog), (std::vector<int>{kClientLeft, kClientTop, kClientWidth, kClientHeight}))
        << "a client area of 517 x 425 in the outer window centred on the screen";
    const QImage shot = Screenshot().copy(kClientLeft, kClientTop, kClientWidth, kClientHeight);
    ASSERT_FALSE(shot.isNull()) << "the screen could be read";
    shot.save(QString::fromStdString((WorkDir() / "dialog.png").string()));
    if (std::getenv("FENDRA_UPDATE_REFERENCE"))
        shot.save(QString::fromStdString(ReferencePicture().string()));
    const QImage reference(QString::fromStdString(ReferencePicture().string()));
    ASSERT_EQ(reference.size(), shot.size()) << "the reference picture " << ReferencePicture() << " is there";
    EXPECT_LT(DifferingShare(shot, reference.convertToFormat(QImage::Format_RGB32), 48), 0.02)
        << "the dialog looks like its reference picture; this one is in " << WorkDir() / "dialog.png";
}

TEST_F(Dialog, StaysOutOfTheTaskBarAndKeepsItsSize)
{
    const std::uint32_t dialog = OpenDialog();
    ASSERT_NE(dialog, 0u);
    const std::string state = Tool("xprop", {"-id", std::to_string(dialog), "_NET_WM_STATE"});
    EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << "not in the task bar: " << state;
    const std::string hints = Tool("xprop", {"-id", std::to_string(dialog), "WM_NORMAL_HINTS"});
    EXPECT_NE(hints.find("minimum size: 517 by 425"), std::string::npos) << "fixed size: " << hints;
    EXPECT_NE(hints.find("maximum size: 517 by 425"), std::string::npos) << "fixed size: " << hints;
}

TEST_F(E2eTest, GetCursorPosReadsThePointerFromX)
{
    MouseMove(300, 200);
    LinuxSystem system;
    POINT point;
    ASSERT_TRUE(system.GetCursorPos(point)) << "the pointer can be read";
    EXPECT_EQ(point, (POINT{300, 200})) << "where the pointer was sent";
}

TEST_F(Dialog, OtherStartsEndAtOnceWhileItIsOpen)
{
    ASSERT_NE(OpenDialog(), 0u);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/s"}, std::vector<std::string>{"/p", "1234"}}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(RunFendra(args, 10s), 0) << args[0] << " ends with status 0";
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << args[0] << " ends at once";
    }
    EXPECT_EQ(WindowsTitled("Fendraの設定").size(), 1u) << "the dialog is still the only one";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty()) << "no saver started";
    EXPECT_TRUE(fendra_.Running()) << "the dialog is still open";
}

enum class CloseBy { CancelButton, CloseBox };

struct CloseCase {
    const char* name;
    CloseBy by;
};

class CloseDialog : public Dialog, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDialog, EndsTheProgramAndWritesNothing)
{
    const std::uint32_t dialog = OpenDialog();
    ASSERT_NE(dialog, 0u);
    // Choose built-in object 2 first, on its "選択" label: the marker moves, in memory only.
    const QRect marker(InnerX(152), InnerY(144), 13, 13);
    const QImage before = Screenshot().copy(marker);
    ClickAt(InnerX(168 + 6), InnerY(144 + 6));
    EXPECT_TRUE(WaitUntil([&] { return Screenshot().copy(marker) != before; }))
        << "the marker of object 2 now shows it selected";
    switch (GetParam().by) {
    case CloseBy::CancelButton: ClickAt(ScreenX(408 + 46), ScreenY(356 + 12)); break;
    case CloseBy::CloseBox: ASSERT_TRUE(CloseAsWindowManager(dialog)) << "the close request was sent"; break;
    }
    EXPECT_EQ(fendra_.Wait(10s), 0) << "the program ended with status 0";
    EXPECT_TRUE(WaitForNoWindow("Fendraの設定", 2s)) << "the dialog is gone";
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nothing was written";
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseDialog,
                         ::testing::Values(CloseCase{"CancelButton", CloseBy::CancelButton},
                                           CloseCase{"CloseBox", CloseBy::CloseBox}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog closes only by its buttons or its close box: Escape, given to the focused dialog, does
// nothing, and the close box afterwards still closes it.
TEST_F(Dialog, EscapeLeavesItOpen)
{
    const std::uint32_t dialog = OpenDialog();
    ASSERT_NE(dialog, 0u);
    Focus(dialog);
    Key("Escape");
    EXPECT_FALSE(fendra_.Wait(2s).has_value()) << "the program is still running after Escape";
    EXPECT_EQ(WindowsTitled("Fendraの設定").size(), 1u) << "the dialog is still there";
    ASSERT_TRUE(CloseAsWindowManager(dialog)) << "the close request was sent";
    EXPECT_EQ(fendra_.Wait(10s), 0) << "the close box closed it and the program ended";
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nothing was written";
}

TEST_F(Dialog, LinkOpensItsAddress)
{
    // A stand-in URL opener, first on PATH, writes down what it was given.
    const auto opener = WorkDir() / "bin" / "xdg-open";
    std::filesystem::create_directories(opener.parent_path());
    const auto record = WorkDir() / "opened";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".tmp'\nmv '"
               << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    ::setenv("PATH", (opener.parent_path().string() + ":" + oldPath).c_str(), 1);
    const std::uint32_t dialog = OpenDialog();
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_NE(dialog, 0u);
    ClickAt(ScreenX(12 + 20), ScreenY(392 + 6));
    for (int i = 0; i < 100 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(e2e::ReadFile(record), "1\nhttps://example.org/fendra\n") << "the opener got the address as one argument";
    EXPECT_TRUE(fendra_.Running()) << "the dialog stays open";
}

} // namespace
} // namespace fendra
