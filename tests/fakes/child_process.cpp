/*
 * Starts a second copy of the running executable and ends it by force. Each platform has its own
 * constructor, which leaves handle_ at kNone when the start fails, and its own Kill, which the
 * destructor runs too. Kill waits for the end and then resets handle_, so a second call returns at
 * once.
 */
#include "child_process.h"

#if defined(_WIN32)
#include "platform/base/win32_api.h"

#include <vector>

#include "platform/base/win32_text.h"
#else
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;
#endif

namespace fendra::testing {

#if defined(_WIN32)

ChildProcess::ChildProcess(const std::string& variable, const std::string& value)
{
    std::wstring program(MAX_PATH, L'\0');
    program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    // The quotes keep a path with spaces one argument. CreateProcessW may write into this buffer,
    // so it cannot be a constant.
    std::wstring commandLine = L"\"" + program + L"\"";
    const std::wstring name = Wide(variable);
    // The child takes the parent's environment as it is at its start.
    ::SetEnvironmentVariableW(name.c_str(), Wide(value).c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &process)) {
        ::CloseHandle(process.hThread);
        // The process handle stays open because Kill needs it to end the child and wait for it.
        handle_ = reinterpret_cast<std::intptr_t>(process.hProcess);
    }
    ::SetEnvironmentVariableW(name.c_str(), nullptr);
}

ChildProcess::~ChildProcess() { Kill(); }

void ChildProcess::Kill()
{
    if (handle_ == kNone)
        return;
    const HANDLE process = reinterpret_cast<HANDLE>(handle_);
    ::TerminateProcess(process, 9);
    ::WaitForSingleObject(process, INFINITE);
    ::CloseHandle(process);
    handle_ = kNone;
}

#else

ChildProcess::ChildProcess(const std::string& variable, const std::string& value)
{
    // Put first, so that a search from the front meets it before an inherited entry of the same
    // name.
    std::vector<std::string> environment{variable + "=" + value};
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    // These pointers lead into the strings of `environment`, so they are taken only once that
    // vector has stopped growing.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) == 0)
        handle_ = pid;
}

ChildProcess::~ChildProcess() { Kill(); }

void ChildProcess::Kill()
{
    if (handle_ == kNone)
        return;
    const pid_t pid = static_cast<pid_t>(handle_);
    ::kill(pid, SIGKILL);
    int status = 0;
    // Collects the killed child so that no zombie stays; a wait interrupted by a signal is
    // repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    handle_ = kNone;
}

#endif

} // namespace fendra::testing
