#pragma once
// A window of fixed size with a caption and a close box only, as the old platform's dialogs and
// message boxes are: asked of the window manager in each way window managers read it.

#include <xcb/xcb.h>

namespace fendra {

// Set on the window before it is first shown; nothing happens off X11.
void AskForAFixedFrame(xcb_window_t window);

} // namespace fendra
