// The saver as a native Wayland client under a headless sway: one layer-shell surface on every output,
// the animation scaled on each with black bars, its end by a typed key, the single-instance rule of the
// session, an output that comes while it runs, and the roles that need X saying so.

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "saver_pictures.h"
#include "sway_session.h"

namespace fendra::e2e {
namespace {

using namespace pictures;

// Where the 640 x 480 frame lands on an output, aspect kept: {left, top, right, bottom}.
struct Area {
    int left, top, right, bottom;
};

// The modes that run on a Wayland desktop: the saver as a host starts it and without a switch, and the
// settings dialog.
struct ModeCase {
    const char* name;
    std::vector<std::string> args;
};

const auto kWaylandModes = ::testing::Values(ModeCase{"SystemStart", {"/s"}}, ModeCase{"EmptyCommandLine", {}},
                                             ModeCase{"Dialog", {"/c"}});

class OnSway : public SwayTest {
protected:
    void SetUp() override
    {
        SwayTest::SetUp();
        if (IsSkipped())
            return;
        WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
        WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
    }

    // The saver's picture is on `output`: the background's green fills the upper half of `frame` and
    // every bar is black.
    bool Covered(const std::string& output, const Area& frame, int width, int height)
    {
        const QImage shot = OutputShot(output);
        if (shot.width() != width || shot.height() != height)
            return false;
        const int middle = (frame.top + frame.bottom) / 2;
        if (Share(shot, frame.left, frame.top + 8, frame.right, middle - 8, kGreen) < 0.6)
            return false;
        if (frame.left > 0 && Share(shot, 0, 0, frame.left, height, kBlack) < 0.99)
            return false;
        if (frame.top > 0 && Share(shot, 0, 0, width, frame.top, kBlack) < 0.99)
            return false;
        return true;
    }

    // Two pictures of `output` a while apart differ inside the frame: the sprites move.
    bool Animated(const std::string& output)
    {
        const QImage first = OutputShot(output);
        return WaitUntil([&] { return OutputShot(output) != first; }, 5s);
    }
};

class TwoOutputs : public OnSway {
protected:
    std::vector<SwayOutput> SwayOutputs() const override { return {{1920, 1080}, {1280, 1024}}; }
};

TEST_F(TwoOutputs, CoversAndAnimatesEveryOutputWithBlackBars)
{
    Process saver = StartFendraOnSway({"/s"});
    // 1920 x 1080 shows the frame 1440 wide with bars left and right; 1280 x 1024 shows it 960 high
    // with bars above and below.
    EXPECT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the first output shows the saver with bars at the sides; " << saver.Stderr();
    EXPECT_TRUE(WaitUntil([&] { return Covered("HEADLESS-2", {0, 32, 1280, 992}, 1280, 1024); }, 10s))
        << "the second output shows the saver with bars above and below";
    EXPECT_TRUE(Animated("HEADLESS-1")) << "the first output's picture changes";
    EXPECT_TRUE(Animated("HEADLESS-2")) << "the second output's picture changes";
    EXPECT_TRUE(WaitUntil(
        [&] {
            const QImage shot = OutputShot("HEADLESS-1");
            return !shot.isNull() && SpritePixels(shot, 240, 0, 1680, 1080) > 0;
        },
        15s))
        << "sprites are drawn over the background";
    EXPECT_TRUE(saver.Running()) << "the saver runs on until input comes";
}

// On an output of scale factor 2 the saver's buffers have the output's own pixels, not its logical
// ones, and say so: the frame is scaled once, by the saver, to the real size.
class ScaledOutput : public OnSway {
protected:
    std::vector<SwayOutput> SwayOutputs() const override { return {{1920, 1080, 2}}; }
};

TEST_F(ScaledOutput, BuffersHaveTheOutputsPixels)
{
    Process saver = StartFendraOnSway({"/s"}, {"WAYLAND_DEBUG=1"});
    EXPECT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the output shows the saver with bars at the sides";
    const std::string requests = saver.Stderr();
    EXPECT_TRUE(std::regex_search(requests, std::regex(R"(wl_surface@\d+\.set_buffer_scale\(2\))")))
        << "the surface's buffers are of scale 2";
    EXPECT_TRUE(std::regex_search(requests, std::regex(R"(create_buffer\(new id wl_buffer@\d+, 0, 1920, 1080, 7680, 1\))")))
        << "the buffers are 1920 x 1080 XRGB8888, the output's own pixels";
}

TEST_F(OnSway, TypedKeyEndsTheSaver)
{
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    TypeOnSway({"a"});
    EXPECT_EQ(saver.Wait(5s), 0) << "a typed key ends the saver with status 0; " << saver.Stderr();
    EXPECT_TRUE(WaitUntil([&] { return !Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 5s))
        << "the output no longer shows the saver";
}

TEST_F(OnSway, FirstDiagonalMovementLatchesAndTheNextEndsTheSaver)
{
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    PointerOnSway({"move", "30", "20"});
    EXPECT_FALSE(saver.Wait(1s).has_value()) << "the first movement only latches the position";
    PointerOnSway({"move", "30", "20"});
    EXPECT_EQ(saver.Wait(5s), 0) << "a movement that changes both coordinates ends the saver; " << saver.Stderr();
}

TEST_F(OnSway, HorizontalMovementsNeverEndTheSaver)
{
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    // Each keeps the row of the latched position, however far it goes.
    PointerOnSway({"move", "40", "0", "wait", "100", "move", "40", "0", "wait", "100", "move", "-200", "0", "wait", "100",
                   "move", "400", "0"});
    EXPECT_FALSE(saver.Wait(1s).has_value()) << "horizontal movements leave the saver running";
    PointerOnSway({"click"});
    EXPECT_EQ(saver.Wait(5s), 0) << "a button ends the saver; " << saver.Stderr();
}

// Started without a switch, the saver ends on a key or a button, never on a movement.
struct EmptyCommandLineCase {
    const char* name;
    bool key;
};

class WithAnEmptyCommandLine : public OnSway, public ::testing::WithParamInterface<EmptyCommandLineCase> {};

TEST_P(WithAnEmptyCommandLine, OnlyKeysAndButtonsEndIt)
{
    Process saver = StartFendraOnSway({});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    PointerOnSway({"move", "30", "20", "wait", "100", "move", "30", "20", "wait", "100", "move", "30", "20"});
    EXPECT_FALSE(saver.Wait(1s).has_value()) << "no movement ends a saver started without a switch";
    if (GetParam().key)
        TypeOnSway({"a"});
    else
        PointerOnSway({"click"});
    EXPECT_EQ(saver.Wait(5s), 0) << "a " << GetParam().name << " ends it with status 0; " << saver.Stderr();
    EXPECT_TRUE(WaitUntil([&] { return !Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 5s))
        << "the output no longer shows the saver";
}

INSTANTIATE_TEST_SUITE_P(Inputs, WithAnEmptyCommandLine,
                         ::testing::Values(EmptyCommandLineCase{"Key", true}, EmptyCommandLineCase{"Button", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stop of a host (swayidle's companion scripts, a session's end) ends the saver as on X11.
TEST_F(OnSway, SigtermEndsTheSaverWithStatusZero)
{
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    EXPECT_EQ(saver.Kill(SIGTERM), 0) << "SIGTERM ends the saver with status 0; " << saver.Stderr();
    EXPECT_TRUE(WaitUntil([&] { return !Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 5s))
        << "the output no longer shows the saver";
}

// The saver has the keyboard to itself over the window that had it: the key that ends it, held a
// while so that its release comes after the saver has begun to end, reaches no other window.
TEST_F(OnSway, ReleaseOfTheEndingKeyReachesNoOtherWindow)
{
    Process listener = OpenKeyListener();
    TypeOnSway({"b"});
    ASSERT_TRUE(WaitUntil([&] { return listener.Stdout() == "ready\nkey pressed\nkey released\n"; }, 5s))
        << "the window below receives keys typed to it: " << listener.Stdout();
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    TypeOnSway({"-P", "a", "-s", "600", "-p", "a"});
    EXPECT_EQ(saver.Wait(5s), 0) << "the key ends the saver; " << saver.Stderr();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(listener.Stdout(), "ready\nkey pressed\nkey released\n")
        << "neither the ending key's press nor its release reached the window below";
}

// The same for the button that ends it: its release, coming after the saver has begun to end, reaches
// no other window.
TEST_F(OnSway, ReleaseOfTheEndingButtonReachesNoOtherWindow)
{
    Process listener = OpenKeyListener();
    // The window's picture is 200 x 200 in the middle of its tile: the pointer goes there first.
    PointerOnSway({"move", "-4000", "-4000", "move", "960", "540", "click"});
    ASSERT_TRUE(WaitUntil([&] { return listener.Stdout() == "ready\nbutton pressed\nbutton released\n"; }, 5s))
        << "the window below receives the buttons pressed over it: " << listener.Stdout();
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    PointerOnSway({"press", "wait", "600", "release"});
    EXPECT_EQ(saver.Wait(5s), 0) << "the button ends the saver; " << saver.Stderr();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(listener.Stdout(), "ready\nbutton pressed\nbutton released\n")
        << "neither the ending button's press nor its release reached the window below";
}

// Over the saver the pointer has no picture for /s and keeps an arrow for the empty command line. grim
// draws no pointer here, so the test reads what the program asks of the compositor (libwayland's
// trace of its requests).
struct PointerCase {
    const char* name;
    std::vector<std::string> args;
    const char* request;
};

class PointerOverTheSaver : public OnSway, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerOverTheSaver, HasThePictureOfItsStart)
{
    Process saver = StartFendraOnSway(GetParam().args, {"WAYLAND_DEBUG=1"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output";
    // One movement, which only latches: the pointer enters the saver's surface.
    PointerOnSway({"move", "30", "20"});
    const std::regex request(GetParam().request);
    EXPECT_TRUE(WaitUntil([&] { return std::regex_search(saver.Stderr(), request); }, 5s))
        << "the saver sets the pointer's picture: " << GetParam().request;
    EXPECT_TRUE(saver.Running()) << "a single movement leaves the saver running";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, PointerOverTheSaver,
    ::testing::Values(PointerCase{"SystemStart", {"/s"}, R"(wl_pointer@\d+\.set_cursor\(\d+, nil, 0, 0\))"},
                      PointerCase{"EmptyCommandLine", {}, R"(wl_pointer@\d+\.set_cursor\(\d+, wl_surface@\d+, \d+, \d+\))"}),
    [](const auto& info) { return std::string(info.param.name); });

// The seat has no keyboard and no pointer until a device is made (wtype's keyboard, the helper's
// pointer), and it loses them when their client ends. The saver follows: it asks for the device when
// the seat gains it, gives it back when the seat loses it, and ends on the input of a device that came
// after others went. Read from libwayland's trace of the saver's requests.
enum class Device { Keyboard, Pointer };

struct DeviceCase {
    const char* name;
    Device device;
};

// What the saver's own connection did with its seat's devices of one kind.
struct DeviceRequests {
    int asked = 0;
    int released = 0;
    // Pointers given the empty picture on entering the saver.
    int hidden = 0;
};

// The trace holds the toolkit's connection too: the saver's is the one that binds the layer shell,
// and its seat is the one it binds after that.
DeviceRequests SaversRequests(const std::string& trace, Device device)
{
    const std::string kind = device == Device::Keyboard ? "keyboard" : "pointer";
    DeviceRequests requests;
    std::smatch found;
    if (!std::regex_search(trace, found, std::regex(R"(-> wl_registry@\d+\.bind\(\d+, "zwlr_layer_shell_v1")")))
        return requests;
    const std::string after = found.suffix();
    if (!std::regex_search(after, found, std::regex(R"re(bind\(\d+, "wl_seat", \d+, new id \[unknown\]@(\d+)\))re")))
        return requests;
    const std::string seat = "-> wl_seat@" + found[1].str() + ".get_" + kind + "(";
    const std::regex asked("-> wl_seat@" + found[1].str() + "\\.get_" + kind + "\\(new id wl_" + kind + "@(\\d+)\\)");
    const std::string rest = found.suffix();
    for (auto at = std::sregex_iterator(rest.begin(), rest.end(), asked); at != std::sregex_iterator(); ++at) {
        ++requests.asked;
        const std::string id = (*at)[1].str();
        const std::string later = rest.substr(static_cast<std::size_t>(at->position() + at->length()));
        // Up to the saver's next device of the kind, which may take the same id once this one is gone.
        const std::string life = later.substr(0, later.find(seat));
        if (life.find("-> wl_" + kind + "@" + id + ".release()") != std::string::npos)
            ++requests.released;
        if (std::regex_search(life, std::regex("-> wl_pointer@" + id + "\\.set_cursor\\(\\d+, nil, 0, 0\\)")))
            ++requests.hidden;
    }
    return requests;
}

class DevicesComingAndGoing : public OnSway, public ::testing::WithParamInterface<DeviceCase> {
protected:
    // A device of the kind comes and goes again with no input.
    void ComesAndGoes()
    {
        if (GetParam().device == Device::Keyboard)
            TypeOnSway({});
        else
            PointerOnSway({"wait", "100"});
    }
    // A device of the kind comes and ends the saver: a key, a button.
    void Ends()
    {
        if (GetParam().device == Device::Keyboard)
            TypeOnSway({"a"});
        else
            PointerOnSway({"click"});
    }
};

TEST_P(DevicesComingAndGoing, AreFollowedAndTheLastOneEndsTheSaver)
{
    Process saver = StartFendraOnSway({"/s"}, {"WAYLAND_DEBUG=1"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output";
    const Device device = GetParam().device;
    EXPECT_EQ(SaversRequests(saver.Stderr(), device).asked, 0) << "the seat starts with no such device";
    constexpr int kRounds = 3;
    for (int round = 1; round <= kRounds; ++round) {
        ComesAndGoes();
        EXPECT_TRUE(WaitUntil([&] { return SaversRequests(saver.Stderr(), device).released == round; }, 5s))
            << "round " << round << ": the saver asked for the device and gave it back with release";
        EXPECT_TRUE(saver.Running()) << "round " << round << ": a device that comes and goes leaves the saver running";
    }
    Ends();
    EXPECT_EQ(saver.Wait(5s), 0) << "the input of the device that came last ends the saver with status 0";
    const DeviceRequests requests = SaversRequests(saver.Stderr(), device);
    EXPECT_EQ(requests.asked, kRounds + 1) << "the saver asked for each device once";
    EXPECT_EQ(requests.released, kRounds + 1) << "and gave each back";
    if (device == Device::Pointer) {
        EXPECT_EQ(requests.hidden, kRounds + 1) << "every pointer that came has no picture over the saver";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DevicesComingAndGoing,
                         ::testing::Values(DeviceCase{"Keyboard", Device::Keyboard}, DeviceCase{"Pointer", Device::Pointer}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key ends the saver though a pointer came, moved and went before the keyboard came.
TEST_F(OnSway, KeyboardThatComesAfterAPointerWentEndsTheSaver)
{
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    PointerOnSway({"move", "30", "20"});
    EXPECT_TRUE(saver.Running()) << "one movement only latches";
    TypeOnSway({"a"});
    EXPECT_EQ(saver.Wait(5s), 0) << "a key of the keyboard that came later ends the saver; " << saver.Stderr();
}

// The compositor gone, nothing the program shows reaches the screen: whichever mode runs says so in
// one line and ends with status 1, as it does when its X server cuts its connection. The program runs
// as the session's user here, as the desktop starts it.
class CompositorGone : public OnSway, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CompositorGone, EndsWithOneLineAndStatusOne)
{
    std::vector<std::string> words = {"-u", "QT_QPA_PLATFORM", ProgramFile().string()};
    words.insert(words.end(), GetParam().args.begin(), GetParam().args.end());
    Process fendra = StartSessionTool("env", words);
    if (GetParam().args == std::vector<std::string> {"/c"}) {
        ASSERT_TRUE(WaitUntil([&] { return SessionTool("swaymsg", {"-t", "get_tree"}).find("Fendraの設定") != std::string::npos; }, 10s))
            << "the dialog is on the output; " << fendra.Stderr();
    } else {
        ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
            << "the saver is on the output; " << fendra.Stderr();
    }
    StopSway();
    ExpectOneLineAndStatusOne(fendra, "the Wayland compositor \"" + WaylandDisplay() + "\" closed the connection");
}

INSTANTIATE_TEST_SUITE_P(Modes, CompositorGone, kWaylandModes, [](const auto& info) { return std::string(info.param.name); });

// Where the session also names an X display, the toolkit's windows go there and only the saver's own
// connection sees its compositor go: it says so in the same way.
TEST_F(OnSway, CompositorGoneUnderTheSaverAloneEndsItWithOneLine)
{
    Process saver = StartFendraOnSway({"/s"}, {"DISPLAY=" + Display()});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the output; " << saver.Stderr();
    StopSway();
    EXPECT_EQ(saver.Wait(5s), 1) << "the saver ends with status 1; " << saver.Stderr();
    EXPECT_NE(saver.Stderr().find("fendra: the Wayland compositor \"" + WaylandDisplay() +
                                  "\" closed the connection that draws the frames\n"),
              std::string::npos)
        << "it says why: " << saver.Stderr();
}

// While a saver runs in the session, a second saver or the settings dialog ends at once.
struct SecondStartCase {
    const char* name;
    std::vector<std::string> args;
};

class WhileTheSaverRuns : public OnSway, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(WhileTheSaverRuns, ASecondStartEndsAtOnce)
{
    Process first = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the first saver is on the output; " << first.Stderr();
    Process second = StartFendraOnSway(GetParam().args);
    EXPECT_EQ(second.Wait(3s), 0) << "the " << GetParam().name << " started in the same session ends at once with status 0";
    EXPECT_TRUE(first.Running()) << "the first saver runs on";
}

INSTANTIATE_TEST_SUITE_P(Starts, WhileTheSaverRuns,
                         ::testing::Values(SecondStartCase{"Saver", {"/s"}}, SecondStartCase{"Dialog", {"/c"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnSway, SaverEndedByACrashLeavesNoLockBehind)
{
    Process first = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the first saver is on the output; " << first.Stderr();
    first.Kill(9);
    Process second = StartFendraOnSway({"/s"});
    EXPECT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "a saver started after one was killed runs; " << second.Stderr();
    EXPECT_TRUE(second.Running()) << "the new saver runs on";
}

TEST_F(OnSway, OutputCreatedWhileItRunsIsCoveredWithinASecond)
{
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 10s))
        << "the saver is on the first output; " << saver.Stderr();
    const auto created = std::chrono::steady_clock::now();
    SessionTool("swaymsg", {"create_output"});
    SessionTool("swaymsg", {"output HEADLESS-1 position 0 0, output HEADLESS-2 mode 1280x1024 position 1920 0"});
    EXPECT_TRUE(WaitUntil([&] { return Covered("HEADLESS-2", {0, 32, 1280, 992}, 1280, 1024); }, 5s))
        << "the new output shows the saver";
    EXPECT_LT(std::chrono::steady_clock::now() - created, 1s) << "within a second";
}

TEST_F(TwoOutputs, OutputThatGoesLosesItsSurfaceAndOneThatComesBackGetsOne)
{
    Process saver = StartFendraOnSway({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-2", {0, 32, 1280, 992}, 1280, 1024); }, 10s))
        << "the saver is on the second output; " << saver.Stderr();
    SessionTool("swaymsg", {"output HEADLESS-2 disable"});
    EXPECT_TRUE(Animated("HEADLESS-1")) << "the first output animates on without the second";
    EXPECT_TRUE(saver.Running()) << "an output going does not end the saver";
    SessionTool("swaymsg", {"output HEADLESS-2 enable"});
    EXPECT_TRUE(WaitUntil([&] { return Covered("HEADLESS-2", {0, 32, 1280, 992}, 1280, 1024); }, 5s))
        << "the output that came back shows the saver again";
}

// The node of sway's tree named `name`, an empty object when there is none.
QJsonObject NodeNamed(const QJsonObject& node, const QString& name)
{
    if (node.value("name").toString() == name)
        return node;
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(children).toArray()) {
            const QJsonObject found = NodeNamed(child.toObject(), name);
            if (!found.isEmpty())
                return found;
        }
    return {};
}

// The settings dialog comes through the toolkit's Wayland platform: a fixed-size window that sway
// floats, centred on the output, and while it is open a saver start ends at once.
TEST_F(OnSway, DialogFloatsCentredAndKeepsTheSaverOut)
{
    Process dialog = StartFendraOnSway({"/c"});
    QJsonObject node;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string tree = SessionTool("swaymsg", {"-t", "get_tree"});
            node = NodeNamed(QJsonDocument::fromJson(QByteArray::fromStdString(tree)).object(), "Fendraの設定");
            return !node.isEmpty() && node.value("visible").toBool();
        },
        10s))
        << "the dialog's window is on the output; " << dialog.Stderr();
    EXPECT_EQ(node.value("type").toString(), "floating_con") << "sway floats the fixed-size dialog";
    const QJsonObject rect = node.value("rect").toObject();
    const int centreX = rect.value("x").toInt() + rect.value("width").toInt() / 2;
    const int centreY = rect.value("y").toInt() + rect.value("height").toInt() / 2;
    EXPECT_NEAR(centreX, 960, 2) << "the dialog is centred across the output";
    EXPECT_NEAR(centreY, 540, 20) << "the dialog is centred down the output (its title bar above it)";
    // Inside sway's frame the dialog keeps its own size and looks as it does on X11.
    const QJsonObject inner = node.value("window_rect").toObject();
    EXPECT_EQ(inner.value("width").toInt(), 517) << "the dialog keeps its width";
    EXPECT_EQ(inner.value("height").toInt(), 425) << "the dialog keeps its height";
    const QImage reference = QImage(QString::fromStdString(DialogReferencePicture().string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(reference.size(), QSize(517, 425)) << "the reference picture is there";
    // Where sway has put it by the time of the picture: its first place may still change.
    QPoint at;
    double differing = 1;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string tree = SessionTool("swaymsg", {"-t", "get_tree"});
            const QJsonObject now = NodeNamed(QJsonDocument::fromJson(QByteArray::fromStdString(tree)).object(), "Fendraの設定");
            at = QPoint(now.value("rect").toObject().value("x").toInt() + now.value("window_rect").toObject().value("x").toInt(),
                        now.value("rect").toObject().value("y").toInt() + now.value("window_rect").toObject().value("y").toInt());
            const QImage shot = OutputShot("HEADLESS-1");
            shot.save(QString::fromStdString((WorkDir() / "dialog.png").string()));
            differing = DifferingShare(shot.copy(QRect(at, QSize(517, 425))), reference, 48);
            return differing < 0.02;
        },
        5s))
        << "the dialog at " << at.x() << ", " << at.y() << " looks like its picture on X11 (" << differing * 100
        << " % of its pixels differ); this one is in " << WorkDir() / "dialog.png";
    Process saver = StartFendraOnSway({"/s"});
    EXPECT_EQ(saver.Wait(3s), 0) << "a saver started while the dialog is open ends at once";
    EXPECT_TRUE(dialog.Running()) << "the dialog stays";
}

// Without the prepared pictures the saver asks for the settings dialog in a message box, which comes
// to sway through the toolkit's Wayland platform; meanwhile the saver's lock keeps a second start out.
TEST_F(SwayTest, MissingPicturesAskForTheDialogInAMessageBox)
{
    Process saver = StartFendraOnSway({"/s"});
    QJsonObject node;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string tree = SessionTool("swaymsg", {"-t", "get_tree"});
            node = NodeNamed(QJsonDocument::fromJson(QByteArray::fromStdString(tree)).object(), "Fendra");
            return !node.isEmpty() && node.value("visible").toBool();
        },
        10s))
        << "the message box is on the output; " << saver.Stderr();
    Process second = StartFendraOnSway({"/s"});
    EXPECT_EQ(second.Wait(3s), 0) << "a second start ends at once while the message waits";
    TypeOnSway({"-k", "Return"});
    EXPECT_EQ(saver.Wait(5s), 0) << "answering the message ends the program with status 0; " << saver.Stderr();
}

// swayidle, the idle daemon of sway, starts the saver after the idle time and a key ends it. The daemon
// runs as sway's user, and so does the saver it starts: that user's settings folder holds the pictures.
TEST_F(OnSway, SwayidleStartsTheSaverAfterTheIdleTime)
{
    const std::filesystem::path settings = NobodysHome() / ".config" / "fendra";
    std::filesystem::create_directories(settings);
    std::ofstream(settings / "Fendra_Obj.bmp", std::ios::binary) << ObjectPicture();
    std::ofstream(settings / "Fendra_Back.bmp", std::ios::binary) << BackgroundPicture();
    for (const auto& path : {NobodysHome() / ".config", settings, settings / "Fendra_Obj.bmp", settings / "Fendra_Back.bmp"})
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << "the user owns " << path;
    Process idle = StartSessionTool("swayidle", {"-w", "timeout", "2", ProgramFile().string() + " /s"});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 6s))
        << "the saver comes after two idle seconds; " << idle.Stderr();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "within 3 s of no input (and a screenshot)";
    TypeOnSway({"a"});
    EXPECT_TRUE(WaitUntil([&] { return !Covered("HEADLESS-1", {240, 0, 1680, 1080}, 1920, 1080); }, 5s))
        << "a key ends the saver";
    EXPECT_TRUE(idle.Running()) << "the daemon goes on waiting for the next idle time";
}

// Without the layer shell (weston has none), the saver is a full-screen xdg toplevel on each output.
// Weston's headless back end has no seat: this test looks at the drawing alone.
class OnWeston : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        if (std::system("command -v weston >/dev/null 2>&1 && command -v weston-screenshooter >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "weston is not installed (Debian package weston)";
        WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
        WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
        NobodysHome();
        // --debug offers the screenshooter.
        weston_ = StartAsNobody("weston", {"--backend=headless-backend.so", "--use-pixman", "--width=1280",
                                           "--height=1024", "--socket=wayland-fendra", "--debug", "--idle-time=0"});
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(RuntimeDir() / "wayland-fendra"); }, 10s))
            << "weston starts: " << weston_.Stderr();
    }
    void TearDown() override
    {
        if (weston_.Running())
            weston_.Kill(SIGTERM);
        E2eTest::TearDown();
    }

    std::filesystem::path RuntimeDir() const { return WorkDir() / "nobody-runtime"; }

    // The output's picture through weston's screenshooter, which writes it into the current folder.
    QImage Shot()
    {
        namespace fs = std::filesystem;
        const fs::path folder = NobodysHome() / ("shot-" + std::to_string(++shots_));
        fs::create_directories(folder);
        if (::chown(folder.c_str(), kNobody, kNobody) != 0)
            return {};
        Process shooter = StartAsNobody("sh", {"-c", "cd " + folder.string() + " && weston-screenshooter"},
                                        {"WAYLAND_DISPLAY=wayland-fendra"});
        if (shooter.Wait(10s) != 0)
            return {};
        for (const auto& entry : fs::directory_iterator(folder))
            return QImage(QString::fromStdString(entry.path().string())).convertToFormat(QImage::Format_RGB32);
        return {};
    }

    Process weston_;
    int shots_ = 0;
};

TEST_F(OnWeston, FullScreenToplevelDrawsTheAnimation)
{
    Process saver = Start("env", {"-u", "DISPLAY", "-u", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY=wayland-fendra",
                                  "XDG_RUNTIME_DIR=" + RuntimeDir().string(), ProgramFile().string(), "/s"},
                          ProgramDir());
    // 1280 x 1024 shows the frame 960 high with bars above and below.
    const auto covered = [&](const QImage& shot) {
        return shot.width() == 1280 && shot.height() == 1024 && Share(shot, 0, 40, 1280, 500, kGreen) > 0.6 &&
               Share(shot, 0, 0, 1280, 32, kBlack) > 0.99 && Share(shot, 0, 992, 1280, 1024, kBlack) > 0.99;
    };
    QImage first;
    ASSERT_TRUE(WaitUntil([&] { return covered(first = Shot()); }, 10s))
        << "the saver fills weston's output, with bars above and below; " << saver.Stderr();
    EXPECT_TRUE(WaitUntil([&] { return Shot() != first; }, 5s)) << "the picture changes";
    EXPECT_TRUE(saver.Running()) << "the saver runs on";
}

// A session whose compositor has gone (its name still set, nothing answering on its socket) and which
// has no X display: the saver and the dialog can show nothing anywhere, and say why in one line.
class SilentCompositor : public E2eTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SilentCompositor, SaysSoInOneLineAndEndsWithStatusOne)
{
    const std::filesystem::path runtime = WorkDir() / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> words = {"-u", "DISPLAY", "-u", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY=wayland-gone",
                                      "XDG_RUNTIME_DIR=" + runtime.string(), ProgramFile().string()};
    words.insert(words.end(), GetParam().args.begin(), GetParam().args.end());
    Process fendra = Start("env", words, ProgramDir());
    ExpectOneLineAndStatusOne(fendra, "the Wayland compositor \"wayland-gone\" does not answer, and there is no X display");
}

INSTANTIATE_TEST_SUITE_P(Modes, SilentCompositor, kWaylandModes, [](const auto& info) { return std::string(info.param.name); });

// The toolkit's Wayland platform is a package of its own, only recommended by Fendra's: without it the
// saver and the dialog say what is missing in one line, where the toolkit would abort. The program's
// folder gets a qt.conf that shows the toolkit every plugin of the system's but the Wayland ones.
class WithoutTheToolkitsWaylandPlatform : public OnSway, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override
    {
        OnSway::SetUp();
        if (IsSkipped())
            return;
        namespace fs = std::filesystem;
        const fs::path system = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
        const fs::path plugins = WorkDir() / "plugins";
        fs::create_directories(plugins / "platforms");
        for (const auto& entry : fs::directory_iterator(system))
            if (entry.path().filename() != "platforms")
                fs::create_directory_symlink(entry.path(), plugins / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(system / "platforms"))
            if (entry.path().filename().string().find("wayland") == std::string::npos)
                fs::create_symlink(entry.path(), plugins / "platforms" / entry.path().filename());
        std::ofstream(ProgramDir() / "qt.conf") << "[Paths]\nPlugins=" << plugins.string() << "\n";
    }
};

TEST_P(WithoutTheToolkitsWaylandPlatform, SaysWhatIsMissingInOneLine)
{
    Process fendra = StartSessionTool("env", [&] {
        std::vector<std::string> words = {"-u", "QT_QPA_PLATFORM", ProgramFile().string()};
        words.insert(words.end(), GetParam().args.begin(), GetParam().args.end());
        return words;
    }());
    ExpectOneLineAndStatusOne(fendra, "the window toolkit's Wayland platform is not installed (Debian package qt6-wayland)");
}

INSTANTIATE_TEST_SUITE_P(Modes, WithoutTheToolkitsWaylandPlatform, kWaylandModes,
                         [](const auto& info) { return std::string(info.param.name); });

// The roles that name X windows cannot run in a Wayland session without X: one line, status 1.
struct XOnlyCase {
    const char* name;
    std::vector<std::string> args;
};

class XOnlyRoles : public OnSway, public ::testing::WithParamInterface<XOnlyCase> {};

TEST_P(XOnlyRoles, SayOneLineAndEndWithStatusOne)
{
    Process fendra = StartFendraOnSway(GetParam().args);
    EXPECT_EQ(fendra.Wait(10s), 1) << "the role ends with status 1";
    const std::string err = fendra.Stderr();
    EXPECT_NE(err.find("fendra: this needs an X11 window, and this Wayland session has no X display"),
              std::string::npos)
        << "it says why: " << err;
}

INSTANTIATE_TEST_SUITE_P(Roles, XOnlyRoles,
                         ::testing::Values(XOnlyCase{"Preview", {"/p", "1234"}}, XOnlyCase{"Root", {"-root"}},
                                           XOnlyCase{"WindowId", {"-window-id", "0x400001"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
