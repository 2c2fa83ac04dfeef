// The process's one end: whoever ends it first chooses the status and the one line said.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <latch>
#include <thread>
#include <vector>

#include "platform/base/compositor_lost.h"
#include "platform/base/process_end.h"

namespace fendra {
namespace {

// Threads that find the same fault at once (the toolkit's own thread and the saver's, both seeing the
// compositor gone) each end the process saying so, all let go at the same moment.
void EndManyAtOnce()
{
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&start] {
            start.arrive_and_wait();
            EndProcessSaying("gone");
        });
    for (std::thread& t : threads)
        t.join();
}

TEST(ProcessEndDeathTest, EndsAtOnceWriteOneLine)
{
    EXPECT_EXIT(EndManyAtOnce(), ::testing::ExitedWithCode(1), "^fendra: gone\n$")
        << "one line, from whichever came first, and status 1";
}

struct CompositorCase {
    const char* name;
    const char* waylandDisplay;
    const char* said;
};

class CompositorClosedText : public ::testing::TestWithParam<CompositorCase> {};

TEST_P(CompositorClosedText, NamesTheSessionsCompositor)
{
    const char* before = std::getenv("WAYLAND_DISPLAY");
    const std::string kept = before ? before : "";
    if (GetParam().waylandDisplay)
        ::setenv("WAYLAND_DISPLAY", GetParam().waylandDisplay, 1);
    else
        ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(CompositorClosed("that draws the frames"), GetParam().said) << "the line names the compositor";
    if (before)
        ::setenv("WAYLAND_DISPLAY", kept.c_str(), 1);
    else
        ::unsetenv("WAYLAND_DISPLAY");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, CompositorClosedText,
    ::testing::Values(
        CompositorCase{"Named", "wayland-1", "the Wayland compositor \"wayland-1\" closed the connection that draws the frames"},
        CompositorCase{"Unset", nullptr, "the Wayland compositor \"wayland-0\" closed the connection that draws the frames"},
        CompositorCase{"Empty", "", "the Wayland compositor \"wayland-0\" closed the connection that draws the frames"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
