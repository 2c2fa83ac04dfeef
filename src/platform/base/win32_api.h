#pragma once
// The system's headers for the Win32 back ends. The program's own interfaces spell some of the same
// names (the records OSVERSIONINFO and OPENFILENAME, constants such as WM_CLOSE) as declarations of
// their own, which the system's macros of those names would rewrite. Every win32_ file includes the
// system's headers through this one, which turns those macros into ordinary declarations of the same
// value: inside namespace fendra the program's own names are seen, outside it the system's.

#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>


// Constants: each macro becomes a constant of the same name and value.
inline constexpr auto kWin32GwlStyle = GWL_STYLE;
inline constexpr auto kWin32WsChild = WS_CHILD;
inline constexpr auto kWin32GwOwner = GW_OWNER;
inline constexpr auto kWin32WmClose = WM_CLOSE;
inline constexpr auto kWin32SpiSetScreenSaveActive = SPI_SETSCREENSAVEACTIVE;
inline constexpr auto kWin32SpiSetScreenSaverRunning = SPI_SETSCREENSAVERRUNNING;
inline constexpr auto kWin32IdaniCaption = IDANI_CAPTION;
inline constexpr auto kWin32SwShowNormal = SW_SHOWNORMAL;
inline constexpr auto kWin32VerPlatformWin32Nt = VER_PLATFORM_WIN32_NT;
#undef GWL_STYLE
#undef WS_CHILD
#undef GW_OWNER
#undef WM_CLOSE
#undef SPI_SETSCREENSAVEACTIVE
#undef SPI_SETSCREENSAVERRUNNING
#undef IDANI_CAPTION
#undef SW_SHOWNORMAL
#undef VER_PLATFORM_WIN32_NT
inline constexpr auto GWL_STYLE = kWin32GwlStyle;
inline constexpr auto WS_CHILD = kWin32WsChild;
inline constexpr auto GW_OWNER = kWin32GwOwner;
inline constexpr auto WM_CLOSE = kWin32WmClose;
inline constexpr auto SPI_SETSCREENSAVEACTIVE = kWin32SpiSetScreenSaveActive;
inline constexpr auto SPI_SETSCREENSAVERRUNNING = kWin32SpiSetScreenSaverRunning;
inline constexpr auto IDANI_CAPTION = kWin32IdaniCaption;
inline constexpr auto SW_SHOWNORMAL = kWin32SwShowNormal;
inline constexpr auto VER_PLATFORM_WIN32_NT = kWin32VerPlatformWin32Nt;

// Records: the wide ones are the ones the back ends use, by their full names.
#undef OSVERSIONINFO
#undef OPENFILENAME
