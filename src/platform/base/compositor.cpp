/*
 * Tests the session's Wayland socket with a throwaway connection, and words the line the process
 * ends with when a compositor is lost; both read the name from the environment afresh at each
 * call.
 */
#include "platform/base/compositor.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/process_end.h"
#include "platform/base/session_lock.h"

namespace fendra {

std::string CompositorName()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

bool WaylandCompositorAnswers()
{
    if (!WaylandDisplayNamed())
        return false;
    // The socket is where libwayland looks for it: the name itself when it is a path, else in the
    // session's run-time folder.
    std::string path = CompositorName();
    if (path.front() != '/') {
        const char* folder = std::getenv("XDG_RUNTIME_DIR");
        if (!folder || !*folder)
            return false;
        path = std::string(folder) + "/" + path;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The >= keeps a byte for the terminating zero copied below: with Linux's 108-byte sun_path, a
    // path of 107 characters is the longest that fits.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    // Nothing is sent: a socket file left behind by a compositor that has gone refuses the
    // connection and so counts as no answer.
    const bool answers = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return answers;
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
