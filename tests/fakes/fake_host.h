#pragma once
// Recording fakes of the system calls and the toolkit services. Every call is written to `calls` as
// one line ("FindWindowA(null, Fendra_Main)"), so a test compares the whole sequence; a hook, where
// set, decides the answer, otherwise the default below answers.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/system/system.h"
#include "platform/toolkit/toolkit.h"
#include "process/context.h"

namespace fendra::testing {

class FakeSystem : public System {
public:
    std::vector<std::string> calls;

    std::function<Hwnd(const char*, const char*)> onFindWindowA;
    std::function<bool(Hwnd, RECT&)> onGetWindowRect;
    std::function<std::int32_t(Hwnd, std::int32_t)> onGetWindowLongA;
    std::function<std::int32_t(OSVERSIONINFO&)> onGetVersionExA;
    std::function<std::int32_t(Hwnd)> onVerifyScreenSavePwd;
    std::function<bool(POINT&)> onGetCursorPos;
    std::function<std::int32_t(OPENFILENAME&)> onGetOpenFileNameA;
    std::function<std::intptr_t(std::string_view)> onShellExecuteA;

    // Shorthands for the common answers: the pointer stands at `point`; every window's rectangle is
    // `rect`.
    void AnswerCursorPos(POINT point)
    {
        onGetCursorPos = [point](POINT& p) {
            p = point;
            return true;
        };
    }
    void AnswerWindowRect(RECT rect)
    {
        onGetWindowRect = [rect](Hwnd, RECT& r) {
            r = rect;
            return true;
        };
    }

    // Profile files kept in memory: file -> section -> key -> value, names as written.
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> profiles;
    // The clock: the counter runs at `frequency` counts per second; tests move `counter` and `ticks`.
    std::int64_t frequency = 1000000;
    std::int64_t counter = 0;
    std::uint32_t ticks = 0;
    // Called on every counter read, so a test can advance time as the program reads it.
    std::function<void(FakeSystem&)> onQueryPerformanceCounter;
    std::int32_t cursorCounter = 0;

    Hwnd FindWindowA(const char* className, const char* windowName) override;
    bool GetWindowRect(Hwnd window, RECT& rect) override;
    std::int32_t GetWindowLongA(Hwnd window, std::int32_t index) override;
    std::int32_t SetWindowLongA(Hwnd window, std::int32_t index, std::int32_t value) override;
    Hwnd SetParent(Hwnd child, Hwnd parent) override;
    Hwnd GetWindow(Hwnd window, std::uint32_t command) override;
    bool PostMessageA(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::int32_t ShowCursor(bool show) override;
    bool SystemParametersInfoA(std::uint32_t action, std::uint32_t param, void* data, std::uint32_t winIni) override;
    bool GetCursorPos(POINT& point) override;
    bool DrawAnimatedRects(Hwnd window, std::int32_t animation, const RECT& from, const RECT& to) override;
    std::int32_t GetVersionExA(OSVERSIONINFO& info) override;
    std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                           std::string_view defaultValue, char* buffer, std::uint32_t size,
                                           std::string_view file) override;
    bool WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                    std::string_view file) override;
    bool QueryPerformanceFrequency(std::int64_t& value) override;
    bool QueryPerformanceCounter(std::int64_t& value) override;
    std::uint32_t GetTickCount() override;
    std::int32_t GetOpenFileNameA(OPENFILENAME& request) override;
    std::intptr_t ShellExecuteA(Hwnd owner, std::string_view operation, std::string_view file,
                                std::string_view parameters, std::string_view directory,
                                std::int32_t show) override;
    std::int32_t PwdChangePasswordA(const char* key, Hwnd parent, std::uint32_t reserved1,
                                    std::uint32_t reserved2) override;
    std::int32_t VerifyScreenSavePwd(Hwnd saverWindow) override;
};

class FakeToolkit : public Toolkit {
public:
    std::vector<std::string> calls;

    std::string commandLine;
    std::string appPath = "/fendra";
    // The folder of defaults read in place of files missing from appPath; none unless a test sets one.
    std::string defaultsPath;
    // Random numbers handed out in order; when they run out, Rnd answers 0.5.
    std::deque<float> randoms;
    int randomizeCount = 0;
    // Paths that open for reading; any other path fails as a missing file would.
    std::vector<std::string> readableFiles;
    // The sizes FileLen reports; a path not listed is a missing file.
    std::map<std::string, std::int64_t> fileLengths;
    std::function<void(FakeToolkit&)> onDoEvents;
    // What the program wrote for a terminal.
    std::string standardOutput;
    std::string standardError;
    // The translation Translate gives; without one, every text is the program's own. Not recorded in
    // calls, since a text's translation is no step of the program's.
    std::function<std::string(const char* context, const char* sourceText)> translation;
    // Whether MakeAppPath fails.
    bool makeAppPathFails = false;
    int twipsPerPixel = 15;
    int screenWidthPixels = 640;
    int screenHeightPixels = 480;

    std::string CommandLine() override { return commandLine; }
    std::string AppPath() override { return appPath; }
    std::string DefaultsPath() override { return defaultsPath; }
    void MakeAppPath() override;
    using Toolkit::End;
    [[noreturn]] void End(int status) override;
    float Rnd() override;
    void Randomize() override;
    int OpenForInput(const std::string& path) override;
    void Close(int fileNumber) override;
    std::int64_t FileLen(const std::string& path) override;
    void WriteStandardOutput(const std::string& text) override;
    void WriteStandardError(const std::string& text) override;
    std::string Translate(const char* context, const char* sourceText) override
    {
        return translation ? translation(context, sourceText) : sourceText;
    }
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    void DoEvents() override;
    int TwipsPerPixelX() override { return twipsPerPixel; }
    int TwipsPerPixelY() override { return twipsPerPixel; }
    int ScreenWidth() override { return screenWidthPixels * twipsPerPixel; }
    int ScreenHeight() override { return screenHeightPixels * twipsPerPixel; }
    void SetScreenPointer(ScreenPointer pointer) override;

private:
    int nextFile_ = 1;
};

// A fresh context over fresh fakes.
struct FakeHost {
    FakeSystem system;
    FakeToolkit toolkit;
    Context ctx{system, toolkit};
};

} // namespace fendra::testing
