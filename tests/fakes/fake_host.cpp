/*
 * Answers the program's system and toolkit calls from fields and hooks that a test sets, without
 * touching the real desktop, files or clock. The methods here append their line to `calls` before
 * doing anything else, so a call that ends in an exception is recorded too. Profile strings
 * written through the fake are read back from the same map, while window changes are only
 * recorded. FakeSystem and FakeToolkit keep separate lists, so the order of calls between the two
 * cannot be told from them.
 */
#include "fake_host.h"

#include <algorithm>
#include <cstring>

namespace fendra::testing {

namespace {

// A std::string cannot be built from a null pointer, so null gets a word of its own.
std::string Text(const char* s) { return s ? std::string(s) : std::string("null"); }
// Widening to 64 bits keeps unsigned 32-bit values positive: 0xFFFFFFFF is written as 4294967295.
std::string Num(std::int64_t v) { return std::to_string(v); }
std::string Rect(const RECT& r)
{
    return "(" + Num(r.left) + ", " + Num(r.top) + ", " + Num(r.right) + ", " + Num(r.bottom) + ")";
}

} // namespace

Hwnd FakeSystem::FindWindowA(const char* className, const char* windowName)
{
    calls.push_back("FindWindowA(" + Text(className) + ", " + Text(windowName) + ")");
    return onFindWindowA ? onFindWindowA(className, windowName) : 0;
}

bool FakeSystem::GetWindowRect(Hwnd window, RECT& rect)
{
    calls.push_back("GetWindowRect(" + Num(window) + ")");
    // Without a hook the call fails and `rect` keeps what the caller had in it.
    return onGetWindowRect ? onGetWindowRect(window, rect) : false;
}

std::int32_t FakeSystem::GetWindowLongA(Hwnd window, std::int32_t index)
{
    calls.push_back("GetWindowLongA(" + Num(window) + ", " + Num(index) + ")");
    return onGetWindowLongA ? onGetWindowLongA(window, index) : 0;
}

std::int32_t FakeSystem::SetWindowLongA(Hwnd window, std::int32_t index, std::int32_t value)
{
    calls.push_back("SetWindowLongA(" + Num(window) + ", " + Num(index) + ", " + Num(value) + ")");
    // The value is not stored: a later GetWindowLongA still answers from its hook or with 0, so a
    // test has to look for the change in `calls`.
    return 0;
}

Hwnd FakeSystem::SetParent(Hwnd child, Hwnd parent)
{
    calls.push_back("SetParent(" + Num(child) + ", " + Num(parent) + ")");
    return 0;
}

Hwnd FakeSystem::GetWindow(Hwnd window, std::uint32_t command)
{
    calls.push_back("GetWindow(" + Num(window) + ", " + Num(command) + ")");
    return 0;
}

bool FakeSystem::PostMessageA(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    calls.push_back("PostMessageA(" + Num(window) + ", " + Num(message) + ", " + Num(static_cast<std::int64_t>(wParam)) +
                    ", " + Num(lParam) + ")");
    return true;
}

std::int32_t FakeSystem::ShowCursor(bool show)
{
    calls.push_back(std::string("ShowCursor(") + (show ? "TRUE" : "FALSE") + ")");
    // Counts as Windows does, where the pointer shows while the counter is 0 or more: from 0,
    // hiding gives -1 and showing again gives 0. Two hides need two shows.
    cursorCounter += show ? 1 : -1;
    return cursorCounter;
}

bool FakeSystem::SystemParametersInfoA(std::uint32_t action, std::uint32_t param, void* data, std::uint32_t winIni)
{
    // The signed cast writes a `param` of 0xFFFFFFFF as -1. Of `data` only its presence is noted,
    // since an address would change from run to run.
    calls.push_back("SystemParametersInfoA(" + Num(action) + ", " + Num(static_cast<std::int32_t>(param)) + ", " +
                    (data ? "data" : "null") + ", " + Num(winIni) + ")");
    return true;
}

bool FakeSystem::GetCursorPos(POINT& point)
{
    calls.push_back("GetCursorPos()");
    return onGetCursorPos ? onGetCursorPos(point) : false;
}

bool FakeSystem::DrawAnimatedRects(Hwnd window, std::int32_t animation, const RECT& from, const RECT& to)
{
    calls.push_back("DrawAnimatedRects(" + Num(window) + ", " + Num(animation) + ", " + Rect(from) + ", " + Rect(to) +
                    ")");
    return true;
}

std::int32_t FakeSystem::GetVersionExA(OSVERSIONINFO& info)
{
    // Recorded before the hook runs, so the line holds the size the caller filled in.
    calls.push_back("GetVersionExA(" + Num(info.dwOSVersionInfoSize) + ")");
    if (onGetVersionExA)
        return onGetVersionExA(info);
    // Only the platform is filled in; the other fields stay as the caller left them.
    info.dwPlatformId = VER_PLATFORM_WIN32_NT;
    return 1;
}

std::uint32_t FakeSystem::GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                                   std::string_view defaultValue, char* buffer,
                                                   std::uint32_t size, std::string_view file)
{
    calls.push_back("GetPrivateProfileStringA(" + std::string(section) + ", " + std::string(key) + ", \"" +
                    std::string(defaultValue) + "\", " + Num(size) + ", " + std::string(file) + ")");
    // The default stands unless file, section and key are all found. Names must match exactly,
    // including case, and find is used so that a read does not add empty entries to `profiles`.
    std::string value(defaultValue);
    const auto f = profiles.find(std::string(file));
    if (f != profiles.end()) {
        const auto s = f->second.find(std::string(section));
        if (s != f->second.end()) {
            const auto k = s->second.find(std::string(key));
            if (k != s->second.end())
                value = k->second;
        }
    }
    // There is no room even for the terminator, and size - 1 would wrap round to a huge length.
    if (size == 0)
        return 0;
    // One byte is kept for the terminator: "abcdef" with size 4 copies "abc", ends it at buffer[3]
    // and returns 3.
    const std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

bool FakeSystem::WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                            std::string_view file)
{
    calls.push_back("WritePrivateProfileStringA(" + std::string(section) + ", " + std::string(key) + ", \"" +
                    std::string(value) + "\", " + std::string(file) + ")");
    // Missing file and section levels are created on the way, and an earlier value of the key is
    // replaced.
    profiles[std::string(file)][std::string(section)][std::string(key)] = std::string(value);
    return true;
}

bool FakeSystem::QueryPerformanceFrequency(std::int64_t& value)
{
    calls.push_back("QueryPerformanceFrequency()");
    value = frequency;
    return true;
}

bool FakeSystem::QueryPerformanceCounter(std::int64_t& value)
{
    calls.push_back("QueryPerformanceCounter()");
    // The hook runs before the value is taken, so what it adds to `counter` shows in this same
    // read. Adding 1000 at the default frequency makes each read one millisecond later.
    if (onQueryPerformanceCounter)
        onQueryPerformanceCounter(*this);
    value = counter;
    return true;
}

std::uint32_t FakeSystem::GetTickCount()
{
    calls.push_back("GetTickCount()");
    // Independent of `counter`: a test that uses both clocks has to move both.
    return ticks;
}

std::int32_t FakeSystem::GetOpenFileNameA(OPENFILENAME& request)
{
    calls.push_back("GetOpenFileNameA(" + request.lpstrTitle + ")");
    // Without a hook the answer is 0, which is also what a cancelled dialog gives.
    return onGetOpenFileNameA ? onGetOpenFileNameA(request) : 0;
}

std::intptr_t FakeSystem::ShellExecuteA(Hwnd owner, std::string_view operation, std::string_view file,
                                        std::string_view parameters, std::string_view directory, std::int32_t show)
{
    calls.push_back("ShellExecuteA(" + Num(owner) + ", " + std::string(operation) + ", " + std::string(file) +
                    ", \"" + std::string(parameters) + "\", \"" + std::string(directory) + "\", " + Num(show) + ")");
    // ShellExecute reports success by a value above 32, so the default 42 counts as a successful
    // start.
    return onShellExecuteA ? onShellExecuteA(file) : 42;
}

std::int32_t FakeSystem::PwdChangePasswordA(const char* key, Hwnd parent, std::uint32_t reserved1,
                                            std::uint32_t reserved2)
{
    calls.push_back("PwdChangePasswordA(" + Text(key) + ", " + Num(parent) + ", " + Num(reserved1) + ", " +
                    Num(reserved2) + ")");
    return 1;
}

std::int32_t FakeSystem::VerifyScreenSavePwd(Hwnd saverWindow)
{
    calls.push_back("VerifyScreenSavePwd(" + Num(saverWindow) + ")");
    return onVerifyScreenSavePwd ? onVerifyScreenSavePwd(saverWindow) : 1;
}

void FakeToolkit::End()
{
    calls.push_back("End()");
    throw ProcessEnded{};
}

void FakeToolkit::End(int status)
{
    calls.push_back("End(" + std::to_string(status) + ")");
    // Thrown in place of ending the process, so the code after the call does not run and the test
    // can catch the status.
    throw ProcessEnded{status};
}

float FakeToolkit::Rnd()
{
    calls.push_back("Rnd()");
    if (randoms.empty())
        return 0.5f;
    const float r = randoms.front();
    randoms.pop_front();
    return r;
}

void FakeToolkit::Randomize()
{
    calls.push_back("Randomize()");
    // Only counted; `randoms` is left alone, so the numbers a test has queued still come out in
    // their order.
    ++randomizeCount;
}

int FakeToolkit::OpenForInput(const std::string& path)
{
    calls.push_back("Open(" + path + ")");
    if (std::find(readableFiles.begin(), readableFiles.end(), path) == readableFiles.end())
        Fail("Open", path + ": file not found");
    // Numbers rise from 1 and are not used again after Close, so each successful open can be told
    // apart in `calls`.
    return nextFile_++;
}

void FakeToolkit::Close(int fileNumber) { calls.push_back("Close(" + std::to_string(fileNumber) + ")"); }

void FakeToolkit::Kill(const std::string& path)
{
    calls.push_back("Kill(" + path + ")");
    const auto it = std::find(readableFiles.begin(), readableFiles.end(), path);
    if (it == readableFiles.end())
        Fail("Kill", path + ": file not found");
    readableFiles.erase(it);
}

std::int64_t FakeToolkit::FileLen(const std::string& path)
{
    calls.push_back("FileLen(" + path + ")");
    const auto it = fileLengths.find(path);
    // Fail has to leave the method here, because the end iterator has no length to read below.
    if (it == fileLengths.end())
        Fail("FileLen", path + ": file not found");
    return it->second;
}

void FakeToolkit::MakeAppPath()
{
    calls.push_back("MakeAppPath()");
    if (makeAppPathFails)
        Fail("MakeAppPath", appPath + ": cannot be created");
}

void FakeToolkit::WriteStandardOutput(const std::string& text)
{
    calls.push_back("WriteStandardOutput(" + text + ")");
    standardOutput += text;
}

void FakeToolkit::WriteStandardError(const std::string& text)
{
    calls.push_back("WriteStandardError(" + text + ")");
    standardError += text;
}

int FakeToolkit::MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    calls.push_back("MsgBox(" + prompt + ", " + std::to_string(buttons) + ", " + title + ")");
    // Answers 1 whichever buttons were asked for.
    return 1;
}

void FakeToolkit::DoEvents()
{
    calls.push_back("DoEvents()");
    // The hook gets the toolkit itself, so a test can change its fields while the program is
    // inside a waiting loop.
    if (onDoEvents)
        onDoEvents(*this);
}

void FakeToolkit::SetScreenPointer(ScreenPointer pointer)
{
    // Any pointer other than Wait is recorded as Default.
    calls.push_back(pointer == ScreenPointer::Wait ? "SetScreenPointer(Wait)" : "SetScreenPointer(Default)");
}

} // namespace fendra::testing
