// Tests of real windows need the host's window toolkit brought up once for the whole run; on Linux
// that is Qt's offscreen platform, which CTest sets and a run by hand gets here.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "test_toolkit.h"

namespace fendra::testing {

namespace {
std::unique_ptr<WindowToolkit> toolkit;
} // namespace

WindowToolkit& TestToolkit() { return *toolkit; }

void RunEvents(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        toolkit->DoEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace fendra::testing

int main(int argc, char** argv)
{
#if !defined(_WIN32)
    // Run by hand, the tests still need no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    fendra::testing::toolkit = fendra::MakeWindowToolkit(argc, argv);
    fendra::testing::toolkit->StartUp();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    fendra::testing::toolkit.reset();
    return status;
}
