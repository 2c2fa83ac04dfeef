#pragma once
// A mode that draws and can no longer do so (its window cannot hold a picture, its connection to the
// X server is gone) says so to whoever started it, as a program started from a terminal or a daemon's
// log would show, and ends with a failure status.

#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace fendra {

// Writes "fendra: <why>" as one line on standard error and ends the process with status 1.
[[noreturn]] void DisplayFault(const std::string& why);

// A window id as X tools print it: "0x" and hexadecimal digits.
std::string HexWindowId(std::uint32_t id);

// The display the program draws on, as the user named it ("" when none was).
std::string DisplayName();
// What is said when the presenter's connection, the one the frames go through, is gone.
std::string FramesConnectionLost();

// Ends the program through DisplayFault when `id` names something that no picture can be put in: an
// input-only window or a pixmap. A window, or an id that names nothing, is left to the caller.
void RefuseUndrawableTarget(xcb_connection_t* c, std::uint32_t id);

} // namespace fendra
