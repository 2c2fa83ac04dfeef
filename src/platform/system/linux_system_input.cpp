// The pointer, the X server's screen saver, and the screen-saver password functions.

#include <QCursor>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "platform/base/error.h"
#include "platform/system/linux_system.h"

namespace fendra {

namespace {

// The system's display counter of the pointer: it is shown while the counter is zero or more.
int pointerCounter = 0;

} // namespace

std::int32_t LinuxSystem::ShowCursor(bool show)
{
    const bool hiddenBefore = pointerCounter < 0;
    pointerCounter += show ? 1 : -1;
    const bool hiddenNow = pointerCounter < 0;
    // The pointer is hidden over every window of the program, which is what covers the screens while
    // the saver runs.
    if (hiddenNow != hiddenBefore && qGuiApp) {
        if (hiddenNow)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    }
    return pointerCounter;
}

bool LinuxSystem::SystemParametersInfoA(std::uint32_t action, std::uint32_t param, void*, std::uint32_t)
{
    switch (action) {
    case SPI_SETSCREENSAVEACTIVE: {
        // Screen saving on: the X server's own screen saver is reset, so its idle time starts
        // again from now, as it does when the user comes back. Off has no counterpart we would want
        // to force on the desktop.
        xcb_connection_t* c = Connection();
        if (!c)
            Fail("SystemParametersInfoA", "no X display");
        if (param != 0) {
            xcb_force_screen_saver(c, XCB_SCREEN_SAVER_RESET);
            xcb_flush(c);
        }
        return true;
    }
    case SPI_SETSCREENSAVERRUNNING:
        // The X server keeps no "a screen saver is running" state for programs to set: the desktop's
        // screen-saver host knows on its own when the saver has ended. There is nothing to tell it.
        return true;
    default:
        Fail("SystemParametersInfoA", "action not supported");
    }
}

// The desktop's own locker owns passwords here; there is no screen-saver password of ours to change.
std::int32_t LinuxSystem::PwdChangePasswordA(const char*, Hwnd, std::uint32_t, std::uint32_t) { return 0; }

// Only the non-NT family asks for the screen-saver password, and this system reports the NT family,
// so the saver never calls this; should anything call it, the saver may end.
std::int32_t LinuxSystem::VerifyScreenSavePwd(Hwnd) { return 1; }

} // namespace fendra
