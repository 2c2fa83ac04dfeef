#include "startup/main_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <new>
#include <stdexcept>

#include "fake_host.h"

namespace fendra {
namespace {

using testing::FakeHost;

class RecordingModes : public Modes {
public:
    std::vector<std::string> calls;
    void ShowPreview(Hwnd parent) override { calls.push_back("ShowPreview(" + std::to_string(parent) + ")"); }
    void ShowSettingsDialog() override { calls.push_back("ShowSettingsDialog()"); }
    void LoadSaverWindow() override { calls.push_back("LoadSaverWindow()"); }
    void RunHack(std::optional<Hwnd> window, bool showFrameRate, const HackPictureFiles& pictures) override
    {
        calls.push_back("RunHack(" + (window ? std::to_string(*window) : std::string("daemon")) +
                        (showFrameRate ? ", fps" : "") + (pictures.object ? ", object " + *pictures.object : "") +
                        (pictures.background ? ", background " + *pictures.background : "") + ")");
    }
};

// What the fake version query answers: NT reports VER_PLATFORM_WIN32_NT, NonNT another platform
// id, and QueryFails that same other id but with a return value of 0.
enum class Family { NT, NonNT, QueryFails };

// Runs Main over fresh fakes; whether it ended the program or returned.
struct MainRun {
    FakeHost host;
    RecordingModes modes;
    bool ended = false;

    // The whole run happens inside this constructor, so the fakes are set before Main is called
    // and the object is ready to be inspected afterwards. A window argument of 0 means that no
    // such window is open.
    MainRun(const std::string& commandLine, Family family, Hwnd saverWindow = 0, Hwnd dialogWindow = 0)
    {
        host.toolkit.commandLine = commandLine;
        // Titles are told apart by content: Fendra_Main gets saverWindow and any other title gets
        // dialogWindow, so the two single-instance queries can be steered separately. Both values
        // are captured by copy, as the handler outlives the constructor's parameters.
        host.system.onFindWindowA = [=](const char*, const char* title) {
            return std::string(title) == "Fendra_Main" ? saverWindow : dialogWindow;
        };
        host.system.onGetVersionExA = [family](OSVERSIONINFO& info) {
            info.dwPlatformId = family == Family::NT ? VER_PLATFORM_WIN32_NT : 1;
            return family == Family::QueryFails ? 0 : 1;
        };
        // Only ProcessEnded is caught. Anything else Main throws leaves the constructor and fails
        // the test, so a bug is not recorded as a normal end.
        try {
            Main(host.ctx, modes);
        } catch (const ProcessEnded&) {
            ended = true;
        }
    }

    bool Called(const std::string& prefix) const
    {
        return std::any_of(host.system.calls.begin(), host.system.calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    std::vector<std::string> PasswordCalls() const
    {
        std::vector<std::string> out;
        for (const auto& c : host.system.calls)
            if (c.rfind("PwdChangePasswordA", 0) == 0)
                out.push_back(c);
        return out;
    }
};

const std::vector<std::string> kQueries = {"FindWindowA(null, Fendra_Main)", "FindWindowA(null, Fendraの設定)"};

struct CommandCase {
    const char* name;
    const char* commandLine;
    Family family;
    // False in just those rows whose second character is P or p: a preview is started, or refused,
    // without reading the settings file.
    bool settingsLoaded;
    std::vector<std::string> modes; // the roles Main handed the program to
    // The saver and preview roles return so that the event dispatch can follow; the dialog and the
    // hack are over when their call comes back, so the program ends.
    bool ended;                     // ended at once, rather than returning
    const char* password;           // the password change call, or nullptr
};

class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, PicksTheRole)
{
    const auto& c = GetParam();
    const MainRun run(c.commandLine, c.family);
    // An ASSERT, as the test has to stop here when fewer than two calls were made: the next line
    // builds a range that ends two past the beginning.
    ASSERT_GE(run.host.system.calls.size(), 2u) << "the single-instance queries";
    EXPECT_EQ(std::vector<std::string>(run.host.system.calls.begin(), run.host.system.calls.begin() + 2), kQueries)
        << "both single-instance queries come first";
    EXPECT_EQ(run.Called("GetPrivateProfileStringA"), c.settingsLoaded) << "whether the settings were loaded";
    EXPECT_EQ(run.modes.calls, c.modes) << "the roles started";
    EXPECT_EQ(run.ended, c.ended) << "whether the program ended at once";
    EXPECT_EQ(run.PasswordCalls(),
              c.password ? std::vector<std::string>{c.password} : std::vector<std::string>{})
        << "the password change";
}

const std::vector<std::string> kSaver = {"LoadSaverWindow()"};
const std::vector<std::string> kDialog = {"ShowSettingsDialog()"};
std::vector<std::string> Preview(int parent) { return {"ShowPreview(" + std::to_string(parent) + ")"}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandCase{"Empty", "", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"SlashS", "/s", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"SlashUpperS", "/S", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"DashS", "-s", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"XS", "xs", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"JapaneseFirstS", "設s", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"SharpSFirstS", "ßs", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"SAlone", "s", Family::NT, true, {}, true, nullptr},
        CommandCase{"SlashX", "/x", Family::NT, true, {}, true, nullptr},
        CommandCase{"FullWidthS", "/ｓ", Family::NT, true, {}, true, nullptr},
        CommandCase{"PreviewGlued", "/p1234", Family::NT, false, Preview(234), false, nullptr},
        CommandCase{"PreviewBlank", "/p 1234", Family::NT, false, Preview(1234), false, nullptr},
        CommandCase{"PreviewColon", "/p:1234", Family::NT, false, Preview(1234), false, nullptr},
        CommandCase{"PreviewUpper", "/P 1234", Family::NT, false, Preview(1234), false, nullptr},
        CommandCase{"PreviewAlone", "/p", Family::NT, false, Preview(0), false, nullptr},
        CommandCase{"PreviewNoNumber", "/p abc", Family::NT, false, Preview(0), false, nullptr},
        CommandCase{"PreviewLeadingNumber", "/p  12ab", Family::NT, false, Preview(12), false, nullptr},
        CommandCase{"PreviewHalfToEven", "/p 12.5", Family::NT, false, Preview(12), false, nullptr},
        CommandCase{"PreviewBlanksTabsLineFeedsSkipped", "/p 1 2\t3\n4", Family::NT, false, Preview(1234), false, nullptr},
        CommandCase{"PreviewCarriageReturnEndsTheNumber", "/p 12\r34", Family::NT, false, Preview(12), false, nullptr},
        CommandCase{"PreviewBeyond32Bits", "/p 99999999999", Family::NT, false, {}, true, nullptr},
        CommandCase{"Dialog", "/c", Family::NT, true, kDialog, true, nullptr},
        CommandCase{"DialogWithHandle", "/c:1234", Family::NT, true, kDialog, true, nullptr},
        CommandCase{"PasswordOnNT", "/a 1234", Family::NT, true, {}, true, nullptr},
        CommandCase{"PasswordAloneOnNT", "/a", Family::NT, true, {}, true, nullptr},
        CommandCase{"PasswordOnNonNT", "/a 1234", Family::NonNT, true, {}, true,
                    "PwdChangePasswordA(SCRSAVE, 1234, 0, 0)"},
        CommandCase{"PasswordColonOnNonNT", "/a:1234", Family::NonNT, true, {}, true,
                    "PwdChangePasswordA(SCRSAVE, 1234, 0, 0)"},
        CommandCase{"PasswordBlanksAroundOnNonNT", "/a  77 ", Family::NonNT, true, {}, true,
                    "PwdChangePasswordA(SCRSAVE, 77, 0, 0)"},
        CommandCase{"PasswordWhenTheQueryFails", "/a 5", Family::QueryFails, true, {}, true,
                    "PwdChangePasswordA(SCRSAVE, 5, 0, 0)"},
        CommandCase{"PasswordNoNumberOnNonNT", "/a 12ab", Family::NonNT, true, {}, true, nullptr},
        CommandCase{"PasswordAloneOnNonNT", "/a", Family::NonNT, true, {}, true, nullptr},
        CommandCase{"PasswordBeyond32BitsOnNonNT", "/a 2147483648", Family::NonNT, true, {}, true, nullptr},
        // X tools print window ids in hexadecimal; only texts that read as 0 in decimal change meaning.
        CommandCase{"PreviewHex", "/p 0x40002c", Family::NT, false, Preview(0x40002c), false, nullptr},
        CommandCase{"PreviewHexUpper", "/P 0X4A", Family::NT, false, Preview(0x4a), false, nullptr},
        CommandCase{"PreviewHexColon", "/p:0x10", Family::NT, false, Preview(16), false, nullptr},
        CommandCase{"PreviewZeroStaysZero", "/p 0", Family::NT, false, Preview(0), false, nullptr},
        CommandCase{"PreviewHexPrefixAlone", "/p 0x", Family::NT, false, Preview(0), false, nullptr},
        CommandCase{"PreviewDecimalBeforeAnX", "/p 12x34", Family::NT, false, Preview(12), false, nullptr},
        CommandCase{"PreviewHexBeyond32Bits", "/p 0xffffffff", Family::NT, false, {}, true, nullptr},
        // The hack of the X screen-saver daemon: command lines that the table would end at once.
        CommandCase{"HackRoot", "-root", Family::NT, true, {"RunHack(daemon)"}, true, nullptr},
        CommandCase{"HackRootLong", "--root", Family::NT, true, {"RunHack(daemon)"}, true, nullptr},
        CommandCase{"HackWindowId", "-window-id 1234", Family::NT, true, {"RunHack(1234)"}, true, nullptr},
        CommandCase{"HackWindowIdHex", "--window-id 0x40002c", Family::NT, true, {"RunHack(4194348)"}, true,
                    nullptr},
        CommandCase{"HackWindowIdMissing", "-window-id", Family::NT, true, {}, true, nullptr},
        CommandCase{"HackWindowIdNoNumber", "--window-id 12ab", Family::NT, true, {}, true, nullptr},
        CommandCase{"HackWindowIdBeyondAHandle", "-window-id 0x80000000", Family::NT, true, {}, true, nullptr},
        CommandCase{"HackRootWithFps", "-root -fps", Family::NT, true, {"RunHack(daemon, fps)"}, true, nullptr},
        // The daemon's settings program runs its preview pane's hack with both; the window named wins.
        CommandCase{"HackRootThenWindowId", "--root --window-id 0x400D60", Family::NT, true, {"RunHack(4197728)"},
                    true, nullptr},
        CommandCase{"HackWindowIdThenRoot", "-window-id 77 -root", Family::NT, true, {"RunHack(77)"}, true, nullptr},
        CommandCase{"HackLastWindowIdCounts", "-window-id 5 --window-id 6", Family::NT, true, {"RunHack(6)"}, true,
                    nullptr},
        CommandCase{"HackFpsDoubleDash", "--fps --root", Family::NT, true, {"RunHack(daemon, fps)"}, true, nullptr},
        CommandCase{"HackNoFpsLastCounts", "-root -fps -no-fps", Family::NT, true, {"RunHack(daemon)"}, true,
                    nullptr},
        CommandCase{"HackFpsLastCounts", "-root --no-fps --fps", Family::NT, true, {"RunHack(daemon, fps)"}, true,
                    nullptr},
        // The pictures chosen in the daemon's settings program, in either dash form; the last one counts.
        CommandCase{"HackPictures", "--root --object /p/a.png -background /p/b.jpg", Family::NT, true,
                    {"RunHack(daemon, object /p/a.png, background /p/b.jpg)"}, true, nullptr},
        CommandCase{"HackLastPictureCounts", "-root -object a.gif --object b.gif", Family::NT, true,
                    {"RunHack(daemon, object b.gif)"}, true, nullptr},
        // The system passes a path with blanks as one word; it runs on up to the next option.
        CommandCase{"HackPictureWithBlanks", "--root --background /home/u/My  Pictures/sky.jpg --fps", Family::NT,
                    true, {"RunHack(daemon, fps, background /home/u/My  Pictures/sky.jpg)"}, true, nullptr},
        CommandCase{"HackPictureMissing", "--root --object", Family::NT, true, {}, true, nullptr},
        CommandCase{"HackIgnoredOptions",
                    "-root -geometry 640x480+0+0 --visual default -install -mono --delay 20000 -sync -pair",
                    Family::NT, true, {"RunHack(daemon)"}, true, nullptr},
        CommandCase{"HackDisplayIsTakenBeforehand", "-display :0 --root", Family::NT, true, {"RunHack(daemon)"},
                    true, nullptr},
        // Without a word of the hack, the daemon's options are command lines of the table.
        CommandCase{"FpsAlone", "-fps", Family::NT, true, {}, true, nullptr},
        // A command line that the table gives a role keeps it, words of the hack or not.
        CommandCase{"SaverBeforeRoot", "/s --root", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"SyncBeforeRootIsTheSaver", "-sync -root", Family::NT, true, kSaver, false, nullptr},
        CommandCase{"DialogBeforeWindowId", "/c --window-id 5", Family::NT, true, kDialog, true, nullptr},
        CommandCase{"PreviewBeforeRoot", "/p 5 -root", Family::NT, false, Preview(5), false, nullptr},
        CommandCase{"HackRootUpper", "-ROOT", Family::NT, true, {}, true, nullptr},
        CommandCase{"DoubleDashUnknown", "--frobnicate", Family::NT, true, {}, true, nullptr},
        // Words that the toolkit would take as its own options are the program's, read by the table.
        CommandCase{"ToolkitPlatformOption", "-platform 4194308", Family::NT, false, Preview(0), false, nullptr},
        CommandCase{"ToolkitStyleOption", "-style 1", Family::NT, true, kSaver, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct HackFaultCase {
    const char* name;
    const char* commandLine;
    const char* named; // what the line on standard error names
};

class HackFault : public ::testing::TestWithParam<HackFaultCase> {};

TEST_P(HackFault, SaysWhatIsWrongInOneLineAndEndsWithStatusOne)
{
    const MainRun run(GetParam().commandLine, Family::NT);
    EXPECT_TRUE(run.modes.calls.empty()) << "the hack did not start";
    ASSERT_FALSE(run.host.toolkit.calls.empty()) << "the program ended";
    EXPECT_EQ(run.host.toolkit.calls.back(), "End(1)") << "it ended with status 1";
    const std::string& said = run.host.toolkit.standardError;
    EXPECT_EQ(said.rfind("fendra: ", 0), 0u) << "the line starts with the program's name: " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
    EXPECT_EQ(said.back(), '\n') << "the line is ended: " << said;
    EXPECT_NE(said.find(GetParam().named), std::string::npos) << "it names " << GetParam().named << ": " << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HackFault,
    ::testing::Values(HackFaultCase{"UnknownOption", "-root -frobnicate", "\"-frobnicate\""},
                      HackFaultCase{"NumberAfterRoot", "-root 1", "\"1\""},
                      HackFaultCase{"UnknownDoubleDashOption", "--root --speed 3", "\"--speed\""},
                      HackFaultCase{"UnknownWordBeforeTheWindowId", "extra --window-id 5", "\"extra\""},
                      HackFaultCase{"WindowIdMissing", "-window-id", "-window-id needs a value"},
                      HackFaultCase{"WindowIdMissingAfterRoot", "--root --window-id", "--window-id needs a value"},
                      HackFaultCase{"WindowIdBeyond32Bits", "--window-id 99999999999", "\"99999999999\""},
                      HackFaultCase{"WindowIdNegative", "--window-id -5", "\"-5\""},
                      HackFaultCase{"WindowIdHexPrefixAlone", "--window-id 0x", "\"0x\""},
                      HackFaultCase{"WindowIdTrailingLetters", "--window-id 12abc", "\"12abc\""},
                      HackFaultCase{"WindowIdBeyondAnXId", "--window-id 0xdeadbeef", "\"0xdeadbeef\""},
                      HackFaultCase{"DelayWithoutValue", "-root -delay", "-delay needs a value"},
                      HackFaultCase{"DisplayWithoutValue", "-root --display", "--display needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

struct InformationCase {
    const char* name;
    const char* commandLine;
    const char* startsWith;
};

class Information : public ::testing::TestWithParam<InformationCase> {};

// The saver window is set to 0x400001, which would end an ordinary run after the two queries. The
// empty call list shows that the request is handled before those queries are made.
TEST_P(Information, IsPrintedOnStandardOutputAndEndsWhateverIsOpen)
{
    // A saver window is open: the request for information is answered all the same.
    const MainRun run(GetParam().commandLine, Family::NT, 0x400001, 0);
    EXPECT_TRUE(run.ended) << "the program ended at once";
    EXPECT_EQ(run.host.toolkit.standardOutput.rfind(GetParam().startsWith, 0), 0u)
        << "what was printed: " << run.host.toolkit.standardOutput;
    EXPECT_EQ(run.host.toolkit.standardError, "") << "nothing on standard error";
    EXPECT_TRUE(run.host.system.calls.empty()) << "no window was looked for and no settings were read";
    EXPECT_TRUE(run.modes.calls.empty()) << "no role started";
}

INSTANTIATE_TEST_SUITE_P(Cases, Information,
                         ::testing::Values(InformationCase{"Help", "--help", "Usage: fendra"},
                                           InformationCase{"H", "-h", "Usage: fendra"},
                                           InformationCase{"Version", "--version", "fendra " FENDRA_VERSION "\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, UnknownCommandLinesPrintNothing)
{
    // (A word the hack does not know beside -root is named instead: see HackFault.)
    for (const char* line : {"/x", "--frobnicate", "-help", "--help me", "-v", "--Version"}) {
        const MainRun run(line, Family::NT);
        EXPECT_TRUE(run.ended) << line << " ended at once";
        EXPECT_EQ(run.host.toolkit.standardOutput + run.host.toolkit.standardError, "") << line << " printed nothing";
        EXPECT_TRUE(run.modes.calls.empty()) << line << " started no role";
    }
}

TEST(CommandLine, SettingsAreLoadedBeforeTheRoleStarts)
{
    MainRun run("/c", Family::NT);
    // The dialog sees the loaded record: the defaults stand in it.
    EXPECT_EQ(run.host.ctx.Settings.Max, 10) << "Max defaulted before the dialog was shown";
    EXPECT_FALSE(run.Called("GetVersionExA")) << "the family is asked only for the password change";
}

struct RefusalCase {
    const char* name;
    Hwnd saverWindow;
    Hwnd dialogWindow;
};

class SecondInstance : public ::testing::TestWithParam<std::tuple<RefusalCase, const char*>> {};

// Each of the 3 window states meets each of the 13 command lines, 39 runs in all. With the NonNT
// family, "/a 1234" would leave a password call behind if it got past the check. Both queries are
// expected even when the first has already found a window.
TEST_P(SecondInstance, EndsAtOnceWhateverTheCommandLine)
{
    const auto& [windows, commandLine] = GetParam();
    const MainRun run(commandLine, Family::NonNT, windows.saverWindow, windows.dialogWindow);
    EXPECT_TRUE(run.ended) << "the program ended at once";
    EXPECT_EQ(run.host.system.calls, kQueries) << "both queries are made, and nothing else";
    EXPECT_TRUE(run.modes.calls.empty()) << "no role started";
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondInstance,
                         ::testing::Combine(::testing::Values(RefusalCase{"SaverOpen", 0x400001, 0},
                                                              RefusalCase{"DialogOpen", 0, 0x400001},
                                                              RefusalCase{"BothOpen", 7, 9}),
                                            ::testing::Values("", "/s", "-s", "s", "/c", "/c:1234", "/p 1234",
                                                              "/p1234", "/a 1234", "/x", "/p 0x40002c", "-root",
                                                              "--window-id 0x40002c")),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters become underscores. That makes "/s" and "-s" alike; the
                             // index appended at the end keeps them apart, as in SaverOpen__s1 and
                             // SaverOpen__s2.
                             std::string line = std::get<1>(info.param);
                             std::string name = std::string(std::get<0>(info.param).name) + "_";
                             for (char ch : line)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name + std::to_string(info.index);
                         });

// A role that fails as the host does, or breaks as a bug does.
class ThrowingModes : public Modes {
public:
    std::function<void()> act;
    void ShowPreview(Hwnd) override { act(); }
    void ShowSettingsDialog() override { act(); }
    void LoadSaverWindow() override { act(); }
    void RunHack(std::optional<Hwnd>, bool, const HackPictureFiles&) override { act(); }
};

bool Ended(const FakeHost& host)
{
    const auto& calls = host.toolkit.calls;
    return std::find(calls.begin(), calls.end(), "End()") != calls.end();
}

TEST(MainFailure, AFailureOfTheHostInARoleEndsTheProgram)
{
    FakeHost host;
    host.toolkit.commandLine = "/c";
    ThrowingModes modes;
    modes.act = [] { Fail("ShowModal", "failed"); };
    EXPECT_THROW(Main(host.ctx, modes), ProcessEnded) << "the failure ends the program at once";
}

// std::logic_error stands for a programming mistake. Main must neither turn it into ProcessEnded
// nor call End on the way, or the mistake would look like a normal exit.
TEST(MainFailure, ABugInARoleIsNotTakenForAFailureOfTheHost)
{
    FakeHost host;
    host.toolkit.commandLine = "/c";
    ThrowingModes modes;
    modes.act = [] { throw std::logic_error("a bug"); };
    EXPECT_THROW(Main(host.ctx, modes), std::logic_error) << "the bug passes out of Main";
    EXPECT_FALSE(Ended(host)) << "the program is not ended as if all were well";
}

// The preview role returns here, so RunProgram goes on to the dispatch it was given. The 3 is
// neither 0 nor the 70 used for failures, so it can be told apart from both.
TEST(RunProgram, ReturnsTheEventDispatchsStatusAfterAPreview)
{
    FakeHost host;
    host.toolkit.commandLine = "/p 5";
    ThrowingModes modes;
    modes.act = [] {};
    EXPECT_EQ(RunProgram(host.ctx, modes, [] { return 3; }), 3) << "the dispatch's own status";
}

// ShowCursor counts, as in Win32: two hides need two shows before the pointer is visible again.
// RunProgram has to undo the whole count, not just one step, before it returns 70.
TEST(RunProgram, ABugEndsWithThePointerGivenBackAndAFailureStatus)
{
    FakeHost host;
    host.toolkit.commandLine = "/s";
    ThrowingModes modes;
    modes.act = [&host] {
        host.system.ShowCursor(false);
        host.system.ShowCursor(false);
        throw std::logic_error("a bug");
    };
    bool dispatched = false;
    EXPECT_EQ(RunProgram(host.ctx, modes,
                         [&dispatched] {
                             dispatched = true;
                             return 0;
                         }),
              70)
        << "the status tells of the failure";
    EXPECT_EQ(host.system.cursorCounter, 0) << "the pointer hidden twice is shown again";
    EXPECT_FALSE(dispatched) << "no event dispatch after a bug";
}

// The guard covers the dispatch as well as Main. std::bad_alloc is not a std::logic_error, so a
// handler for that type alone would not pass. The lambda names int as its return type because a
// body that only throws would otherwise be deduced as void.
TEST(RunProgram, ABugInTheEventDispatchIsCaughtToo)
{
    FakeHost host;
    host.toolkit.commandLine = "/p 5";
    ThrowingModes modes;
    modes.act = [] {};
    EXPECT_EQ(RunProgram(host.ctx, modes, []() -> int { throw std::bad_alloc(); }), 70)
        << "nothing leaves the program, whatever was thrown";
}

} // namespace
} // namespace fendra
