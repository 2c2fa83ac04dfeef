#include "platform/base/session_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fendra {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The socket's name: the session's folder and display may be long, so the name carries a hash of
// them and of the caption (FNV-1a, 64 bits), which fits the short room of an abstract socket's name.
std::string LockName(const std::string& caption)
{
    const std::string key = Variable("XDG_RUNTIME_DIR") + '\n' + Variable("WAYLAND_DISPLAY") + '\n' + caption;
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[48];
    std::snprintf(name, sizeof name, "fendra-session-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

// Binds the lock's socket: its descriptor, -1 when another process holds the name (or no socket could
// be made, which then counts as a lock nobody holds).
int Bind(const std::string& caption, bool& taken)
{
    taken = false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string name = LockName(caption);
    // An abstract name starts with a zero byte and is exactly as long as given, with no terminator.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(s, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        taken = errno == EADDRINUSE;
        ::close(s);
        return -1;
    }
    return s;
}

} // namespace

bool WaylandDisplayNamed() { return !Variable("WAYLAND_DISPLAY").empty(); }

SessionLock::SessionLock(const std::string& caption)
{
    if (!WaylandDisplayNamed())
        return;
    bool taken = false;
    socket_ = Bind(caption, taken);
}

SessionLock::~SessionLock()
{
    if (socket_ >= 0)
        ::close(socket_);
}

bool SessionLock::Taken(const std::string& caption)
{
    if (!WaylandDisplayNamed())
        return false;
    bool taken = false;
    const int s = Bind(caption, taken);
    if (s >= 0)
        ::close(s);
    return taken;
}

} // namespace fendra
