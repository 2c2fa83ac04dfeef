#pragma once
// The system's headers for the Win32 back ends. The program's own interfaces spell some of the same
// names (the records OSVERSIONINFO and OPENFILENAME, constants such as WM_CLOSE and SRCCOPY) as
// declarations of their own, which the system's macros of those names would rewrite. Every win32_
// file includes the system's headers through this one, which turns those macros into ordinary
// constants of the same value: inside namespace fendra the program's own names are seen, outside it
// the system's.

#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>

// Constants: each macro becomes a constant of the same name and value.
inline constexpr auto kSystem_GWL_STYLE = GWL_STYLE;
inline constexpr auto kSystem_WS_CHILD = WS_CHILD;
inline constexpr auto kSystem_GW_OWNER = GW_OWNER;
inline constexpr auto kSystem_WM_CLOSE = WM_CLOSE;
inline constexpr auto kSystem_SPI_SETSCREENSAVEACTIVE = SPI_SETSCREENSAVEACTIVE;
inline constexpr auto kSystem_SPI_SETSCREENSAVERRUNNING = SPI_SETSCREENSAVERRUNNING;
inline constexpr auto kSystem_IDANI_CAPTION = IDANI_CAPTION;
inline constexpr auto kSystem_SW_SHOWNORMAL = SW_SHOWNORMAL;
inline constexpr auto kSystem_VER_PLATFORM_WIN32_NT = VER_PLATFORM_WIN32_NT;
inline constexpr auto kSystem_BLACKONWHITE = BLACKONWHITE;
inline constexpr auto kSystem_WHITEONBLACK = WHITEONBLACK;
inline constexpr auto kSystem_COLORONCOLOR = COLORONCOLOR;
inline constexpr auto kSystem_HALFTONE = HALFTONE;
inline constexpr auto kSystem_SRCCOPY = SRCCOPY;
inline constexpr auto kSystem_BDR_RAISEDOUTER = BDR_RAISEDOUTER;
inline constexpr auto kSystem_BDR_SUNKENOUTER = BDR_SUNKENOUTER;
inline constexpr auto kSystem_BDR_RAISEDINNER = BDR_RAISEDINNER;
inline constexpr auto kSystem_BDR_SUNKENINNER = BDR_SUNKENINNER;
inline constexpr auto kSystem_EDGE_RAISED = EDGE_RAISED;
inline constexpr auto kSystem_EDGE_SUNKEN = EDGE_SUNKEN;
inline constexpr auto kSystem_BF_LEFT = BF_LEFT;
inline constexpr auto kSystem_BF_TOP = BF_TOP;
inline constexpr auto kSystem_BF_RIGHT = BF_RIGHT;
inline constexpr auto kSystem_BF_BOTTOM = BF_BOTTOM;
inline constexpr auto kSystem_BF_RECT = BF_RECT;
#undef GWL_STYLE
#undef WS_CHILD
#undef GW_OWNER
#undef WM_CLOSE
#undef SPI_SETSCREENSAVEACTIVE
#undef SPI_SETSCREENSAVERRUNNING
#undef IDANI_CAPTION
#undef SW_SHOWNORMAL
#undef VER_PLATFORM_WIN32_NT
#undef BLACKONWHITE
#undef WHITEONBLACK
#undef COLORONCOLOR
#undef HALFTONE
#undef SRCCOPY
#undef BDR_RAISEDOUTER
#undef BDR_SUNKENOUTER
#undef BDR_RAISEDINNER
#undef BDR_SUNKENINNER
#undef EDGE_RAISED
#undef EDGE_SUNKEN
#undef BF_LEFT
#undef BF_TOP
#undef BF_RIGHT
#undef BF_BOTTOM
#undef BF_RECT
inline constexpr auto GWL_STYLE = kSystem_GWL_STYLE;
inline constexpr auto WS_CHILD = kSystem_WS_CHILD;
inline constexpr auto GW_OWNER = kSystem_GW_OWNER;
inline constexpr auto WM_CLOSE = kSystem_WM_CLOSE;
inline constexpr auto SPI_SETSCREENSAVEACTIVE = kSystem_SPI_SETSCREENSAVEACTIVE;
inline constexpr auto SPI_SETSCREENSAVERRUNNING = kSystem_SPI_SETSCREENSAVERRUNNING;
inline constexpr auto IDANI_CAPTION = kSystem_IDANI_CAPTION;
inline constexpr auto SW_SHOWNORMAL = kSystem_SW_SHOWNORMAL;
inline constexpr auto VER_PLATFORM_WIN32_NT = kSystem_VER_PLATFORM_WIN32_NT;
inline constexpr auto BLACKONWHITE = kSystem_BLACKONWHITE;
inline constexpr auto WHITEONBLACK = kSystem_WHITEONBLACK;
inline constexpr auto COLORONCOLOR = kSystem_COLORONCOLOR;
inline constexpr auto HALFTONE = kSystem_HALFTONE;
inline constexpr auto SRCCOPY = kSystem_SRCCOPY;
inline constexpr auto BDR_RAISEDOUTER = kSystem_BDR_RAISEDOUTER;
inline constexpr auto BDR_SUNKENOUTER = kSystem_BDR_SUNKENOUTER;
inline constexpr auto BDR_RAISEDINNER = kSystem_BDR_RAISEDINNER;
inline constexpr auto BDR_SUNKENINNER = kSystem_BDR_SUNKENINNER;
inline constexpr auto EDGE_RAISED = kSystem_EDGE_RAISED;
inline constexpr auto EDGE_SUNKEN = kSystem_EDGE_SUNKEN;
inline constexpr auto BF_LEFT = kSystem_BF_LEFT;
inline constexpr auto BF_TOP = kSystem_BF_TOP;
inline constexpr auto BF_RIGHT = kSystem_BF_RIGHT;
inline constexpr auto BF_BOTTOM = kSystem_BF_BOTTOM;
inline constexpr auto BF_RECT = kSystem_BF_RECT;

// Records: the back ends use the system's wide ones by their full names.
#undef OSVERSIONINFO
#undef OPENFILENAME
