/*
 * Sets QT_QPA_PLATFORM to wayland when neither it nor DISPLAY holds text, asking for a compositor
 * only after both checks.
 */
#include "platform/wayland/wayland_session.h"

#include <cstdlib>

#include "platform/base/compositor.h"

namespace fendra {

void ChooseToolkitPlatformForWayland()
{
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* x = std::getenv("DISPLAY");
    if ((chosen && *chosen) || (x && *x) || !WaylandCompositorAnswers())
        return;
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
}

} // namespace fendra
