#pragma once
// The named system calls on Windows: the system's own, through its wide (UTF-16) entry points, since
// the program's texts are UTF-8. Each group of calls lives in its own file.

#include "platform/system/system.h"

namespace fendra {

class Win32System final : public System {
public:
    // win32_system.cpp: windows, the pointer, the screen saver's state, time and the version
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
    bool QueryPerformanceFrequency(std::int64_t& frequency) override;
    bool QueryPerformanceCounter(std::int64_t& count) override;
    std::uint32_t GetTickCount() override;
    std::int32_t PwdChangePasswordA(const char* key, Hwnd parent, std::uint32_t reserved1,
                                    std::uint32_t reserved2) override;
    std::int32_t VerifyScreenSavePwd(Hwnd saverWindow) override;

    // win32_system_profile.cpp
    std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                           std::string_view defaultValue, char* buffer, std::uint32_t size,
                                           std::string_view file) override;
    bool WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                    std::string_view file) override;

    // win32_system_shell.cpp: the file dialog and the shell
    std::int32_t GetOpenFileNameA(OPENFILENAME& request) override;
    std::intptr_t ShellExecuteA(Hwnd owner, std::string_view operation, std::string_view file,
                                std::string_view parameters, std::string_view directory,
                                std::int32_t show) override;
};

} // namespace fendra
