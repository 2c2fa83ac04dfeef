// Windows, the pointer, the screen saver's state, time and the version: the system's own calls.

#include "platform/system/win32_system.h"

#include "platform/base/win32_api.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/base/win32_handle.h"
#include "platform/base/win32_text.h"

namespace fendra {

namespace {

std::optional<std::wstring> OptionalWide(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    return Wide(text);
}

const wchar_t* Pointer(const std::optional<std::wstring>& text) { return text ? text->c_str() : nullptr; }

} // namespace

Hwnd Win32System::FindWindowA(const char* className, const char* windowName)
{
    // The captions are UTF-8 ("Fendraの設定"); the wide call finds them whatever the code page.
    const std::optional<std::wstring> wideClass = OptionalWide(className);
    const std::optional<std::wstring> wideName = OptionalWide(windowName);
    return FromHwnd(::FindWindowW(Pointer(wideClass), Pointer(wideName)));
}

bool Win32System::GetWindowRect(Hwnd window, RECT& rect)
{
    ::RECT r{};
    if (!::GetWindowRect(ToHwnd(window), &r))
        return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

std::int32_t Win32System::GetWindowLongA(Hwnd window, std::int32_t index)
{
    return static_cast<std::int32_t>(::GetWindowLongW(ToHwnd(window), index));
}

std::int32_t Win32System::SetWindowLongA(Hwnd window, std::int32_t index, std::int32_t value)
{
    return static_cast<std::int32_t>(::SetWindowLongW(ToHwnd(window), index, value));
}

Hwnd Win32System::SetParent(Hwnd child, Hwnd parent) { return FromHwnd(::SetParent(ToHwnd(child), ToHwnd(parent))); }

Hwnd Win32System::GetWindow(Hwnd window, std::uint32_t command) { return FromHwnd(::GetWindow(ToHwnd(window), command)); }

bool Win32System::PostMessageA(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return ::PostMessageW(ToHwnd(window), message, wParam, lParam) != 0;
}

std::int32_t Win32System::ShowCursor(bool show) { return ::ShowCursor(show ? TRUE : FALSE); }

bool Win32System::SystemParametersInfoA(std::uint32_t action, std::uint32_t param, void* data, std::uint32_t winIni)
{
    return ::SystemParametersInfoW(action, param, data, winIni) != 0;
}

bool Win32System::GetCursorPos(POINT& point)
{
    ::POINT p{};
    if (!::GetCursorPos(&p))
        return false;
    point = {p.x, p.y};
    return true;
}

bool Win32System::DrawAnimatedRects(Hwnd window, std::int32_t animation, const RECT& from, const RECT& to)
{
    const ::RECT a{from.left, from.top, from.right, from.bottom};
    const ::RECT b{to.left, to.top, to.right, to.bottom};
    return ::DrawAnimatedRects(ToHwnd(window), animation, &a, &b) != 0;
}

std::int32_t Win32System::GetVersionExA(OSVERSIONINFO& info)
{
    if (info.dwOSVersionInfoSize != sizeof(OSVERSIONINFO))
        return 0;
    ::OSVERSIONINFOA system{};
    system.dwOSVersionInfoSize = sizeof(system);
    if (!::GetVersionExA(&system))
        return 0;
    info = OSVERSIONINFO{};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    info.dwMajorVersion = system.dwMajorVersion;
    info.dwMinorVersion = system.dwMinorVersion;
    info.dwBuildNumber = system.dwBuildNumber;
    info.dwPlatformId = system.dwPlatformId;
    static_assert(sizeof(info.szCSDVersion) == sizeof(system.szCSDVersion));
    std::memcpy(info.szCSDVersion, system.szCSDVersion, sizeof(info.szCSDVersion));
    return 1;
}

bool Win32System::QueryPerformanceFrequency(std::int64_t& frequency)
{
    LARGE_INTEGER value{};
    if (!::QueryPerformanceFrequency(&value))
        return false;
    frequency = value.QuadPart;
    return true;
}

bool Win32System::QueryPerformanceCounter(std::int64_t& count)
{
    LARGE_INTEGER value{};
    if (!::QueryPerformanceCounter(&value))
        return false;
    count = value.QuadPart;
    return true;
}

std::uint32_t Win32System::GetTickCount() { return ::GetTickCount(); }

// The password functions live in mpr.dll and password.cpl on the non-NT family only. Every system
// this program runs on is of the NT family, whose savers leave passwords to the system, so these are
// never called; should anything call them, nothing is changed and the saver may end.
std::int32_t Win32System::PwdChangePasswordA(const char*, Hwnd, std::uint32_t, std::uint32_t) { return 0; }

std::int32_t Win32System::VerifyScreenSavePwd(Hwnd) { return 1; }

} // namespace fendra
