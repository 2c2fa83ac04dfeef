#pragma once
// The Wayland compositor of the session: its name, whether it answers, and the line the program ends
// with when it goes away while the program shows something on it (status 1, as when its X server cuts
// its connection).

#include <string>

namespace fendra {

// The compositor as the session names it (WAYLAND_DISPLAY; libwayland's "wayland-0" when unset).
std::string CompositorName();

// True when WAYLAND_DISPLAY names a compositor that takes a connection on its socket.
bool WaylandCompositorAnswers();

// What is said when the compositor closed a connection of the program's; `which` tells which one
// ("of the program's windows", "that draws the frames").
std::string CompositorClosed(const std::string& which);

// Writes that line and ends the process with status 1.
[[noreturn]] void EndForLostCompositor(const std::string& which);

} // namespace fendra
