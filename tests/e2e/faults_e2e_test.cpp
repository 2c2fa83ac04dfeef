// What survives when the world around the program goes wrong: no display, broken prepared pictures,
// broken settings files, signals. Each case asserts what the user is left with.

#include "e2e_harness.h"

#include <QImage>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace fendra::e2e {
namespace {

int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> args;
};

class NoDisplay : public E2eTest, public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplay, EveryWindowModeEndsWithOneClearLine)
{
    std::vector<std::string> args{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", ProgramFile().string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    auto fendra = Start("env", args, ProgramDir());
    const auto status = fendra.Wait(10s);
    ASSERT_TRUE(status.has_value()) << "the program ended without a display to talk to";
    EXPECT_NE(*status, 0) << "a mode that needs a window reports failure";
    EXPECT_LT(*status, 128) << "it ended by itself, not by a signal or a core dump";
    const std::string err = fendra.Stderr();
    EXPECT_EQ(CountLines(err), 1) << "exactly one line on stderr, not a toolkit abort; it said: " << err;
    EXPECT_NE(err.find("display"), std::string::npos) << "the line names the missing display: " << err;
}

INSTANTIATE_TEST_SUITE_P(Modes, NoDisplay,
                         ::testing::Values(NoDisplayCase{"Saver", {"/s"}}, NoDisplayCase{"Empty", {}},
                                           NoDisplayCase{"Settings", {"/c"}},
                                           NoDisplayCase{"Preview", {"/p", "12345"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
