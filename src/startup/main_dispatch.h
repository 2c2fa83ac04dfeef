#pragma once
// Main: the single-instance test, the switch character and the mode dispatch.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value_types.h"
#include "process/command_line.h"

namespace fendra {

struct Context;
class Toolkit;

// The roles that Main hands the program to; main builds the real ones, tests record.
class Modes {
public:
    virtual ~Modes() = default;
    // Shows the still preview inside `parent`; returns once it is shown.
    virtual void ShowPreview(Hwnd parent) = 0;
    // Shows the settings dialog modally; returns when it has closed.
    virtual void ShowSettingsDialog() = 0;
    // Loads the saver window, whose load handler runs the saver and ends the program.
    virtual void LoadSaverWindow() = 0;
    // Runs the saver's animation as a hack of the X screen-saver daemon inside `window`, or, when none
    // is named, inside the daemon's window (XSCREENSAVER_WINDOW) or else the root window; with
    // `showFrameRate`, the frames per second and the processor's share show in a corner; the pictures
    // given in `pictures` are shown in place of the prepared ones. It ends the program itself.
    virtual void RunHack(std::optional<Hwnd> window, bool showFrameRate, const HackPictureFiles& pictures) = 0;
    // The usage that `commandLine` asks for, in the user's language, or none when it asks for none:
    // here -h and --help with the text of the X11 and Wayland program; the Windows program answers
    // its own system's words with its own text.
    virtual std::optional<std::string> Usage(Toolkit& toolkit, std::string_view commandLine);
};

// Returns normally only for the preview (the program then lives in the event dispatch) and should
// the saver window's load ever return; every other path ends the program through the toolkit.
void Main(Context& ctx, Modes& modes);

// The process's last line of defence around Main, and then `dispatch` (the toolkit's event dispatch),
// whose status it returns. Main handles every failure of the host itself; anything that still comes
// out of it is a bug. Then the error is written to the standard error stream, the pointer is given
// back, and the status 70 tells of the failure: no exception ever leaves the program.
int RunProgram(Context& ctx, Modes& modes, const std::function<int()>& dispatch);

} // namespace fendra
