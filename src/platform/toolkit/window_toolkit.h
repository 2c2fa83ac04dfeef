#pragma once
// The window toolkit as the composition root makes and drives it: the toolkit's services, bringing
// the window toolkit up, its event dispatch and its one connection to the display. main makes the
// host's own through MakeWindowToolkit and never names the toolkit behind it.

#include <memory>

#include "platform/toolkit/toolkit.h"

struct xcb_connection_t;

namespace fendra {

class WindowToolkit : public Toolkit {
public:
    // The journal of an apply cut short in AppPath, the same on every host (window_toolkit.cpp).
    void FinishInterruptedApply() final;
    // Brings the window toolkit up on first use. Without a display to talk to, the program cannot
    // show any window: it says so in one line on stderr and ends with status 1.
    virtual void StartUp() = 0;
    // The toolkit's connection to the X server, the one the whole program shares; it brings the
    // toolkit up if need be. Null without a display (nothing is said then: a look-up finds nothing).
    virtual xcb_connection_t* XConnection() = 0;
    // Runs the event dispatch until the last window has gone; returns the exit status.
    virtual int RunEventLoop() = 0;
};

// The host's window toolkit, given the program's command line.
std::unique_ptr<WindowToolkit> MakeWindowToolkit(int argc, char** argv);

} // namespace fendra
