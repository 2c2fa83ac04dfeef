#pragma once
// The named system calls the program makes, as one interface. The program calls its host only through
// this (and the toolkit and dx interfaces); main builds the Linux implementation, tests build the
// recording fake. A call answers as the system's call does (a result, a filled record); a call that
// cannot be made at all throws HostError.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/value_types.h"

namespace fendra {

struct OSVERSIONINFO {
    std::uint32_t dwOSVersionInfoSize = 0;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    char szCSDVersion[128] = {};
};

inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

// The file-open request. Texts are UTF-8; the filter holds its description and pattern pairs separated
// by NULs and ends with two NULs, as the system's record does. lpstrFile is a buffer of nMaxFile bytes
// that receives the chosen path up to its first NUL.
struct OPENFILENAME {
    std::uint32_t lStructSize = 76;
    Hwnd hwndOwner = 0;
    std::uintptr_t hInstance = 0;
    std::string lpstrFilter;
    std::string lpstrCustomFilter;
    std::uint32_t nMaxCustFilter = 0;
    std::uint32_t nFilterIndex = 0;
    std::string lpstrFile;
    std::uint32_t nMaxFile = 0;
    std::string lpstrFileTitle;
    std::uint32_t nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    std::string lpstrTitle;
    std::uint32_t Flags = 0;
    std::uint16_t nFileOffset = 0;
    std::uint16_t nFileExtension = 0;
    const char* lpstrDefExt = nullptr;
    std::intptr_t lCustData = 0;
    void* lpfnHook = nullptr;
    const char* lpTemplateName = nullptr;
};

inline constexpr std::int32_t GWL_STYLE = -16;
inline constexpr std::int32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t GW_OWNER = 4;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t SPI_SETSCREENSAVEACTIVE = 17;
inline constexpr std::uint32_t SPI_SETSCREENSAVERRUNNING = 97;
inline constexpr std::int32_t IDANI_CAPTION = 3;
inline constexpr std::int32_t SW_SHOWNORMAL = 1;

class System {
public:
    virtual ~System() = default;

    // user32
    virtual Hwnd FindWindowA(const char* className, const char* windowName) = 0;
    virtual bool GetWindowRect(Hwnd window, RECT& rect) = 0;
    virtual std::int32_t GetWindowLongA(Hwnd window, std::int32_t index) = 0;
    virtual std::int32_t SetWindowLongA(Hwnd window, std::int32_t index, std::int32_t value) = 0;
    virtual Hwnd SetParent(Hwnd child, Hwnd parent) = 0;
    virtual Hwnd GetWindow(Hwnd window, std::uint32_t command) = 0;
    virtual bool PostMessageA(Hwnd window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual std::int32_t ShowCursor(bool show) = 0;
    virtual bool SystemParametersInfoA(std::uint32_t action, std::uint32_t param, void* data, std::uint32_t winIni) = 0;
    virtual bool GetCursorPos(POINT& point) = 0;
    virtual bool DrawAnimatedRects(Hwnd window, std::int32_t animation, const RECT& from, const RECT& to) = 0;

    // kernel32
    virtual std::int32_t GetVersionExA(OSVERSIONINFO& info) = 0;
    virtual std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                                   std::string_view defaultValue, char* buffer,
                                                   std::uint32_t size, std::string_view file) = 0;
    virtual bool WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                            std::string_view value, std::string_view file) = 0;
    virtual bool QueryPerformanceFrequency(std::int64_t& frequency) = 0;
    virtual bool QueryPerformanceCounter(std::int64_t& count) = 0;
    virtual std::uint32_t GetTickCount() = 0;

    // comdlg32 and shell32
    virtual std::int32_t GetOpenFileNameA(OPENFILENAME& request) = 0;
    virtual std::intptr_t ShellExecuteA(Hwnd owner, std::string_view operation, std::string_view file,
                                        std::string_view parameters, std::string_view directory,
                                        std::int32_t show) = 0;

    // The screen-saver password functions of the non-NT family.
    virtual std::int32_t PwdChangePasswordA(const char* key, Hwnd parent, std::uint32_t reserved1,
                                            std::uint32_t reserved2) = 0;
    virtual std::int32_t VerifyScreenSavePwd(Hwnd saverWindow) = 0;
};

} // namespace fendra
