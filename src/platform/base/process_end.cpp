#include "platform/base/process_end.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/base/leak_check.h"

namespace fendra {

namespace {

// Set by the first caller: the end it chose is the process's one end. A second caller (the toolkit's
// own thread finding the connection broken as the saver finds it too) says nothing more and waits
// for the process to go.
std::atomic_flag ending = ATOMIC_FLAG_INIT;

[[noreturn]] void WaitForTheEnd()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

[[noreturn]] void Finish(int status)
{
    std::fflush(nullptr);
    CheckForLeaksNow();
    // _Exit, as _exit does, runs no exit handlers and no destructors; it is on every host.
    std::_Exit(status);
}

} // namespace

void EndProcess(int status)
{
    if (ending.test_and_set())
        WaitForTheEnd();
    Finish(status);
}

void EndProcessSaying(const char* why)
{
    if (ending.test_and_set())
        WaitForTheEnd();
    std::fprintf(stderr, "fendra: %s\n", why);
    Finish(1);
}

} // namespace fendra
