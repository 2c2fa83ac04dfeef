/*
 * Checks the usage texts of both platforms and how a command line is cut into a switch character
 * and a handle text. The usage tests search the whole text for fragments, so wording and order
 * around them may change freely. The parameterized cases pass one command line to both cutting
 * functions, which depend on position alone and not on spaces or on which switch is given.
 */
#include "process/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"

namespace fendra {
namespace {

TEST(CommandLine, TheUsageNamesEveryCommandLine)
{
    testing::FakeToolkit toolkit;
    const std::string usage = UsageText(toolkit);
    for (const char* line : {"/s", "/c", "/p ID", "/a ID", "-root", "--root", "-window-id ID", "--window-id ID",
                             "-fps", "-no-fps", "-display NAME", "-geometry", "-visual", "-delay", "-install",
                             "-mono", "-sync", "-pair",
                             "-object FILE", "-background FILE",
                             "-h", "--help", "--version", "0x-hex", "~/.config/fendra",
                             "when the computer is idle", "WAYLAND_DISPLAY", "swayidle -w timeout 300 'fendra /s'"})
        EXPECT_NE(usage.find(line), std::string::npos) << "the usage names " << line;
    EXPECT_EQ(usage.back(), '\n') << "the usage ends its last line";
}

TEST(CommandLine, TheWindowsUsageNamesTheSystemsCommandLinesAndNothingOfX11)
{
    testing::FakeToolkit toolkit;
    const std::string usage = WindowsUsageText(toolkit);
    for (const char* line : {"Usage: Fendra.scr", "/s", "/c", "/p HWND", "/a HWND", "(none)", "/?", "--help",
                             "--version", "Install", "fendra-setup.exe", "%APPDATA%\\Fendra"})
        EXPECT_NE(usage.find(line), std::string::npos) << "the Windows usage names " << line;
    // The search matches substrings, so ruling out "-root" rules out "--root" as well.
    for (const char* word : {"X11", "X window", "XScreenSaver", "-root", "-window-id", "Wayland", "swayidle", "~/.config"})
        EXPECT_EQ(usage.find(word), std::string::npos) << "the Windows usage does not speak of " << word;
    EXPECT_EQ(usage.back(), '\n') << "the usage ends its last line";
}

struct PositionCase {
    const char* name;
    const char* commandLine;
    const char* switchCharacter;
    const char* handleText;
};

class Positions : public ::testing::TestWithParam<PositionCase> {};

// The switch is the second character in upper case; the handle text starts at the fourth, and the
// third is skipped whatever it is. Either is empty when the line is too short.
TEST_P(Positions, CountCharacters)
{
    const auto& c = GetParam();
    EXPECT_EQ(SwitchCharacter(c.commandLine), c.switchCharacter) << "switch character of \"" << c.commandLine << "\"";
    EXPECT_EQ(HandleText(c.commandLine), c.handleText) << "handle text of \"" << c.commandLine << "\"";
}

// "/p1234" gives "234" because the 1 sits in the skipped third place. Positions count UTF-8
// characters, not bytes: in "/設定x" the switch is 設, 定 is skipped and x is left. A stray
// continuation byte counts as one character, so the first \xa1 is skipped and the second kept.
INSTANTIATE_TEST_SUITE_P(Cases, Positions,
                         ::testing::Values(PositionCase{"Empty", "", "", ""}, PositionCase{"One", "s", "", ""},
                                           PositionCase{"Two", "/s", "S", ""}, PositionCase{"Three", "/p ", "P", ""},
                                           PositionCase{"Four", "/p 1", "P", "1"},
                                           PositionCase{"Glued", "/p1234", "P", "234"},
                                           PositionCase{"JapaneseFirst", "設c 99", "C", "99"},
                                           PositionCase{"JapaneseSecond", "/設定x", "設", "x"},
                                           PositionCase{"StrayContinuationBytes", "/s\xa1\xa1 12", "S", "\xa1 12"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
