#pragma once
// The saver window as the saver's logic sees it: the toolkit window behind it is a thin shell that
// forwards key, button and movement events to Fendra_S and answers these few requests.

#include "platform/base/value_types.h"

namespace fendra {

class WindowShell {
public:
    virtual ~WindowShell() = default;

    // Creates the window, hidden until Show, and returns its handle. Once the saver is on the screen,
    // a request to stop it from outside (the screen-saver host's signal, the window manager closing
    // the window) is noted.
    virtual Hwnd Create() = 0;
    virtual void Show() = 0;
    // True once the saver has been asked from outside to stop.
    virtual bool StopRequested() = 0;
    // Leaves full screen and closes the window, whatever state the display set-up left it in.
    virtual void Close() = 0;
};

} // namespace fendra
