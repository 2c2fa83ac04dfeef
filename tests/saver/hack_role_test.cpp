// The saver run as a hack of the screen-saver daemon: the same frames, with input, the pointer and the
// screen-saver state left to the daemon, and the dialog's defaults before any picture was prepared.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "saver_fakes.h"

namespace fendra::testing {
namespace {

// Drives the saver's form from Load() to the end of the program with a HackRole attached, and
// judges the run by what was logged. RunUntilStopped() hooks the event step, which moves the tick
// count on, lets a test send input and at last sets the shell's stop flag. The render and shell
// fakes write into the system's own call log, so one list holds the order of their calls. Pictures
// and readable files must be set before the run starts, as the whole run happens inside Load().
const std::string kObj = "/fendra/Fendra_Obj.bmp";
const std::string kBack = "/fendra/Fendra_Back.bmp";

using Pictures = std::map<std::string, std::vector<std::uint8_t>>;
// Three bytes stand for a picture here, and the last tells them apart: 1 and 2 are the defaults, 3
// and 4 in the tests below the given ones, so a comparison shows where each picture came from.
const Pictures kDefaults = {{"Fendra_Obj.bmp", {'B', 'M', 1}}, {"Fendra_Back.bmp", {'B', 'M', 2}}};

// Compares the text before the first parenthesis, so "InitDraw(4242)" is kept for the name
// "InitDraw" whatever its argument. Order and repeats stay as logged, which lets a test compare
// sequences.
std::vector<std::string> Named(const std::vector<std::string>& calls, const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (const std::string& call : calls)
        if (std::find(names.begin(), names.end(), call.substr(0, call.find('('))) != names.end())
            kept.push_back(call);
    return kept;
}

// The names of everything the saver asks of the system about the pointer, input and screen saving.
const std::vector<std::string> kSystemState = {"ShowCursor", "SystemParametersInfoA", "VerifyScreenSavePwd",
                                               "GetVersionExA"};

// A hack's run over the fakes, started with the command line CommandLine() gives.
template <class Param>
class HackFixture : public ::testing::TestWithParam<Param> {
protected:
    // Asked for in SetUp() and not in a constructor, because a virtual call during the base's
    // construction would not reach the derived class.
    virtual std::string CommandLine() const = 0;
    void SetUp() override
    {
        host.toolkit.commandLine = CommandLine();
        host.toolkit.readableFiles = {kObj, kBack};
        host.system.onQueryPerformanceCounter = [](FakeSystem& s) { s.counter += 16667; };
    }
    // Runs frames, each 5 s of the tick count, doing `inFrame(n)` in frame n's event step, until the
    // daemon stops the hack in frame `stopFrame`; whether the program ended.
    bool RunUntilStopped(int stopFrame, std::function<void(int)> inFrame = {})
    {
        // The counter n lives in the lambda itself and the lambda is mutable, so it keeps counting
        // from one event step to the next; it is 1 in the first frame.
        host.toolkit.onDoEvents = [this, stopFrame, inFrame, n = 0](FakeToolkit&) mutable {
            host.system.ticks += 5000;
            ++n;
            if (inFrame)
                inFrame(n);
            // The flip comes before the event step in a frame, so the frame that sets the stop has
            // already been counted: stopFrame 3 gives three flips.
            if (n == stopFrame)
                shell.stopRequested = true;
        };
        try {
            form.Load();
        } catch (const ProcessEnded&) {
            // The end of the program reaches the test as this exception; any other exception goes
            // on to gtest and fails the test.
            return true;
        }
        return false;
    }
    int Frames() const
    {
        return static_cast<int>(std::count(host.system.calls.begin(), host.system.calls.end(), "FlipScreen()"));
    }

    FakeHost host;
    HeadlessScreen screen;
    RunContext run{host.ctx, screen};
    RecordingRender render{host.system.calls};
    FakeShell shell{host.system.calls};
    int defaultsMade = 0;
    // The form gets the role's address, so a test can still fill GivenPictures after the fixture
    // was built. The callback counts its calls in defaultsMade, which tells a run that made the
    // defaults from one that found pictures elsewhere.
    HackRole role{[this] {
                      ++defaultsMade;
                      return kDefaults;
                  },
                  {}};
    Fendra_S form{run, render, shell, &role};
};

class HackRun : public HackFixture<const char*> {
protected:
    std::string CommandLine() const override { return GetParam(); }
};

TEST_P(HackRun, RunsTheSaversFramesUntilTheDaemonStopsItAndTouchesNothingOfTheSystem)
{
    ASSERT_TRUE(RunUntilStopped(3)) << "the program ends";
    EXPECT_EQ(Frames(), 3) << "frames ran until the stop";
    EXPECT_EQ(Named(host.system.calls, {"CreateWindow", "InitDraw", "InitKeyboard", "TermDraw", "TermKeyboard",
                                        "CloseWindow"}),
              (std::vector<std::string>{"CreateWindow()", "InitDraw(4242)", "InitKeyboard(4242)", "TermDraw(4242)",
                                        "TermKeyboard()", "CloseWindow()"}))
        << "the saver's own set-up and teardown, in the daemon's window";
    EXPECT_EQ(Named(host.system.calls, kSystemState), std::vector<std::string>{})
        << "no pointer change, no password, no screen-saver state";
    EXPECT_EQ(host.toolkit.calls.back(), "End()") << "the program ends last";
    EXPECT_EQ(defaultsMade, 0) << "with prepared pictures, the defaults are not made";
    EXPECT_TRUE(run.Render.PicturesInMemory.empty()) << "the prepared pictures are read from their files";
    EXPECT_EQ(host.toolkit.standardError, "") << "nothing is said";
}

TEST_P(HackRun, NoKeyButtonOrMovementEndsIt)
{
    // Input comes in frames 1 to 3 and the stop in frame 4. Had the key in frame 1 ended the run,
    // only one flip would be in the log.
    ASSERT_TRUE(RunUntilStopped(4, [this](int frame) {
        if (frame == 1)
            form.KeyDown();
        if (frame == 2)
            form.MouseDown();
        if (frame == 3) {
            form.MouseMove(10, 10);
            form.MouseMove(200, 300);
            form.MouseMove(5, 400);
        }
    }));
    EXPECT_EQ(Frames(), 4) << "the hack ran on until the daemon stopped it";
    EXPECT_EQ(Named(host.system.calls, kSystemState), std::vector<std::string>{}) << "no exit request was made";
}

TEST_P(HackRun, BeforeAnyPictureWasPreparedShowsTheDialogsDefaultsAndSaysSoOnce)
{
    // The background is still readable, yet both pictures are expected from the defaults: one
    // absent file is enough to replace the pair.
    host.toolkit.readableFiles = {kBack};
    ASSERT_TRUE(RunUntilStopped(2)) << "the program ends when stopped, not at once";
    EXPECT_EQ(Frames(), 2) << "the frames ran";
    EXPECT_EQ(std::count_if(host.toolkit.calls.begin(), host.toolkit.calls.end(),
                            [](const std::string& c) { return c.rfind("MsgBox(", 0) == 0; }),
              0)
        << "no message box, which no one could answer under a locked screen";
    EXPECT_EQ(defaultsMade, 1) << "the defaults were made once";
    EXPECT_EQ(run.Render.PicturesInMemory, kDefaults) << "the surface table takes the defaults";
    const std::string& said = host.toolkit.standardError;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line on standard error: " << said;
    EXPECT_NE(said.find("fendra /c"), std::string::npos) << "saying how to choose the pictures: " << said;
}

TEST_P(HackRun, PicturesGivenOnTheCommandLineTakeThePlaceOfThePreparedOnes)
{
    const Pictures given = {{"Fendra_Obj.bmp", {'B', 'M', 3}}, {"Fendra_Back.bmp", {'B', 'M', 4}}};
    // Both prepared files stay readable from SetUp(), so this shows that the given pictures win
    // over them.
    role.GivenPictures = given;
    ASSERT_TRUE(RunUntilStopped(2)) << "the program ends when stopped";
    EXPECT_EQ(run.Render.PicturesInMemory, given) << "the surface table takes both given pictures";
    EXPECT_EQ(defaultsMade, 0) << "the defaults are not made";
    EXPECT_EQ(host.toolkit.standardError, "") << "nothing is said";
}

struct GivenCase {
    const char* name;
    Pictures given;
    Pictures shown;         // what the surface table takes from memory
    const char* saidShown;  // what the one line on standard error names as shown, or nullptr for silence
};

void PrintTo(const GivenCase& c, std::ostream* os) { *os << c.name; }

class HackGivenPicture : public HackFixture<GivenCase> {
protected:
    std::string CommandLine() const override { return "-root"; }
    const GivenCase& Case() const { return GetParam(); }
};

// With no picture prepared yet, what was given is shown and only the rest comes from the defaults.
TEST_P(HackGivenPicture, BeforeAnyPictureWasPreparedOnlyWhatWasNotGivenIsADefault)
{
    host.toolkit.readableFiles = {};
    role.GivenPictures = Case().given;
    ASSERT_TRUE(RunUntilStopped(2)) << "the program ends when stopped";
    EXPECT_EQ(run.Render.PicturesInMemory, Case().shown) << "the pictures the surface table takes";
    const std::string& said = host.toolkit.standardError;
    if (!Case().saidShown) {
        EXPECT_EQ(said, "") << "nothing is said when both were given";
        return;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line on standard error: " << said;
    // The full stop belongs to the match: "showing the built-in object 1." is not found in a line
    // that goes on with "over the built-in background 1", so naming too much fails as well.
    EXPECT_NE(said.find(std::string("showing ") + Case().saidShown + "."), std::string::npos)
        << "naming what is shown of the defaults: " << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HackGivenPicture,
    ::testing::Values(
        GivenCase{"ObjectGiven", {{"Fendra_Obj.bmp", {'B', 'M', 3}}},
                  {{"Fendra_Obj.bmp", {'B', 'M', 3}}, {"Fendra_Back.bmp", {'B', 'M', 2}}}, "the built-in background 1"},
        GivenCase{"BackgroundGiven", {{"Fendra_Back.bmp", {'B', 'M', 4}}},
                  {{"Fendra_Obj.bmp", {'B', 'M', 1}}, {"Fendra_Back.bmp", {'B', 'M', 4}}}, "the built-in object 1"},
        GivenCase{"BothGiven", {{"Fendra_Obj.bmp", {'B', 'M', 3}}, {"Fendra_Back.bmp", {'B', 'M', 4}}},
                  {{"Fendra_Obj.bmp", {'B', 'M', 3}}, {"Fendra_Back.bmp", {'B', 'M', 4}}}, nullptr},
        GivenCase{"NoneGiven", {}, kDefaults, "the built-in object 1 over the built-in background 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The daemon's command lines, and one that a system start would give: the hack ignores it.
INSTANTIATE_TEST_SUITE_P(CommandLines, HackRun, ::testing::Values("-root", "--window-id 0x40002c", "/s"),
                         [](const auto& info) {
                             // Gtest takes only letters, digits and underscores in a test name, so
                             // the lines are mapped to words. Any line other than the two compared
                             // here becomes WindowId, and a fourth value would need a name of its
                             // own, as names must not repeat.
                             const std::string line = info.param;
                             return line == "/s" ? std::string("SystemStart")
                                                 : line == "-root" ? std::string("Root") : std::string("WindowId");
                         });

} // namespace
} // namespace fendra::testing
