/*
 * Words the message for a lost compositor connection and passes it to EndProcessSaying.
 */
#include "platform/base/compositor_lost.h"

#include <cstdlib>

#include "platform/base/process_end.h"

namespace fendra {

std::string CompositorName()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, so the message still names a socket.
    return name && *name ? name : "wayland-0";
}

std::string CompositorClosed(const std::string& which)
{
    return "the Wayland compositor \"" + CompositorName() + "\" closed the connection " + which;
}

void EndForLostCompositor(const std::string& which)
{
    EndProcessSaying(CompositorClosed(which).c_str());
}

} // namespace fendra
