// Ending the saver: which input ends it, the password check, the pointer and the system's state.

#include <gtest/gtest.h>

#include "saver_fakes.h"

namespace fendra::testing {
namespace {

// One input event. Only Move uses x and y; Key and Button leave them at 0.
struct Event {
    enum Kind { Key, Button, Move } kind;
    float x = 0;
    float y = 0;
};

Event Key() { return {Event::Key}; }
Event Button() { return {Event::Button}; }
Event MoveTo(float x, float y) { return {Event::Move, x, y}; }

struct ExitCase {
    const char* name;
    std::string commandLine;
    bool nonNt;
    // 0 refuses and 1 accepts; once the list is used up, every further check is accepted.
    std::deque<std::int32_t> verdicts; // answers of the password check, in order
    std::vector<Event> events;
    bool runningAfter;
    std::vector<std::string> expectedCalls; // pointer, password and screen-saver calls, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitPaths : public ::testing::TestWithParam<ExitCase> {};

// Each case gets a new harness, has its events fed to the form in order, and is judged by Running
// and by the filtered call log.
TEST_P(ExitPaths, EndOnlyWhenTheyShould)
{
    const ExitCase& c = GetParam();
    SaverHarness h;
    h.run.Running = true;
    // The number comes back in kAsk, which shows that the password check gets the saver's window.
    h.state().Window = 4242;
    h.host.toolkit.commandLine = c.commandLine;
    if (c.nonNt) {
        h.host.system.onGetVersionExA = [](OSVERSIONINFO& info) {
            info.dwPlatformId = 1;
            return 1;
        };
    }
    // A copy, because the parameter is const and each check takes an answer off the front. The
    // lambda holds it by reference, so it must stay alive for all the events below.
    auto verdicts = c.verdicts;
    h.host.system.onVerifyScreenSavePwd = [&verdicts](Hwnd) {
        const std::int32_t v = verdicts.empty() ? 1 : verdicts.front();
        if (!verdicts.empty())
            verdicts.pop_front();
        return v;
    };
    // The loop goes on after Running turns false, as several events can arrive in one event step;
    // NtSecondKeyRequestsAgain depends on it.
    for (const Event& e : c.events) {
        switch (e.kind) {
        case Event::Key: h.form.KeyDown(); break;
        case Event::Button: h.form.MouseDown(); break;
        case Event::Move: h.form.MouseMove(e.x, e.y); break;
        }
    }
    EXPECT_EQ(h.run.Running, c.runningAfter) << "whether the saver goes on";
    std::vector<std::string> seen;
    for (const std::string& call : h.calls()) {
        // rfind with position 0 tests for a prefix. Other logged calls are dropped, so the cases
        // state only the calls that matter to ending.
        if (call.rfind("ShowCursor", 0) == 0 || call.rfind("SystemParametersInfoA", 0) == 0 ||
            call.rfind("VerifyScreenSavePwd", 0) == 0)
            seen.push_back(call);
    }
    EXPECT_EQ(seen, c.expectedCalls) << "the pointer, password and screen-saver calls";
}

const std::string kActive = "SystemParametersInfoA(17, 1, null, 0)";
// The flag is sent inverted: SetSaverRunning with true sends this 0, as the test of it below
// shows.
const std::string kNotRunning = "SystemParametersInfoA(97, 0, null, 0)";
const std::string kShow = "ShowCursor(TRUE)";
const std::string kHide = "ShowCursor(FALSE)";
const std::string kAsk = "VerifyScreenSavePwd(4242)";

// A start with the s switch adds kNotRunning and kShow before kActive; with an empty command line
// only kActive is sent. For a switch start on a non-NT system the pointer is shown and the
// password asked first, and a refusal hides the pointer again. In
// NonNtRefusedMovementFreesTheLatch, (10, 10) latches, (20, 20) counts and is refused, (30, 30)
// latches anew, and (40, 40) counts and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExitPaths,
    ::testing::Values(
        ExitCase{"EmptyLineMovementsNeverEnd", "", false, {}, {MoveTo(1, 1), MoveTo(50, 60), MoveTo(300, 7)}, true, {}},
        ExitCase{"EmptyLineKeyEndsWithoutPointerOrSaverState", "", false, {}, {Key()}, false, {kActive}},
        ExitCase{"EmptyLineButtonEnds", "", false, {}, {Button()}, false, {kActive}},
        ExitCase{"EmptyLineOnNonNtAsksNoPassword", "", true, {0}, {Key()}, false, {kActive}},
        ExitCase{"NtKeyEnds", "/s", false, {}, {Key()}, false, {kNotRunning, kShow, kActive}},
        ExitCase{"NtUpperCaseSwitch", "/S", false, {}, {Button()}, false, {kNotRunning, kShow, kActive}},
        // The second character counts, not the second byte: these are system starts too.
        ExitCase{"NtJapaneseFirstCharacter", "設s", false, {}, {Key()}, false, {kNotRunning, kShow, kActive}},
        ExitCase{"NtSharpSFirstCharacter", "ßs", false, {}, {Key()}, false, {kNotRunning, kShow, kActive}},
        ExitCase{"NonNtJapaneseFirstCharacterAsks", "設s", true, {1}, {Key()}, false,
                 {kShow, kAsk, kNotRunning, kShow, kActive}},
        ExitCase{"NtFirstMovementOnlyLatches", "/s", false, {}, {MoveTo(10, 10)}, true, {}},
        ExitCase{"NtDiagonalMovementEnds", "/s", false, {}, {MoveTo(10, 10), MoveTo(11, 12)}, false,
                 {kNotRunning, kShow, kActive}},
        ExitCase{"HorizontalMovementsNeverEnd", "/s", false, {},
                 {MoveTo(10, 10), MoveTo(20, 10), MoveTo(300, 10), MoveTo(0, 10)}, true, {}},
        ExitCase{"VerticalMovementsNeverEnd", "/s", false, {},
                 {MoveTo(10, 10), MoveTo(10, 20), MoveTo(10, 400), MoveTo(10, 0)}, true, {}},
        ExitCase{"OneCoordinateBackOnTheLatchIsIgnored", "/s", false, {}, {MoveTo(10, 10), MoveTo(20, 10), MoveTo(10, 30)},
                 true, {}},
        ExitCase{"NonNtPasswordAccepted", "/s", true, {1}, {Key()}, false, {kShow, kAsk, kNotRunning, kShow, kActive}},
        ExitCase{"NonNtPasswordRefusedThenAccepted", "/s", true, {0, 1}, {Key(), Key()}, false,
                 {kShow, kAsk, kHide, kShow, kAsk, kNotRunning, kShow, kActive}},
        ExitCase{"NonNtRefusedMovementFreesTheLatch", "/s", true, {0, 1},
                 {MoveTo(10, 10), MoveTo(20, 20), MoveTo(30, 30), MoveTo(40, 40)}, false,
                 {kShow, kAsk, kHide, kShow, kAsk, kNotRunning, kShow, kActive}},
        ExitCase{"NonNtRefusedStaysRunning", "/s", true, {0}, {Button()}, true, {kShow, kAsk, kHide}},
        // Several events of one event step each make the request in full, also after Running is false.
        ExitCase{"NtSecondKeyRequestsAgain", "/s", false, {}, {Key(), Key()}, false,
                 {kNotRunning, kShow, kActive, kNotRunning, kShow, kActive}},
        ExitCase{"NonNtSecondKeyAsksAgain", "/s", true, {1, 1}, {Key(), Button()}, false,
                 {kShow, kAsk, kNotRunning, kShow, kActive, kShow, kAsk, kNotRunning, kShow, kActive}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitPaths, ABrokenPasswordCheckLetsTheSaverEnd)
{
    SaverHarness h;
    h.run.Running = true;
    h.host.toolkit.commandLine = "/s";
    h.host.system.onGetVersionExA = [](OSVERSIONINFO& info) {
        info.dwPlatformId = 1;
        return 1;
    };
    // The return type is written out because a body that only throws would be deduced as void.
    h.host.system.onVerifyScreenSavePwd = [](Hwnd) -> std::int32_t { throw HostError("VerifyScreenSavePwd", "missing"); };
    h.form.KeyDown();
    EXPECT_FALSE(h.run.Running) << "a check that cannot be made never locks the user in";
}

// True in sixteen bits is -1, and its complement is 0; false is 0, and its complement is -1.
TEST(SetSaverRunning, SendsTheComplementOfTheSixteenBitFlag)
{
    SaverHarness h;
    SetSaverRunning(h.host.ctx, true);
    SetSaverRunning(h.host.ctx, false);
    EXPECT_EQ(h.calls(), (std::vector<std::string>{"SystemParametersInfoA(97, 0, null, 0)",
                                                   "SystemParametersInfoA(97, -1, null, 0)"}))
        << "true (all bits set) sends 0, none running; false sends -1";
}

TEST(MouseMove, TheLatchKeepsItsPositionUntilAMovementCounts)
{
    SaverHarness h;
    h.run.Running = true;
    h.host.toolkit.commandLine = "/s";
    h.form.MouseMove(10, 10);
    // The y of 10 equals the latched y, and a movement counts only when both coordinates differ
    // from the latch.
    h.form.MouseMove(25, 10);
    EXPECT_TRUE(h.state().Latched) << "latched by the first movement";
    EXPECT_EQ(h.state().LatchX, 10.0f) << "a movement that does not count leaves the latch alone";
    // Compared with the latch at (10, 10), not with the last position (25, 10), and both
    // coordinates differ.
    h.form.MouseMove(26, 11);
    EXPECT_FALSE(h.state().Latched) << "a movement that counts frees the latch";
}

} // namespace
} // namespace fendra::testing
