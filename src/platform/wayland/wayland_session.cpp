#include "platform/wayland/wayland_session.h"

#include <wayland-client.h>

#include <cstdlib>

#include "platform/base/session_lock.h"

namespace fendra {

bool WaylandCompositorAnswers()
{
    if (!WaylandDisplayNamed())
        return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    wl_display_disconnect(display);
    return true;
}

void ChooseToolkitPlatformForWayland()
{
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* x = std::getenv("DISPLAY");
    if ((chosen && *chosen) || (x && *x) || !WaylandCompositorAnswers())
        return;
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
}

} // namespace fendra
