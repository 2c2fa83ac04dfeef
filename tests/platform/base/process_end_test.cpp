// The process's one end: whoever ends it first chooses the status and the one line said.

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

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

} // namespace
} // namespace fendra
