// The saver as a hack of the X screen-saver daemon: drawn into a window of another program (the
// daemon's, or its preview pane), at that window's size, until the daemon stops it or the window goes.

#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/builtin_assets.h"
#include "e2e_harness.h"
#include "saver_pictures.h"

namespace fendra::e2e {
namespace {

using namespace pictures;

class Hack : public E2eTest {
protected:
    // Stops the hack as the daemon does and expects it to end by that signal, as the daemon's log
    // then says.
    static void ExpectEndedBySigterm(Process& fendra)
    {
        EXPECT_EQ(fendra.Kill(SIGTERM), 128 + SIGTERM) << "SIGTERM ends it: " << fendra.Stderr();
        EXPECT_EQ(fendra.EndingSignal(), SIGTERM) << "the wait status says SIGTERM ended it";
    }

    void WritePictures()
    {
        WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
        WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
    }

    // A window of another program, where the daemon's would be.
    HelperWindow Host(int width, int height, int x, int y)
    {
        return OpenWindow("XScreenSaver", width, height, 0, {"--position", std::to_string(x) + "x" + std::to_string(y)});
    }

    // Starts the program with XSCREENSAVER_WINDOW set as given (unset when empty).
    Process StartHack(const std::vector<std::string>& args, const std::string& daemonWindow = {})
    {
        std::vector<std::string> words = {"-u", "XSCREENSAVER_WINDOW"};
        if (!daemonWindow.empty())
            words.push_back("XSCREENSAVER_WINDOW=" + daemonWindow);
        words.push_back(ProgramFile().string());
        words.insert(words.end(), args.begin(), args.end());
        return Start("env", words, ProgramDir());
    }

    // A screenshot once the area [x0, x1) x [y0, y1) shows the background's green and at least
    // `sprites` sprite pixels; the last one taken after the timeout.
    QImage ShotOfTheSaver(int x0, int y0, int x1, int y1, long long sprites = 20)
    {
        QImage shot;
        WaitUntil(
            [&] {
                shot = Screenshot();
                return !shot.isNull() && Share(shot, x0, y0, x1, y0 + (y1 - y0) / 2, kGreen) > 0.4 &&
                       SpritePixels(shot, x0, y0, x1, y1) >= sprites;
            },
            10s);
        shot.save(QString::fromStdString((WorkDir() / "hack.png").string()));
        return shot;
    }

    // The saver's picture fills [x0, x1) x [y0, y1): green above, blue below on the left, black below
    // on the right.
    void ExpectTheSaverIn(const QImage& shot, int x0, int y0, int x1, int y1)
    {
        const int midX = (x0 + x1) / 2;
        const int midY = (y0 + y1) / 2;
        EXPECT_GT(Share(shot, x0, y0, x1, midY, kGreen), 0.5) << "the background's green above; see " << WorkDir();
        EXPECT_GT(Share(shot, x0, midY, midX, y1, kBlue), 0.5) << "the background's blue below on the left";
        EXPECT_GT(Share(shot, midX, midY, x1, y1, kBlack), 0.5) << "the background's black below on the right";
        EXPECT_GT(SpritePixels(shot, x0, y0, x1, y1), 0) << "sprites over it";
    }
};

struct TargetCase {
    const char* name;
    bool windowIdArgument; // the id on the command line, else in XSCREENSAVER_WINDOW with -root
    const char* option;
    bool hex;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class HackTarget : public Hack, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(HackTarget, DrawsTheSaverIntoThatWindowAndNothingElse)
{
    const TargetCase& c = GetParam();
    WritePictures();
    auto host = Host(320, 240, 200, 120);
    const std::string id = c.hex ? HexId(host.id) : std::to_string(host.id);
    auto fendra = c.windowIdArgument ? StartHack({c.option, id}) : StartHack({c.option}, id);
    const QImage shot = ShotOfTheSaver(200, 120, 520, 360);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 200, 120, 520, 360);
    EXPECT_EQ(Share(shot, 0, 0, 640, 110, kBlack), 1.0) << "nothing is drawn outside the window";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty()) << "no saver window of the program's own";
    EXPECT_TRUE(fendra.Running()) << "the hack runs on: " << fendra.Stderr();
    ExpectEndedBySigterm(fendra);
    EXPECT_EQ(fendra.Stderr(), "") << "with prepared pictures, nothing is said";
    EXPECT_EQ(ProgramDirListing(), (std::vector<std::string>{"Fendra", "Fendra_Back.bmp", "Fendra_Obj.bmp"}))
        << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Cases, HackTarget,
                         ::testing::Values(TargetCase{"WindowIdHex", true, "--window-id", true},
                                           TargetCase{"WindowIdDecimal", true, "-window-id", false},
                                           TargetCase{"DaemonWindowHex", false, "--root", true},
                                           TargetCase{"DaemonWindowDecimal", false, "-root", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// XScreenSaver's settings program runs the hack of its preview pane as "--root --window-id <id>", with
// the daemon's own window in XSCREENSAVER_WINDOW: the window named on the command line wins.
TEST_F(Hack, RootAndAWindowIdDrawIntoTheWindowNamed)
{
    WritePictures();
    auto pane = Host(320, 240, 300, 220);
    auto daemons = Host(200, 150, 0, 0);
    auto fendra = StartHack({"--root", "--window-id", HexId(pane.id)}, HexId(daemons.id));
    const QImage shot = ShotOfTheSaver(300, 220, 620, 460);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 300, 220, 620, 460);
    // The helper's window is white where nothing draws.
    EXPECT_EQ(Share(shot, 0, 0, 200, 150, Rgb{255, 255, 255}), 1.0) << "nothing is drawn into the daemon's window";
    EXPECT_TRUE(fendra.Running()) << "the hack runs on: " << fendra.Stderr();
    ExpectEndedBySigterm(fendra);
    EXPECT_EQ(fendra.Stderr(), "") << "nothing is said";
}

// The share of the area's pixels that are white or black, and of those that are white.
struct Lettering {
    double blackOrWhite = 0;
    double white = 0;
};

Lettering LetteringIn(const QImage& shot, int x0, int y0, int x1, int y1)
{
    const double white = Share(shot, x0, y0, x1, y1, Rgb{255, 255, 255});
    return {white + Share(shot, x0, y0, x1, y1, kBlack), white};
}

TEST_F(Hack, WithFpsShowsTheFiguresOverTheAnimation)
{
    WritePictures();
    auto fendra = StartHack({"-root", "-fps"});
    QImage shot = ShotOfTheSaver(0, 0, 640, 480);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    EXPECT_GT(Share(shot, 0, 0, 640, 240, kGreen), 0.5) << "the background's green above; see " << WorkDir();
    EXPECT_GT(SpritePixels(shot, 0, 0, 640, 480), 0) << "sprites over it";
    // Two lines of white letters on a black box in the bottom-left corner, over the blue: once a
    // second has been measured, the figures' digits fill more of it than the dashes before.
    Lettering corner;
    const bool measured = WaitUntil(
        [&] {
            shot = Screenshot();
            corner = shot.isNull() ? Lettering{} : LetteringIn(shot, 0, 460, 74, 480);
            return corner.blackOrWhite == 1.0 && corner.white > 0.08;
        },
        5s);
    shot.save(QString::fromStdString((WorkDir() / "fps.png").string()));
    EXPECT_TRUE(measured) << "the corner shows the figures, white on black: " << corner.blackOrWhite << " black or "
                          << "white, " << corner.white << " white; see " << WorkDir();
    EXPECT_GT(Share(shot, 0, 300, 300, 455, kBlue), 0.5) << "the picture goes on above the box";
    ExpectEndedBySigterm(fendra);
}

TEST_F(Hack, WithoutFpsTheCornerShowsThePicture)
{
    WritePictures();
    auto fendra = StartHack({"-root", "-no-fps"});
    const QImage shot = ShotOfTheSaver(0, 0, 640, 480);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    EXPECT_EQ(LetteringIn(shot, 0, 460, 74, 480).white, 0.0) << "no letters in the corner";
    ExpectEndedBySigterm(fendra);
}

// -display names the X display, as for every hack, also where the environment names none.
TEST_F(Hack, DisplayOptionNamesTheDisplay)
{
    WritePictures();
    auto fendra = Start("env", {"-u", "DISPLAY", "-u", "XSCREENSAVER_WINDOW", ProgramFile().string(), "-root",
                                "--display", Display()}, ProgramDir());
    const QImage shot = ShotOfTheSaver(0, 0, 640, 480);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 0, 0, 640, 480);
    ExpectEndedBySigterm(fendra);
}

TEST_F(Hack, WithoutTheDaemonsWindowDrawsIntoTheRootWindow)
{
    WritePictures();
    auto fendra = StartHack({"-root"});
    const QImage shot = ShotOfTheSaver(0, 0, 640, 480);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 0, 0, 640, 480);
    ExpectEndedBySigterm(fendra);
}

TEST_F(Hack, AWindowOfThePreviewPanesSizeShowsTheAnimationSmall)
{
    WritePictures();
    auto host = Host(200, 150, 40, 30);
    auto fendra = StartHack({"-window-id", HexId(host.id)});
    const QImage shot = ShotOfTheSaver(40, 30, 240, 180, 5);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 40, 30, 240, 180);
    EXPECT_EQ(Share(shot, 250, 0, 640, 480, kBlack), 1.0) << "the picture is scaled down into the window alone";
    ExpectEndedBySigterm(fendra);
}

TEST_F(Hack, KeepsTheAspectWithBlackBarsAndFollowsTheWindowsSize)
{
    WritePictures();
    // The helper's window is white where nothing draws, so black bars are the hack's own.
    auto host = Host(400, 200, 0, 0);
    auto fendra = StartHack({"-window-id", std::to_string(host.id)});
    // 400 x 200: the 4:3 picture is 266 x 200 in the middle, with bars of 67 pixels at the sides.
    QImage shot = ShotOfTheSaver(70, 0, 330, 200);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 68, 0, 332, 200);
    EXPECT_EQ(Share(shot, 0, 0, 66, 200, kBlack), 1.0) << "a black bar on the left";
    EXPECT_EQ(Share(shot, 334, 0, 400, 200, kBlack), 1.0) << "a black bar on the right";

    // 200 x 300: the picture is 200 x 150, with bars of 75 pixels above and below.
    Tool("xdotool", {"windowsize", std::to_string(host.id), "200", "300"});
    shot = ShotOfTheSaver(0, 76, 200, 224, 5);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 0, 76, 200, 224);
    EXPECT_EQ(Share(shot, 0, 0, 200, 74, kBlack), 1.0) << "a black bar above";
    EXPECT_EQ(Share(shot, 0, 226, 200, 300, kBlack), 1.0) << "a black bar below";
    ExpectEndedBySigterm(fendra);
}

struct StopCase {
    const char* name;
    int signal; // 0: the window is destroyed
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class HackStop : public Hack, public ::testing::WithParamInterface<StopCase> {};

TEST_P(HackStop, EndsWithinTwoSecondsByTheSignalOrWithStatusZero)
{
    WritePictures();
    auto host = Host(320, 240, 0, 0);
    auto fendra = StartHack({"--window-id", HexId(host.id)});
    ASSERT_FALSE(ShotOfTheSaver(0, 0, 320, 240).isNull()) << "the hack draws";
    const int signal = GetParam().signal;
    if (signal != 0)
        ::kill(fendra.Pid(), signal);
    else
        host.Close();
    // A hack the daemon stops ends by the daemon's signal; one whose window went ends by itself.
    EXPECT_EQ(fendra.Wait(2s), signal == 0 ? 0 : 128 + signal) << "ended in time: " << fendra.Stderr();
    EXPECT_EQ(fendra.EndingSignal(), signal == 0 ? std::nullopt : std::optional<int>(signal))
        << "the wait status names the signal that stopped it";
}

INSTANTIATE_TEST_SUITE_P(Cases, HackStop,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM}, StopCase{"SIGINT", SIGINT},
                                           StopCase{"SIGHUP", SIGHUP}, StopCase{"WindowDestroyed", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a process has a socket open: its first is its X connection.
bool HasSocket(pid_t pid)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code readError;
        if (std::filesystem::read_symlink(entry.path(), readError).string().rfind("socket:", 0) == 0)
            return true;
    }
    return false;
}

// Whether a process catches SIGTERM: bit 15 of the caught signals in its status.
bool CatchesTerm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    return false;
}

// The daemon may stop its hack at any moment of its start, also while it looks for the program's
// other windows, its first talk with the X server.
TEST_F(Hack, AStopWhileItStartsEndsItBySigterm)
{
    WritePictures();
    auto host = Host(320, 240, 0, 0);
    auto fendra = StartHack({"--window-id", HexId(host.id)});
    // Watched closely: the toolkit comes up within some 50 ms of the connection.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!HasSocket(fendra.Pid()) && fendra.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200us);
    ASSERT_TRUE(HasSocket(fendra.Pid())) << "the hack connects to the X server: " << fendra.Stderr();
    EXPECT_TRUE(CatchesTerm(fendra.Pid())) << "SIGTERM is caught before the hack first talks to the X server";
    ::kill(fendra.Pid(), SIGTERM);
    EXPECT_EQ(fendra.Wait(5s), 128 + SIGTERM) << "ended by SIGTERM: " << fendra.Stderr();
    EXPECT_EQ(fendra.EndingSignal(), SIGTERM) << "the wait status says SIGTERM ended it";
}

TEST_F(Hack, NoInputEndsItAndThePointerIsLeftAlone)
{
    WritePictures();
    auto host = Host(320, 240, 100, 100);
    auto fendra = StartHack({"--window-id", HexId(host.id)});
    ASSERT_FALSE(ShotOfTheSaver(100, 100, 420, 340).isNull()) << "the hack draws";
    MouseMove(200, 200);
    EXPECT_GT(VisiblePointerPixels(), 0) << "the pointer shows over the hack's window";
    MouseMove(300, 280);
    Click(1);
    Key("a");
    Key("Escape");
    EXPECT_FALSE(fendra.Wait(1s).has_value()) << "keys, buttons and movements leave the hack running";
    EXPECT_GT(VisiblePointerPixels(), 0) << "the pointer still shows";
    ExpectEndedBySigterm(fendra);
}

TEST_F(Hack, SeveralRunAtOnceOnePerMonitor)
{
    WritePictures();
    auto left = Host(320, 240, 0, 0);
    auto right = Host(320, 240, 320, 240);
    auto first = StartHack({"-window-id", HexId(left.id)});
    auto second = StartHack({"-window-id", HexId(right.id)});
    const QImage shot = ShotOfTheSaver(0, 0, 320, 240);
    ASSERT_FALSE(ShotOfTheSaver(320, 240, 640, 480).isNull()) << "a screenshot could be taken";
    ExpectTheSaverIn(shot, 0, 0, 320, 240);
    ExpectTheSaverIn(ShotOfTheSaver(320, 240, 640, 480), 320, 240, 640, 480);
    EXPECT_TRUE(first.Running() && second.Running()) << "both run: " << first.Stderr() << second.Stderr();
    ExpectEndedBySigterm(first);
    ExpectEndedBySigterm(second);
}

// The average colour of an area, per channel.
QRgb Average(const QImage& image, int x0, int y0, int x1, int y1)
{
    long long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return n ? qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)) : 0;
}

TEST_F(Hack, BeforeTheDialogWasAppliedShowsTheDialogsDefaultsAndSaysSo)
{
    auto host = Host(320, 240, 0, 0);
    auto fendra = StartHack({"--window-id", HexId(host.id)});
    QImage shot;
    const QImage background =
        BuiltinImage("background1.jpg").scaled(320, 240).convertToFormat(QImage::Format_RGB32);
    const QRgb expected = Average(background, 0, 0, 320, 240);
    // The built-in background 1, stretched over the window: its average colour, give or take the
    // sprites over it.
    const bool shown = WaitUntil(
        [&] {
            shot = Screenshot();
            const QRgb seen = Average(shot, 0, 0, 320, 240);
            return std::abs(qRed(seen) - qRed(expected)) <= 20 && std::abs(qGreen(seen) - qGreen(expected)) <= 20 &&
                   std::abs(qBlue(seen) - qBlue(expected)) <= 20;
        },
        10s);
    shot.save(QString::fromStdString((WorkDir() / "defaults.png").string()));
    EXPECT_TRUE(shown) << "the built-in background 1 fills the window; see " << WorkDir();
    EXPECT_TRUE(WindowsTitled("Fendra").empty()) << "no message box asks for the settings";
    ExpectEndedBySigterm(fendra);
    const std::string said = fendra.Stderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line on standard error: " << said;
    EXPECT_NE(said.find("fendra /c"), std::string::npos) << "it says how to choose the pictures: " << said;
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nothing is written";
}

void WriteGivenPictures(const std::filesystem::path& object, const std::filesystem::path& background)
{
    ASSERT_TRUE(ChosenBackground().save(QString::fromStdString(background.string()), "PNG")) << "the background";
    ASSERT_TRUE(ChosenObject().save(QString::fromStdString(object.string()), "PNG")) << "the object";
}

TEST_F(Hack, PicturesGivenOnTheCommandLineAreShownInPlaceOfThePreparedOnes)
{
    WritePictures();
    const std::filesystem::path folder = WorkDir() / "My Pictures";
    std::filesystem::create_directories(folder);
    WriteGivenPictures(folder / "object.png", folder / "sky.png");
    auto host = Host(320, 240, 0, 0);
    auto fendra = StartHack({"--window-id", HexId(host.id), "--object", (folder / "object.png").string(),
                             "-background", (folder / "sky.png").string()});
    QImage shot;
    const bool shown = WaitUntil(
        [&] {
            shot = Screenshot();
            return !shot.isNull() && Share(shot, 0, 0, 320, 120, kChosenTop) > 0.5 &&
                   Share(shot, 0, 120, 160, 240, kChosenBottom) > 0.5 && SpritePixels(shot, 0, 0, 320, 240) >= 20;
        },
        10s);
    shot.save(QString::fromStdString((WorkDir() / "given.png").string()));
    EXPECT_TRUE(shown) << "the given background with sprites over it; see " << WorkDir();
    EXPECT_LT(Share(shot, 0, 0, 320, 120, kGreen), 0.05) << "not the prepared background";
    ExpectEndedBySigterm(fendra);
    EXPECT_EQ(fendra.Stderr(), "") << "nothing is said";
}

TEST_F(Hack, AGivenFileThatCannotBeReadIsNamedAndThePreparedPictureShownInstead)
{
    WritePictures();
    const std::filesystem::path missing = WorkDir() / "gone.png";
    const std::filesystem::path noise = WorkDir() / "noise.jpg";
    std::ofstream(noise, std::ios::binary) << std::string(3000, 'x');
    auto host = Host(320, 240, 0, 0);
    auto fendra = StartHack(
        {"--window-id", HexId(host.id), "-object", missing.string(), "--background", noise.string()});
    const QImage shot = ShotOfTheSaver(0, 0, 320, 240);
    ExpectTheSaverIn(shot, 0, 0, 320, 240);
    ExpectEndedBySigterm(fendra);
    const std::string said = fendra.Stderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << "one line for each file: " << said;
    for (const auto& file : {missing, noise}) {
        const std::string line = "fendra: " + file.string() + ": ";
        EXPECT_NE(said.find(line), std::string::npos) << "a line names " << file << ": " << said;
    }
}

struct NoWindowCase {
    const char* name;
    std::vector<std::string> args;
    const char* daemonWindow;
};

void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.name; }

class HackWithoutWindow : public Hack, public ::testing::WithParamInterface<NoWindowCase> {};

TEST_P(HackWithoutWindow, SaysSoAndEndsWithStatusOne)
{
    auto fendra = StartHack(GetParam().args, GetParam().daemonWindow);
    ExpectOneLineAndStatusOne(fendra, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HackWithoutWindow,
    ::testing::Values(NoWindowCase{"NoSuchWindow", {"-window-id", "0x3039"}, ""},
                      NoWindowCase{"NoSuchDaemonWindow", {"--root"}, "0x3039"},
                      NoWindowCase{"DaemonWindowNoNumber", {"-root"}, "screen"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
