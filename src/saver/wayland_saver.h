#pragma once
// The saver window on a Wayland desktop: the same Fendra_S over a client of the compositor instead
// of the toolkit's full-screen X window.

namespace fendra {
struct Host;
// Loads the saver window on the compositor's outputs; its load handler runs the saver and ends the
// program.
void LoadWaylandSaverWindow(const Host& host);
} // namespace fendra
