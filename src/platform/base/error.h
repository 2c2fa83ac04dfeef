#pragma once
// The one error type of the program, and the three ways a procedure treats it.
//
// A host call that fails throws HostError, naming the call and the reason; that is the old run-time
// error. A procedure then either skips the failing step and goes on (Skip), abandons its body to a
// handler (one try/catch), or lets the error pass to its caller (no catch at all).

#include <stdexcept>
#include <string>
#include <string_view>

namespace fendra {

class HostError : public std::runtime_error {
public:
    HostError(std::string_view call, std::string_view why);
    const std::string& Call() const { return call_; }
    const std::string& Why() const { return why_; }

private:
    std::string call_;
    std::string why_;
};

// Throws HostError for `call`, saying `why`.
[[noreturn]] void Fail(std::string_view call, std::string_view why);

// Ending the process at once means that no further handler runs. The real toolkit ends the process
// with _exit; fakes throw this instead, so a test sees where the program would have stopped. It is not
// a HostError, so no skip-and-continue step ever swallows it.
struct ProcessEnded {
    int status = 0;
};

// Runs one step of a skip-and-continue procedure: a HostError ends the step and nothing more.
// Returns whether the step ran to its end.
template <class Step>
bool Skip(Step&& step)
{
    try {
        step();
        return true;
    } catch (const HostError&) {
        return false;
    }
}

} // namespace fendra
