// The saver's start, its frames, the population cycle and the end of the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/base/error.h"
#include "saver_fakes.h"

namespace fendra::testing {
namespace {

// Tests the saver at three depths over one fake system: single calls of RunFrame() and
// StartPass(), the population step alone against a hand-set tick count, and whole runs through
// Load(). The Frame fixture puts the run state in place itself, with one live sprite and a
// PopulationCycle that the steps carry forward. The Run fixture leaves the set-up to Load() and
// can end the run from the event step. Results are read from the shared call log, the toolkit's
// log and the sprite table, so the order of calls is tested as much as their effect.
const std::string kObj = "/fendra/Fendra_Obj.bmp";
const std::string kBack = "/fendra/Fendra_Back.bmp";

int LiveCount(const SpriteTable& sprites)
{
    int n = 0;
    for (const Sprite& s : sprites)
        n += s.Live ? 1 : 0;
    return n;
}

// The calls whose name is one of `names`, in their order.
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        const std::string name = call.substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end())
            kept.push_back(call);
    }
    return kept;
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadPictures(h.run);
        h.run.Running = true;
        // The table starts with a single slot that is not live, and AddSprite() fills it. The
        // later counts rest on this one sprite: step 1 gives 2 live sprites, step 10 gives 11 in
        // 11 slots.
        h.state().Sprites.assign(1, Sprite{});
        h.form.AddSprite();
        // Drops what the set-up logged, because the StartPass test compares the toolkit's whole
        // log and not a part of it.
        h.host.toolkit.calls.clear();
        // Every counter read moves the clock on by 1/60 s.
        h.host.system.onQueryPerformanceCounter = [](FakeSystem& s) { s.counter += 16667; };
        // Puts the event step into the same log as the drawing calls, since its place between the
        // clear and the second counter read is part of what is tested.
        h.host.toolkit.onDoEvents = [this](FakeToolkit&) { h.calls().push_back("DoEvents()"); };
    }
    SaverHarness h;
    PopulationCycle cycle;
};

TEST_F(Frame, RunsItsStepsInOrder)
{
    h.form.RunFrame(cycle);
    // The background is drawn before BeginScene() and the sprite between the scene calls. The
    // counter is read again only after the events, so the measured time includes them, and the
    // tick count that times the population comes last.
    const std::vector<std::string> expected = {
        "QueryPerformanceFrequency()", "QueryPerformanceCounter()", "DrawSprite(1)", "BeginScene()",
        "DrawSprite(0)", "EndScene()", "FlipScreen()", "ClearBackBuffer()", "DoEvents()",
        "QueryPerformanceCounter()", "GetTickCount()", "GetTickCount()"};
    EXPECT_EQ(h.calls(), expected) << "background, sprites in their scene, flip, clear, events, time, population";
    // Every field not named is 0 (false): the origin, the source corner, the blend, the factors, the turn.
    const DrawCall background{
        .SurfaceIndex = 1, .SrcWidth = 512, .SrcHeight = 384, .DestWidth = 640, .DestHeight = 480};
    EXPECT_EQ(h.render.draws.at(0), background) << "the background is stretched over the whole screen";
}

TEST_F(Frame, FirstFrameMovesNothingAndRunsPopulationStepOne)
{
    const Sprite before = h.state().Sprites[0];
    h.form.RunFrame(cycle);
    EXPECT_EQ(h.state().Sprites[0], before) << "FrameTime is 0 in the first frame";
    EXPECT_EQ(LiveCount(h.state().Sprites), 2) << "population step 1 runs on the first frame";
    EXPECT_EQ(cycle.StepCount, 1) << "step 1 counted";
    EXPECT_EQ(cycle.NextStepTime, 5000) << "the next step 5 s later";
    // Two counter reads one hook apart differ by 16667, and the frequency is 1000000, so the frame
    // lasts 0.016667 s. That value is for the next frame; the sprite above was moved with 0.
    EXPECT_DOUBLE_EQ(h.state().FrameTime, 16667.0 / 1000000.0) << "the frame's duration by the counter";
}

TEST_F(Frame, AnExitRequestInTheEventStepStillLetsTimeAndPopulationRun)
{
    // Replaces the logging hook, so the key arrives after the flip and before the time is
    // measured. Running is cleared in mid-frame, and RunFrame() must still finish its remaining
    // steps.
    h.host.toolkit.onDoEvents = [this](FakeToolkit&) { h.form.KeyDown(); };
    h.form.RunFrame(cycle);
    EXPECT_FALSE(h.run.Running) << "the key cleared Running";
    EXPECT_GT(h.state().FrameTime, 0.0) << "step 7 measured the frame";
    EXPECT_EQ(LiveCount(h.state().Sprites), 2) << "step 8 still added a sprite";
}

TEST_F(Frame, AZeroCounterFrequencyIsAnError)
{
    h.host.system.frequency = 0;
    EXPECT_THROW(h.form.RunFrame(cycle), HostError) << "the frame time cannot be measured";
}

TEST_F(Frame, StartPassGivesTheFirstSpriteAFreshScaleAndAlpha)
{
    // The first value is the greatest float below 1: 0.99999994 x 25 + 0.4 is just under 25.4,
    // whose floor 25 gives 2.5. The second goes into Alpha unchanged, which shows that the passes
    // draw in this order.
    h.host.toolkit.randoms = {0.99999994f, 0.25f};
    h.form.StartPass();
    EXPECT_EQ(h.state().Sprites[0].Scale, 2.5f) << "floor(r x 25 + 0.4) / 10 reaches 2.5 at most";
    EXPECT_EQ(h.state().Sprites[0].Alpha, 0.25f) << "Alpha from the second pass";
    EXPECT_EQ(h.host.toolkit.calls, (std::vector<std::string>{"Randomize()", "Rnd()", "Randomize()", "Rnd()"}))
        << "each pass reseeds first";
}

struct PopulationRow {
    int step;
    int stepCount;
    int live;
};

// StepCount climbs to 11 and falls to 0, so it cannot tell the direction by itself: 10 goes with
// 11 live sprites on the way up (step 10) and with 10 on the way down (step 12). The turns at
// steps 11 and 22 leave the number of live sprites as it was. Step 23 repeats step 1, which makes
// a cycle 22 steps or 110 s long.
TEST_F(Frame, PopulationCycleGrowsToElevenShrinksToOneAndTheTableStaysAtEleven)
{
    // Steps counted from the first frame; each row: the step, StepCount and live sprites after it.
    const std::vector<PopulationRow> table = {
        {1, 1, 2},   {2, 2, 3},   {3, 3, 4},   {4, 4, 5},   {5, 5, 6},   {6, 6, 7},   {7, 7, 8},   {8, 8, 9},
        {9, 9, 10},  {10, 10, 11}, {11, 11, 11}, {12, 10, 10}, {13, 9, 9},  {14, 8, 8},  {15, 7, 7},  {16, 6, 6},
        {17, 5, 5},  {18, 4, 4},  {19, 3, 3},  {20, 2, 2},  {21, 1, 1},  {22, 0, 1},  {23, 1, 2}};
    std::uint32_t now = 0;
    for (const PopulationRow& row : table) {
        // Each row makes two calls: at 0 ms step 1 is due and sets the next to 5000, at 4999
        // nothing may happen, and at 5000, the next row's time, step 2 is due. The boundary itself
        // counts as due.
        h.host.system.ticks = now;
        h.form.PopulationStep(cycle);
        EXPECT_EQ(cycle.StepCount, row.stepCount) << "StepCount after step " << row.step;
        EXPECT_EQ(LiveCount(h.state().Sprites), row.live) << "live sprites after step " << row.step;
        EXPECT_LE(h.state().Sprites.size(), 11u) << "the table after step " << row.step;
        // Nothing happens until the next 5 s have passed.
        h.host.system.ticks = now + 4999;
        h.form.PopulationStep(cycle);
        EXPECT_EQ(cycle.StepCount, row.stepCount) << "no step 4999 ms after step " << row.step;
        now += 5000;
    }
    EXPECT_EQ(h.state().Sprites.size(), 11u) << "the table reached 11 slots in the first cycle";
    // Goes on from the table with the same cycle and clock: step 24 comes at 115000 ms. Up to step
    // 90 this runs past the fourth full cycle, which ends with step 88.
    for (int step = 24; step <= 90; ++step) {
        h.host.system.ticks = now;
        h.form.PopulationStep(cycle);
        now += 5000;
        const int live = LiveCount(h.state().Sprites);
        EXPECT_TRUE(live >= 1 && live <= 11) << "between 1 and 11 live sprites after step " << step;
        EXPECT_EQ(h.state().Sprites.size(), 11u) << "the table stays at 11 slots, step " << step;
        // Together with the check on the live count this means that, whenever a single sprite is
        // left, it is the one in slot 10.
        EXPECT_TRUE(h.state().Sprites[10].Live) << "slot 10 is never retired after the first cycle, step " << step;
    }
}

struct TickCase {
    const char* name;
    std::uint32_t start;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class TickWrap : public Frame, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickWrap, StepsComeEveryFiveSecondsAcrossTheTickCountsTurns)
{
    // 20 s of frames every 100 ms from the start value: steps at 0, 5, 10, 15 and 20 s.
    std::vector<std::uint32_t> stepTimes;
    for (std::uint32_t elapsed = 0; elapsed <= 20000; elapsed += 100) {
        // The sum is unsigned and wraps modulo 2^32: from 0xffffffff - 7000 the tick count is 0
        // again at 7001 ms, between the steps at 5000 and 10000 ms.
        h.host.system.ticks = GetParam().start + elapsed;
        const int before = cycle.StepCount;
        h.form.PopulationStep(cycle);
        if (cycle.StepCount != before)
            stepTimes.push_back(elapsed);
    }
    EXPECT_EQ(stepTimes, (std::vector<std::uint32_t>{0, 5000, 10000, 15000, 20000}))
        << "the rhythm holds from tick " << GetParam().start;
}

// AcrossTheSignChange reaches 0x80000000 after 7001 ms, where a signed 32-bit reading turns
// negative; StartingNegative begins beyond that point, and the first step must come at once there
// too.
INSTANTIATE_TEST_SUITE_P(Cases, TickWrap,
                         ::testing::Values(TickCase{"FromBoot", 0}, TickCase{"AcrossTheSignChange", 0x7fffffffu - 7000},
                                           TickCase{"AcrossTheWrap", 0xffffffffu - 7000},
                                           TickCase{"StartingNegative", 0x80000000u + 12345}),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole run, from the load handler to the end of the program.
class Run : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.host.toolkit.readableFiles = {kObj, kBack};
        h.host.system.onQueryPerformanceCounter = [](FakeSystem& s) { s.counter += 16667; };
    }
    // Ends the run in frame `frame`'s event step with `what`; every frame lasts 5 s of the tick count.
    void EndInFrame(int frame, std::function<void()> what)
    {
        // Something must end the run, or the frames would go on for good; the callback therefore
        // has to make an exit request or ask for a stop.
        h.host.toolkit.onDoEvents = [this, frame, what, n = 0](FakeToolkit&) mutable {
            h.calls().push_back("DoEvents()");
            h.host.system.ticks += 5000;
            // Equality makes the callback run once. Moving the tick count by 5000 before it makes
            // a population step due in each frame, the last one included.
            if (++n == frame)
                what();
        };
    }
    SaverHarness h;
};

TEST_F(Run, SystemStartRunsFramesUntilAKeyAndGivesEverythingBack)
{
    h.host.toolkit.commandLine = "/s";
    EndInFrame(3, [this] { h.form.KeyDown(); });
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); })) << "the load handler ends the program";
    // The exit request gives back the saver state and the pointer before the teardown begins, and
    // ShowCursor(TRUE) stands in the list once: the teardown does not show the pointer a second
    // time.
    const std::vector<std::string> expected = {
        "CreateWindow()", "ShowCursor(FALSE)", "InitDraw(4242)", "InitKeyboard(4242)", "ShowWindow()",
        "FlipScreen()", "FlipScreen()", "FlipScreen()",
        "SystemParametersInfoA(97, 0, null, 0)", "ShowCursor(TRUE)", "SystemParametersInfoA(17, 1, null, 0)",
        "TermDraw(4242)", "TermKeyboard()", "CloseWindow()"};
    EXPECT_EQ(Only(h.calls(), {"CreateWindow", "ShowCursor", "InitDraw", "InitKeyboard", "ShowWindow", "FlipScreen",
                               "SystemParametersInfoA", "TermDraw", "TermKeyboard", "CloseWindow"}),
              expected)
        << "set-up, three frames, the exit request, then the teardown";
    EXPECT_EQ(h.host.toolkit.calls.back(), "End()") << "the program ends last";
    EXPECT_EQ(LiveCount(h.state().Sprites), 4) << "steps 1 to 3 ran, one in each frame (the third after the key)";
}

TEST_F(Run, EmptyCommandLineLeavesThePointerAloneAndStillTurnsScreenSavingOn)
{
    EndInFrame(1, [this] { h.form.MouseDown(); });
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); }));
    EXPECT_EQ(Only(h.calls(), {"ShowCursor", "SystemParametersInfoA"}),
              (std::vector<std::string>{"SystemParametersInfoA(17, 1, null, 0)"}))
        << "no pointer change and no SetSaverRunning, yet screen saving is turned on";
}

// The command lines that Main starts the saver with: the saver hides the pointer and reports its end
// to the system exactly when the switch character, the second character, is "S".
struct StartCase {
    const char* name;
    const char* commandLine;
    std::vector<std::string> expected; // pointer and screen-saver calls of a run ended by a key
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class SystemStart : public Run, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SystemStart, HidesThePointerAndReportsTheEndOnlyForTheSwitchS)
{
    const StartCase& c = GetParam();
    h.host.toolkit.commandLine = c.commandLine;
    EndInFrame(1, [this] { h.form.KeyDown(); });
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); })) << "the load handler ends the program";
    EXPECT_EQ(Only(h.calls(), {"ShowCursor", "SystemParametersInfoA"}), c.expected)
        << "the pointer and the system's screen-saver state for \"" << c.commandLine << "\"";
}

const std::vector<std::string> kSystemStartCalls = {"ShowCursor(FALSE)", "SystemParametersInfoA(97, 0, null, 0)",
                                                    "ShowCursor(TRUE)", "SystemParametersInfoA(17, 1, null, 0)"};
const std::vector<std::string> kHandStartCalls = {"SystemParametersInfoA(17, 1, null, 0)"};

// The switch is looked for by character and not by byte: in UTF-8 設 takes three bytes and ß two,
// so the s after them is the second character but not the second byte. In "s設" the s comes first
// and does not count. Both cases of the letter do.
INSTANTIATE_TEST_SUITE_P(Cases, SystemStart,
                         ::testing::Values(StartCase{"SlashS", "/s", kSystemStartCalls},
                                           StartCase{"DashUpperS", "-S", kSystemStartCalls},
                                           StartCase{"JapaneseFirstCharacter", "設s", kSystemStartCalls},
                                           StartCase{"SharpSFirstCharacter", "ßs", kSystemStartCalls},
                                           StartCase{"Empty", "", kHandStartCalls},
                                           StartCase{"JapaneseSecondCharacter", "s設", kHandStartCalls}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
    const char* name;
    std::vector<std::string> present;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingPicture : public Run, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPicture, ShowsTheMessageAndEndsWithoutTouchingTheDisplay)
{
    h.host.toolkit.commandLine = "/s";
    h.host.toolkit.readableFiles = GetParam().present;
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); })) << "the program ends";
    const auto& tk = h.host.toolkit.calls;
    // Asked for in each case, so the check may not stop at the first picture it fails to find:
    // with both absent, both must have been tried.
    EXPECT_NE(std::find(tk.begin(), tk.end(), "Open(" + kObj + ")"), tk.end()) << "the object picture is tested";
    EXPECT_NE(std::find(tk.begin(), tk.end(), "Open(" + kBack + ")"), tk.end()) << "the background is tested too";
    // Without this, size() - 3 on a shorter log would wrap round to a huge index, as sizes are
    // unsigned.
    ASSERT_GE(tk.size(), 3u);
    EXPECT_EQ(tk[tk.size() - 3], "WriteStandardError(fendra: the saver has no pictures yet: open the settings with "
                                 "\"fendra /c\" and press the apply button once.\n)")
        << "first one line for the host's log, naming the command that opens the settings";
    EXPECT_EQ(tk[tk.size() - 2], "MsgBox(１度、設定画面を開いて下さい！, 48, Fendra)")
        << "the message, with one OK button and the exclamation icon";
    EXPECT_EQ(tk.back(), "End()") << "then the program ends";
    // The whole log is compared here, unfiltered, so a drawing, pointer or window call beyond the
    // first would fail the test.
    EXPECT_EQ(h.calls(), std::vector<std::string>{"CreateWindow()"})
        << "the hidden window exists from the start, a second start finds it; no pointer change, no display "
           "set-up, the window never shown";
}

TEST_F(Run, TheMissingPicturesMessageIsInTheUsersLanguageAndTheLogLineInEnglish)
{
    h.host.toolkit.commandLine = "/s";
    h.host.toolkit.readableFiles = {};
    // Marks a translated text with its context in brackets, so the expected strings show which
    // texts went through it: the message carries the mark, the title and the log line do not.
    h.host.toolkit.translation = [](const char* context, const char* text) {
        return std::string("[") + context + "] " + text;
    };
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); })) << "the program ends";
    const auto& tk = h.host.toolkit.calls;
    ASSERT_GE(tk.size(), 3u);
    EXPECT_EQ(tk[tk.size() - 2], "MsgBox([Fendra_S] １度、設定画面を開いて下さい！, 48, Fendra)")
        << "the message goes through the translation, the box's title does not";
    EXPECT_EQ(tk[tk.size() - 3].rfind("WriteStandardError(fendra: the saver has no pictures yet", 0), 0u)
        << "the line on standard error is not translated";
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingPicture,
                         ::testing::Values(MissingCase{"ObjectMissing", {kBack}}, MissingCase{"BackgroundMissing", {kObj}},
                                           MissingCase{"BothMissing", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Run, AFailedDisplaySetUpDrawsNoFrameAndStillGivesEverythingBack)
{
    h.host.toolkit.commandLine = "/s";
    h.render.loadSurfaces = false;
    // Running is cleared while the display is being set up, that is before the first frame. There
    // is no exit request in this run, so the pointer comes back from the teardown, after
    // CloseWindow(); a run ended by a key shows it before TermDraw().
    h.render.onInitDraw = [this] { h.run.Running = false; };
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); }));
    const std::vector<std::string> expected = {"ShowCursor(FALSE)", "ShowWindow()", "TermDraw(4242)",
                                               "TermKeyboard()", "CloseWindow()", "ShowCursor(TRUE)"};
    EXPECT_EQ(Only(h.calls(), {"ShowCursor", "ShowWindow", "FlipScreen", "TermDraw", "TermKeyboard", "CloseWindow"}),
              expected)
        << "the window is still shown, no frame is drawn, the display and the pointer come back";
}

struct TeardownCase {
    const char* name;
    std::vector<std::string> failing;
};

void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.name; }

class FailingRun : public Run, public ::testing::WithParamInterface<TeardownCase> {};

TEST_P(FailingRun, EndsWithTheScreenAndThePointerGivenBack)
{
    h.host.toolkit.commandLine = "/s";
    // No callback ends this run, so the failure itself has to; that is why each case names a call
    // made inside a frame. ClearBackBuffer does it for EveryTeardownStepFails, before the two
    // teardown calls fail in their turn. The log is read from TermDraw on, whatever came before.
    h.render.failing = GetParam().failing;
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); })) << "the program ends in every case";
    const std::vector<std::string> tail = {"TermDraw(4242)", "TermKeyboard()", "CloseWindow()", "ShowCursor(TRUE)"};
    EXPECT_EQ(Only(h.CallsFrom("TermDraw(4242)"), {"TermDraw", "TermKeyboard", "CloseWindow", "ShowCursor"}), tail)
        << "every teardown step runs and the hidden pointer is shown again";
    EXPECT_EQ(h.host.toolkit.calls.back(), "End()") << "the program ends last";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingRun,
                         ::testing::Values(TeardownCase{"FlipFails", {"FlipScreen"}},
                                           TeardownCase{"SceneFails", {"EndScene"}},
                                           TeardownCase{"FlipAndTermDrawFail", {"FlipScreen", "TermDraw"}},
                                           TeardownCase{"EveryTeardownStepFails",
                                                        {"ClearBackBuffer", "TermDraw", "TermKeyboard"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bug is not a failure of the host: no handler of the saver takes it for one and ends the run
// quietly. It passes out of the load handler to the program's last handler.
class BuggyRun : public Run, public ::testing::WithParamInterface<TeardownCase> {};

TEST_P(BuggyRun, PassesTheBugOnInsteadOfEndingQuietly)
{
    h.host.toolkit.commandLine = "/s";
    h.render.buggy = GetParam().failing;
    // Needed for the teardown case, which reaches TermDraw only when the run ends. In the other
    // case the first flip throws before any event step, and the callback is never reached.
    EndInFrame(2, [this] { h.form.KeyDown(); });
    EXPECT_THROW(h.form.Load(), std::logic_error) << "the bug leaves the load handler";
    const auto& tk = h.host.toolkit.calls;
    EXPECT_EQ(std::find(tk.begin(), tk.end(), "End()"), tk.end()) << "the program was not ended as if all were well";
}

INSTANTIATE_TEST_SUITE_P(Cases, BuggyRun,
                         ::testing::Values(TeardownCase{"InAFrame", {"FlipScreen"}},
                                           TeardownCase{"InTheTeardown", {"TermDraw"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Run, AStopFromOutsideEndsTheRunLikeAnExitRequestWithoutAPassword)
{
    h.host.toolkit.commandLine = "/s";
    // The non-NT family would ask for a password on an exit request; a stop from outside does not.
    h.host.system.onGetVersionExA = [](OSVERSIONINFO& info) {
        info.dwPlatformId = 1;
        return 1;
    };
    EndInFrame(2, [this] { h.shell.stopRequested = true; });
    ASSERT_TRUE(h.Ends([this] { h.form.Load(); }));
    const std::vector<std::string> expected = {
        "ShowCursor(FALSE)", "FlipScreen()", "FlipScreen()", "SystemParametersInfoA(97, 0, null, 0)",
        "ShowCursor(TRUE)", "SystemParametersInfoA(17, 1, null, 0)", "TermDraw(4242)", "CloseWindow()"};
    // VerifyScreenSavePwd is among the names but not in the expected list, so a password request
    // would show up and fail the comparison.
    EXPECT_EQ(Only(h.calls(), {"ShowCursor", "FlipScreen", "SystemParametersInfoA", "VerifyScreenSavePwd", "TermDraw",
                               "CloseWindow"}),
              expected)
        << "the frame ends, the saver state and the pointer are given back, then the teardown";
}

} // namespace
} // namespace fendra::testing
