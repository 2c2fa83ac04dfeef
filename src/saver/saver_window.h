#pragma once

#include <optional>

#include "platform/base/value_types.h"
#include "process/command_line.h"

namespace fendra {
struct Host;
// Loads the saver window; its load handler runs the saver and ends the program.
void LoadSaverWindow(const Host& host);
// Runs the saver as a hack of the X screen-saver daemon inside `window` (or, without one, the daemon's
// window or the root window); the same load handler and frame loop run it and end the program. With
// `showFrameRate` the frames per second and the processor's share show in a corner of the window. The
// pictures in `pictures` are read at the start and shown in place of the prepared ones.
void RunHack(const Host& host, std::optional<Hwnd> window, bool showFrameRate, const HackPictureFiles& pictures);
} // namespace fendra
