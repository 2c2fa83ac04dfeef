// The saver on a display of several monitors: two Xinerama heads of one desktop, and two X screens of
// one display. Every monitor shows the animation, the same frames scaled to it with black bars where
// its aspect differs, and input on any of them ends the saver.

#include "e2e_harness.h"
#include "saver_pictures.h"

#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fendra::e2e {
namespace {

using namespace pictures;

// Where the picture and its bars lie on one monitor: the picture's columns [left, right) of the
// whole height, the bars either side.
struct Layout {
    int width, height;
    int left, right;
};

// What one monitor of a screenshot shows, read where the picture and the bars lie (a margin of 4
// pixels keeps off the edges where the scaling rounds).
void ExpectAnimationOn(const QImage& shot, int x0, const Layout& l, const std::string& monitor)
{
    ASSERT_GE(shot.width(), x0 + l.width) << "the screenshot holds " << monitor;
    const int mid = x0 + (l.left + l.right) / 2;
    if (l.left > 0) {
        EXPECT_GT(Share(shot, x0, 0, x0 + l.left - 4, l.height, kBlack), 0.999) << monitor << ": the left bar is black";
        EXPECT_GT(Share(shot, x0 + l.right + 4, 0, x0 + l.width, l.height, kBlack), 0.999)
            << monitor << ": the right bar is black";
        EXPECT_EQ(SpritePixels(shot, x0, 0, x0 + l.left - 4, l.height) +
                      SpritePixels(shot, x0 + l.right + 4, 0, x0 + l.width, l.height),
                  0)
            << monitor << ": nothing is drawn on the bars";
    }
    EXPECT_GT(Share(shot, x0 + l.left + 4, 0, x0 + l.right - 4, l.height / 2 - 4, kGreen), 0.5)
        << monitor << ": the background's top half fills the picture";
    EXPECT_GT(Share(shot, x0 + l.left + 4, l.height / 2 + 4, mid - 4, l.height, kBlue), 0.5)
        << monitor << ": its bottom left";
    EXPECT_GT(SpritePixels(shot, x0 + l.left, 0, x0 + l.right, l.height), 50) << monitor << ": the sprites are drawn";
}

// What the user does on a monitor to end the saver.
enum class Act { Key, Button, Movement };

class Monitors : public E2eTest {
protected:
    // Starts the saver with both pictures and waits until `shows` finds the background on every
    // monitor.
    Process StartSaver(const std::function<bool()>& shows, const std::vector<std::string>& args = {"/s"})
    {
        WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
        WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
        Process fendra = StartFendra(args);
        EXPECT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver's window appears: " << fendra.Stderr();
        EXPECT_TRUE(WaitUntil(shows, 10s)) << "every monitor shows the background: " << fendra.Stderr();
        return fendra;
    }

    // A screenshot by `take` whose monitors (where each starts, and its layout) all show sprites (a
    // fading sprite can be all but invisible for a moment); the last one taken when none does within
    // two seconds.
    QImage ShotWithSprites(const std::function<QImage()>& take, const std::vector<std::pair<int, Layout>>& monitors)
    {
        QImage shot;
        for (int i = 0; i < 10; ++i) {
            shot = take();
            const bool all = !shot.isNull() && std::all_of(monitors.begin(), monitors.end(), [&](const auto& m) {
                return shot.width() >= m.first + m.second.width &&
                       SpritePixels(shot, m.first + m.second.left, 0, m.first + m.second.right, m.second.height) > 50;
            });
            if (all)
                break;
            std::this_thread::sleep_for(200ms);
        }
        return shot;
    }

    // Two monitors side by side in the screenshots that `take` takes, the second from `x1`: both show
    // the animation, and a screenshot a few frames later differs on each.
    void ExpectBothAnimate(const std::function<QImage()>& take, const Layout& a, int x1, const Layout& b,
                             const std::string& monitors)
    {
        const QImage first = ShotWithSprites(take, {{0, a}, {x1, b}});
        EXPECT_EQ(first.size(), QSize(x1 + b.width, std::max(a.height, b.height))) << "a screenshot of both " << monitors;
        ExpectAnimationOn(first, 0, a, "the first of the " + monitors);
        ExpectAnimationOn(first, x1, b, "the second of the " + monitors);
        std::this_thread::sleep_for(200ms);
        const QImage later = take();
        EXPECT_GT(LargestDifference(first.copy(0, 0, a.width, a.height), later.copy(0, 0, a.width, a.height)), 0)
            << "the first of the " << monitors << " animates";
        EXPECT_GT(LargestDifference(first.copy(x1, 0, b.width, b.height), later.copy(x1, 0, b.width, b.height)), 0)
            << "the second of the " << monitors << " animates";
    }

    // Movements that arrive within one frame reach the window as one; a pause lets each arrive alone.
    static void SettleMovement() { std::this_thread::sleep_for(150ms); }

    // Moves the pointer onto the second monitor with `moveTo` (which takes the monitor's own
    // coordinates), which only notes the position, and then does what `act` says there.
    void ActOnTheSecondMonitor(Process& fendra, Act act, const std::function<void(int, int)>& moveTo)
    {
        moveTo(200, 250);
        SettleMovement();
        ASSERT_TRUE(fendra.Running()) << "the first movement does not end the saver";
        switch (act) {
        case Act::Key: Key("a"); break;
        case Act::Button: Click(1); break;
        case Act::Movement: moveTo(300, 350); break;
        }
    }
};

// ---- Two heads of one desktop ----------------------------------------------------------------------

// Heads of 800 x 480: the picture is 640 x 480 in the middle of each, bars of 80 either side.
constexpr Layout kHead{800, 480, 80, 720};

class TwoHeads : public Monitors {
protected:
    ScreenSize Screen() const override { return {800, 480, 16}; }
    int Heads() const override { return 2; }

    Process StartOnBothHeads(const std::vector<std::string>& args = {"/s"})
    {
        return StartSaver([&] {
            const QImage shot = Screenshot();
            return !shot.isNull() && Share(shot, 84, 0, 716, 236, kGreen) > 0.3 &&
                   Share(shot, 884, 0, 1516, 236, kGreen) > 0.3;
        }, args);
    }
};

struct DesktopCase {
    const char* name;
    bool windowManager;
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

// Without a window manager, and with one that manages the first window full screen.
class EveryHead : public TwoHeads, public ::testing::WithParamInterface<DesktopCase> {
protected:
    bool WithWindowManager() const override { return GetParam().windowManager; }
};

TEST_P(EveryHead, ShowsTheSameFramesScaledWithBars)
{
    // Another program's white window on the second head, which the saver covers.
    HelperWindow other = OpenWindow("Another program", 400, 300, 0, {"--position", "1000x90"});
    auto fendra = StartOnBothHeads();
    std::set<std::vector<int>> areas;
    for (std::uint32_t w : WindowsTitled("Fendra_Main"))
        if (Viewable(w))
            areas.insert(WindowGeometry(w));
    EXPECT_EQ(areas, (std::set<std::vector<int>>{{0, 0, 800, 480}, {800, 0, 800, 480}}))
        << "a saver window covers each head";
    ExpectBothAnimate([&] { return Screenshot(); }, kHead, 800, kHead, "heads");
    // The two heads put the frame on screen one after the other, so a screenshot may fall between.
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shot = Screenshot();
        return !shot.isNull() && LargestDifference(shot.copy(0, 0, 800, 480), shot.copy(800, 0, 800, 480)) == 0;
    })) << "both heads show the same frame: one population";
    EXPECT_EQ(fendra.Kill(15), 0) << "ends cleanly";
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryHead,
                         ::testing::Values(DesktopCase{"Bare", false}, DesktopCase{"WindowManager", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InputCase {
    const char* name;
    std::vector<std::string> args;
    // What the user does on the second monitor, the pointer already there.
    Act act;
};

void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

const InputCase kInputCases[] = {
    {"Key", {"/s"}, Act::Key},
    {"Button", {"/s"}, Act::Button},
    {"ButtonWithoutArguments", {}, Act::Button},
    {"Movement", {"/s"}, Act::Movement},
};

class InputOnTheSecondHead : public TwoHeads, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputOnTheSecondHead, EndsTheSaver)
{
    auto fendra = StartOnBothHeads(GetParam().args);
    ActOnTheSecondMonitor(fendra, GetParam().act, [&](int x, int y) { MouseMove(800 + x, y); });
    EXPECT_EQ(fendra.Wait(5s), 0) << "input on the second head ends the saver";
}

INSTANTIATE_TEST_SUITE_P(Cases, InputOnTheSecondHead, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Two X screens of one display -------------------------------------------------------------------

// The second screen, 1024 x 600: the picture is 800 x 600 in its middle, bars of 112 either side.
constexpr Layout kFirstScreen{640, 480, 0, 640};
constexpr Layout kSecondScreen{1024, 600, 112, 912};

class TwoXScreens : public Monitors {
protected:
    std::vector<ScreenSize> MoreScreens() const override { return {{1024, 600, 24}}; }

    Process StartOnBothScreens(const std::vector<std::string>& args = {"/s"})
    {
        return StartSaver([&] {
            const QImage first = ScreenshotOf(0);
            const QImage second = ScreenshotOf(1);
            return !first.isNull() && !second.isNull() && Share(first, 0, 0, 640, 236, kGreen) > 0.3 &&
                   Share(second, 116, 0, 908, 296, kGreen) > 0.3;
        }, args);
    }
};

TEST_F(TwoXScreens, EveryScreenShowsTheAnimationScaledWithBars)
{
    auto fendra = StartOnBothScreens();
    const QImage first = ShotWithSprites([&] { return ScreenshotOf(0); }, {{0, kFirstScreen}});
    ASSERT_EQ(first.size(), QSize(640, 480)) << "a screenshot of the first screen";
    ExpectAnimationOn(first, 0, kFirstScreen, "the first screen");
    const QImage second = ShotWithSprites([&] { return ScreenshotOf(1); }, {{0, kSecondScreen}});
    ASSERT_EQ(second.size(), QSize(1024, 600)) << "a screenshot of the second screen";
    ExpectAnimationOn(second, 0, kSecondScreen, "the second screen");
    std::this_thread::sleep_for(200ms);
    EXPECT_GT(LargestDifference(first, ScreenshotOf(0)), 0) << "the first screen animates";
    EXPECT_GT(LargestDifference(second, ScreenshotOf(1)), 0) << "the second screen animates";
    EXPECT_EQ(fendra.Kill(15), 0) << "ends cleanly";
}

class InputOnTheSecondScreen : public TwoXScreens, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputOnTheSecondScreen, EndsTheSaver)
{
    auto fendra = StartOnBothScreens(GetParam().args);
    ActOnTheSecondMonitor(fendra, GetParam().act, [&](int x, int y) { MouseMoveOn(1, x, y); });
    EXPECT_EQ(fendra.Wait(5s), 0) << "input on the second screen ends the saver";
}

INSTANTIATE_TEST_SUITE_P(Cases, InputOnTheSecondScreen, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Two outputs of a Wayland desktop, the saver on its X server -------------------------------------

// sway's outputs: 800 x 480 at the left (bars of 80), 1024 x 600 beside it (bars of 112); the desktop
// below the first output is no output's.
constexpr Layout kLeftOutput{800, 480, 80, 720};
constexpr Layout kRightOutput{1024, 600, 112, 912};

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const auto candidate = std::filesystem::path(folders.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A tiling Wayland desktop (sway, headless, with no input devices of its own) of two outputs, run as
// the other user since sway refuses root; the saver runs on its X server (XWayland).
class TwoSwayOutputs : public Monitors {
protected:
    void SetUp() override
    {
        Monitors::SetUp();
        if (!OnPath("sway") || !OnPath("grim") || !OnPath("Xwayland"))
            GTEST_SKIP() << "sway, grim and Xwayland are needed (scripts/deps.sh installs them)";
        const auto config = WorkDir() / "sway-config";
        WriteFile(config, "xwayland enable\n"
                          "output HEADLESS-1 mode 800x480 position 0 0\n"
                          "output HEADLESS-2 mode 1024x600 position 800 0\n");
        sway_ = StartAsNobody("sway", {"-c", config.string()},
                              {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"});
        const auto runtime = WorkDir() / "nobody-runtime";
        ASSERT_TRUE(WaitUntil([&] {
            for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("sway-ipc.", 0) == 0)
                    swaySocket_ = entry.path().string();
                else if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
                    waylandDisplay_ = name;
            }
            return !swaySocket_.empty() && !waylandDisplay_.empty();
        }, 10s)) << "sway started: " << sway_.Stderr();
        ASSERT_EQ(Sway({"create_output"}), 0) << "sway made its second output";
        // The focus on the second output: sway puts a new full-screen window there, not on the first.
        ASSERT_EQ(Sway({"focus", "output", "HEADLESS-2"}), 0) << "sway focused the second output";
        const auto env = NobodysHome() / "sway-env";
        ASSERT_EQ(Sway({"exec", "env > " + env.string()}), 0) << "sway ran a command";
        ASSERT_TRUE(WaitUntil([&] { return ReadFile(env).find("\nDISPLAY=") != std::string::npos; }))
            << "sway's programs get its X server";
        const std::string text = ReadFile(env);
        const std::size_t at = text.find("\nDISPLAY=") + 9;
        xDisplay_ = text.substr(at, text.find('\n', at) - at);
    }

    // A sway command through its socket; the exit status.
    std::optional<int> Sway(const std::vector<std::string>& command)
    {
        return StartAsNobody("swaymsg", command, {"SWAYSOCK=" + swaySocket_}).Wait(10s);
    }
    // What sway's outputs show, side by side.
    QImage SwayScreenshot()
    {
        const auto file = NobodysHome() / ("sway-" + std::to_string(++shots_) + ".png");
        if (StartAsNobody("grim", {file.string()}, {"WAYLAND_DISPLAY=" + waylandDisplay_}).Wait(10s) != 0)
            return {};
        QImage image(QString::fromStdString(file.string()));
        return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
    }
    // A program on sway's X server, as the other user (the only one it lets in).
    Process OnSwaysX(const std::string& program, const std::vector<std::string>& args)
    {
        return StartAsNobody(program, args, {"DISPLAY=" + xDisplay_});
    }

    Process sway_;
    std::string swaySocket_;
    std::string waylandDisplay_;
    std::string xDisplay_;
    int shots_ = 0;
};

TEST_F(TwoSwayOutputs, EveryOutputShowsTheAnimationAndAKeyEndsIt)
{
    // The other user cannot write beside the program, so its prepared pictures live in its own folder.
    const std::filesystem::path settings = NobodysHome() / ".config" / "fendra";
    std::filesystem::create_directories(settings);
    WriteFile(settings / "Fendra_Obj.bmp", ObjectPicture());
    WriteFile(settings / "Fendra_Back.bmp", BackgroundPicture());
    for (const auto& path : {settings.parent_path(), settings, settings / "Fendra_Obj.bmp", settings / "Fendra_Back.bmp"})
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << "the user owns " << path;
    Process fendra = OnSwaysX(ProgramFile().string(), {"/s"});
    const auto bothShow = [&](const QImage& shot) {
        return !shot.isNull() && shot.width() >= 1824 && Share(shot, 84, 0, 716, 236, kGreen) > 0.3 &&
               Share(shot, 916, 0, 1708, 296, kGreen) > 0.3;
    };
    ASSERT_TRUE(WaitUntil([&] { return bothShow(SwayScreenshot()); }, 15s))
        << "both outputs show the background: " << fendra.Stderr();
    ExpectBothAnimate([&] { return SwayScreenshot(); }, kLeftOutput, 800, kRightOutput, "outputs");
    Process tree = StartAsNobody("swaymsg", {"-t", "get_tree"}, {"SWAYSOCK=" + swaySocket_});
    ASSERT_EQ(tree.Wait(10s), 0) << "sway told its windows";
    const std::string windows = tree.Stdout();
    std::size_t managed = 0;
    for (std::size_t at = windows.find("\"shell\": \"xwayland\""); at != std::string::npos;
         at = windows.find("\"shell\": \"xwayland\"", at + 1))
        ++managed;
    EXPECT_EQ(managed, 1u) << "sway manages the saver's first window alone, no other in its layout: " << windows;
    EXPECT_EQ(OnSwaysX("xdotool", {"key", "a"}).Wait(10s), 0) << "a key was typed";
    EXPECT_EQ(fendra.Wait(5s), 0) << "a key ends the saver";
}

} // namespace
} // namespace fendra::e2e
