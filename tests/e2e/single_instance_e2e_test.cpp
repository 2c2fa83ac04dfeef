// The program's start under a real X server: command lines that end at once, and the refusal to run
// beside an open saver window or settings dialog.

#include "e2e_harness.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using namespace std::chrono_literals;

struct StartCase {
    const char* name;
    std::vector<std::string> args;
    const char* openWindow; // a window of that title is open before the start, or nullptr
    std::vector<std::string> windowArgs = {}; // how that window is titled (see x_window_helper)
};

class EndsAtOnce : public E2eTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EndsAtOnce, WithStatusZeroAndNothingWritten)
{
    std::optional<e2e::HelperWindow> window;
    if (GetParam().openWindow)
        window = OpenWindow(GetParam().openWindow, 200, 100, 0, GetParam().windowArgs);
    auto fendra = StartFendra(GetParam().args);
    EXPECT_EQ(fendra.Wait(10s), 0) << "ended with status 0; stderr: " << fendra.Stderr();
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "no file was written";
    const bool saverWasOpen = GetParam().openWindow && std::string(GetParam().openWindow) == "Fendra_Main";
    EXPECT_EQ(WindowsTitled("Fendra_Main").size(), saverWasOpen ? 1u : 0u) << "the program opened no saver window";
    EXPECT_EQ(fendra.Stderr(), "") << "nothing was said";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndsAtOnce,
    ::testing::Values(StartCase{"UnknownSwitch", {"/x"}, nullptr}, StartCase{"SAlone", {"s"}, nullptr},
                      StartCase{"PasswordOnNT", {"/a", "1234"}, nullptr},
                      StartCase{"UnknownSwitchBesideSaver", {"/x"}, "Fendra_Main"},
                      StartCase{"SAloneBesideSaver", {"s"}, "Fendra_Main"},
                      StartCase{"SaverBesideSaver", {"/s"}, "Fendra_Main"},
                      StartCase{"EmptyBesideSaver", {}, "Fendra_Main"},
                      StartCase{"DialogBesideSaver", {"/c"}, "Fendra_Main"},
                      StartCase{"PreviewBesideSaver", {"/p", "1234"}, "Fendra_Main"},
                      StartCase{"SaverBesideDialog", {"/s"}, "Fendraの設定"},
                      StartCase{"DialogBesideDialog", {"/c"}, "Fendraの設定"},
                      StartCase{"PreviewBesideDialog", {"/p", "1234"}, "Fendraの設定"},
                      StartCase{"UnknownSwitchBesideDialog", {"/x"}, "Fendraの設定"},
                      // Older clients title a window in WM_NAME alone, in compound text or in a STRING.
                      StartCase{"DialogBesideADialogTitledInCompoundText", {"/c"}, "Fendraの設定",
                                {"--only-wm-name", "--wm-name-as", "compound"}},
                      StartCase{"SaverBesideADialogTitledInAString", {"/s"}, "Fendraの設定",
                                {"--only-wm-name", "--wm-name-as", "string"}},
                      // The hack of the screen-saver daemon keeps out of the way of both, as every start does.
                      StartCase{"HackBesideSaver", {"-root"}, "Fendra_Main"},
                      StartCase{"HackBesideDialog", {"--window-id", "0x1"}, "Fendraの設定"},
                      // Unknown command lines that the toolkit would have taken as its own options.
                      StartCase{"ToolkitPlatformOption", {"-platform", "4194308"}, nullptr},
                      StartCase{"DoubleDashUnknown", {"--frobnicate"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(E2eTest, WithoutADisplayTheSingleInstanceTestFindsNothing)
{
    for (const char* commandLine : {"/x", "s", "/a"}) {
        auto fendra = Start("env", {"-u", "DISPLAY", ProgramFile().string(), commandLine}, ProgramDir());
        EXPECT_EQ(fendra.Wait(10s), 0) << commandLine << " ended with status 0";
        EXPECT_EQ(fendra.Stderr(), "") << commandLine << " said nothing";
    }
}

} // namespace
} // namespace fendra
