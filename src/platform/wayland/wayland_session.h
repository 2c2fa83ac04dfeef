#pragma once
// Whether the program runs in a Wayland session, and the toolkit's platform there.

namespace fendra {

// True when WAYLAND_DISPLAY names a compositor that takes a connection.
bool WaylandCompositorAnswers();
// In a Wayland session without an X display, the window toolkit's windows (the dialog, the message
// about missing pictures) go to the compositor through the toolkit's own Wayland platform, unless the
// user chose a platform. Called before the toolkit comes up.
void ChooseToolkitPlatformForWayland();

} // namespace fendra
