#pragma once
// The toolkit's platform in a Wayland session.

namespace fendra {

// In a Wayland session without an X display, the window toolkit's windows (the dialog, the message
// about missing pictures) go to the compositor through the toolkit's own Wayland platform, unless the
// user chose a platform. Called before the toolkit comes up.
void ChooseToolkitPlatformForWayland();

} // namespace fendra
