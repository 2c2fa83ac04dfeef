// The harness itself: the screen it promises, screenshots, input and exit statuses.

#include "e2e_harness.h"

#include <csignal>

namespace fendra {
namespace {

using e2e::E2eTest;
using e2e::ScreenSize;
using namespace std::chrono_literals;

// Checks the test harness against things whose outcome is known beforehand: a white window at a
// fixed place, a pointer sent to fixed coordinates, commands with fixed output and status. Harness
// hands its test parameter to the base fixture as the screen to run on, and ScreenFile builds on
// it to have the screen kept in a file as well. The tests on these two run once per screen size,
// while the rest use the base fixture as it is.
class Harness : public E2eTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    ScreenSize Screen() const override { return GetParam(); }
};

TEST_P(Harness, ScreenshotShowsAWindowWhereItIs)
{
    const auto window = OpenWindow("White", 50, 40, 0, {"--position", "10x20"});
    ASSERT_NE(window.id, 0u) << "the helper window opened";
    EXPECT_EQ(WindowGeometry(window.id), (std::vector<int>{10, 20, 50, 40})) << "where the window is";
    const QImage shot = Screenshot();
    ASSERT_FALSE(shot.isNull()) << "a screenshot was taken";
    EXPECT_EQ(shot.width(), GetParam().width) << "the screen's width";
    EXPECT_EQ(shot.height(), GetParam().height) << "the screen's height";
    // The window covers x from 10 to 59 (10 + 50 - 1) and y from 20 to 59 (20 + 40 - 1). So (59,
    // 59) is its last pixel and (60, 60) the first one diagonally outside, which catches a shift
    // by a single pixel.
    EXPECT_EQ(shot.pixel(10, 20), qRgb(255, 255, 255)) << "the window's top-left pixel is white";
    EXPECT_EQ(shot.pixel(59, 59), qRgb(255, 255, 255)) << "its bottom-right pixel is white";
    EXPECT_EQ(shot.pixel(60, 60), qRgb(0, 0, 0)) << "the root window beside it is black";
}

// Inherits the screen size from the parameter, but not the tests written for Harness: it is a
// suite of its own and needs its own instantiation below.
class ScreenFile : public Harness {
protected:
    bool ScreenInFile() const override { return true; }
};

TEST_P(ScreenFile, ReadsTheSameScreenAsAScreenshot)
{
    const auto window = OpenWindow("White", 50, 40, 0, {"--position", "10x20"});
    ASSERT_NE(window.id, 0u) << "the helper window opened";
    // Polls the file, as it need not show the window at the moment OpenWindow returns. The pixel
    // is the window's top-left corner.
    ASSERT_TRUE(WaitUntil([&] { return FramebufferScreenshot().pixel(10, 20) == qRgb(255, 255, 255); }))
        << "the window shows in the screen file";
    const QImage fromFile = FramebufferScreenshot();
    EXPECT_EQ(fromFile.size(), QSize(GetParam().width, GetParam().height)) << "the screen's size";
    const QImage shot = Screenshot();
    // Must stop the test on a mismatch, because the loop reads both images at the coordinates of
    // one.
    ASSERT_EQ(fromFile.size(), shot.size()) << "both are of the screen's size";
    // The counter goes up only where the pixels differ, and its old value is 0 just once, so the
    // first differing place is kept. With no difference it stays at (0, 0).
    int differing = 0;
    QPoint first;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (fromFile.pixel(x, y) != shot.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << "the screen file holds what a screenshot shows; first difference at (" << first.x()
                            << ", " << first.y() << "): " << std::hex << fromFile.pixel(first) << " against "
                            << shot.pixel(first);
}

// The generator turns {640, 480, 16} into the test name suffix "640x480x16".
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFile,
                         ::testing::Values(ScreenSize{640, 480, 16}, ScreenSize{1024, 768, 24}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
                                    std::to_string(info.param.depth);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, Harness,
                         ::testing::Values(ScreenSize{640, 480, 16}, ScreenSize{1024, 768, 24}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
                                    std::to_string(info.param.depth);
                         });

TEST_F(E2eTest, MouseGoesWhereItIsSent)
{
    MouseMove(100, 50);
    const std::string where = Tool("xdotool", {"getmouselocation"});
    // A test for a prefix, since xdotool prints more after the position. The space after 50 keeps
    // y:500 from matching.
    EXPECT_EQ(where.rfind("x:100 y:50 ", 0), 0u) << "xdotool reports " << where;
    Click();
    Key("Escape");
}

TEST_F(E2eTest, ExitStatusesAreReported)
{
    // Each stream gets a word of its own, so mixed-up streams would show.
    auto three = Start("sh", {"-c", "echo out; echo err >&2; exit 3"});
    EXPECT_EQ(three.Wait(5s), 3) << "the exit code";
    EXPECT_EQ(three.Stdout(), "out\n") << "standard output";
    EXPECT_EQ(three.Stderr(), "err\n") << "standard error";

    auto sleeper = Start("sleep", {"30"});
    // A timeout yields no status and leaves the process running, so Kill still has something to
    // end. A death by signal is reported as in a shell: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(sleeper.Wait(50ms), std::nullopt) << "still running at the timeout";
    EXPECT_EQ(sleeper.Kill(SIGTERM), 128 + SIGTERM) << "killed by a signal";
}

TEST_F(E2eTest, ProgramDirectoryHoldsOnlyTheProgram)
{
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "a fresh program directory";
    WriteProgramFile("Fendra.ini", "[Section]\r\n");
    EXPECT_EQ(ProgramDirListing(), (std::vector<std::string>{"Fendra", "Fendra.ini"})) << "a file written into it";
}

} // namespace
} // namespace fendra
