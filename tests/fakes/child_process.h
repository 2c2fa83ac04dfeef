#pragma once
// The test program itself started again as a child, told by one variable of its environment what to
// do, and killed at once as a crash would end it.

#include <cstdint>
#include <string>

namespace fendra::testing {

class ChildProcess {
public:
    // Starts this program with `variable` set to `value` in its environment.
    ChildProcess(const std::string& variable, const std::string& value);
    // Kills the child if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return handle_ != kNone; }
    // Ends the child at once, wherever it is (SIGKILL, TerminateProcess), and waits until it has gone.
    void Kill();

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone; // the process id, or the process's handle on Windows
};

} // namespace fendra::testing
