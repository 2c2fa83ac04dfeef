#pragma once
// The named system calls on Linux with X11. Each group of calls lives in its own file.

#include <functional>

#include "platform/system/system.h"

struct xcb_connection_t;

namespace fendra {

// Where the calls reach the X server: a function that gives the program's one connection (the
// window toolkit's, which it brings up on first use), null when there is no display.
using XConnectionSource = std::function<xcb_connection_t*()>;

class LinuxSystem final : public System {
public:
    // Without a source the calls use the toolkit's connection once the toolkit is up, and before
    // that a connection of this object's own, kept open for as long as the object lives: a
    // connection closed after each call would reset a server that has no other client.
    explicit LinuxSystem(XConnectionSource connection = {});
    ~LinuxSystem() override;
    LinuxSystem(const LinuxSystem&) = delete;
    LinuxSystem& operator=(const LinuxSystem&) = delete;

    // linux_system_find.cpp
    Hwnd FindWindowA(const char* className, const char* windowName) override;

    // linux_system_windows.cpp
    bool GetWindowRect(Hwnd window, RECT& rect) override;
    std::int32_t GetWindowLongA(Hwnd window, std::int32_t index) override;
    std::int32_t SetWindowLongA(Hwnd window, std::int32_t index, std::int32_t value) override;
    Hwnd SetParent(Hwnd child, Hwnd parent) override;
    Hwnd GetWindow(Hwnd window, std::uint32_t command) override;
    bool PostMessageA(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // linux_system_kernel.cpp
    std::int32_t GetVersionExA(OSVERSIONINFO& info) override;
    std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                           std::string_view defaultValue, char* buffer, std::uint32_t size,
                                           std::string_view file) override;
    bool WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                    std::string_view file) override;

    // linux_system_time.cpp
    bool QueryPerformanceFrequency(std::int64_t& frequency) override;
    bool QueryPerformanceCounter(std::int64_t& count) override;
    std::uint32_t GetTickCount() override;

    // linux_system_input.cpp
    std::int32_t ShowCursor(bool show) override;
    bool SystemParametersInfoA(std::uint32_t action, std::uint32_t param, void* data, std::uint32_t winIni) override;
    std::int32_t PwdChangePasswordA(const char* key, Hwnd parent, std::uint32_t reserved1,
                                    std::uint32_t reserved2) override;
    std::int32_t VerifyScreenSavePwd(Hwnd saverWindow) override;

    // linux_system_shell.cpp
    bool GetCursorPos(POINT& point) override;
    bool DrawAnimatedRects(Hwnd window, std::int32_t animation, const RECT& from, const RECT& to) override;
    std::intptr_t ShellExecuteA(Hwnd owner, std::string_view operation, std::string_view file,
                                std::string_view parameters, std::string_view directory,
                                std::int32_t show) override;

    // linux_system_file_dialog.cpp
    std::int32_t GetOpenFileNameA(OPENFILENAME& request) override;

private:
    // The connection every call of this object uses; null without a display.
    xcb_connection_t* Connection();

    XConnectionSource source_;
    xcb_connection_t* own_ = nullptr;
};

} // namespace fendra
