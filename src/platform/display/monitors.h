#pragma once
// The monitors of one X screen's desktop. The X server tells them in two ways: RandR's monitors,
// which the toolkit reads, and Xinerama's heads, which some servers (a nested Xephyr joining several
// screens, say) tell alone, their RandR speaking of the first head only. The saver covers each.

#include <QPointer>
#include <QScreen>

#include <vector>

#include <xcb/xcb.h>

#include "platform/base/value_types.h"

namespace fendra {

// A monitor of the display: the toolkit's screen it belongs to (the X screen a window on it is made
// on; none once the toolkit has let it go, a monitor unplugged), its part of that screen's desktop,
// and whether that desktop is the first monitor's.
struct Monitor {
    QPointer<QScreen> screen;
    RECT area;
    bool onFirstDesktop = false;
};

// The heads Xinerama tells of on the connection's desktop; none when Xinerama is not active.
std::vector<RECT> XineramaHeads(xcb_connection_t* connection);

// The desktop's monitors from what RandR and Xinerama tell: the account that finds more of them, RandR's
// when both find as many; a monitor that shows the same part of the desktop as another, or a part
// within it (a mirrored one), is left out, as the other's window shows it already.
std::vector<RECT> DesktopMonitors(const std::vector<RECT>& randr, const std::vector<RECT>& xinerama);

// Every monitor of the display: those of the desktop of `first` (the toolkit's screen of the saver's
// first window), the heads Xinerama tells of on `connection` included, then those of every other X
// screen.
std::vector<Monitor> DisplayMonitors(QScreen* first, xcb_connection_t* connection);

} // namespace fendra
