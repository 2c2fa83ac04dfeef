#pragma once
// The single-instance rule where the window system lists no other client's windows (a Wayland
// session): each of the program's windows holds a lock of the desktop session named for its caption,
// and a start looks for the lock instead of the window. The lock is an abstract socket whose name
// comes from XDG_RUNTIME_DIR, WAYLAND_DISPLAY and the caption; the kernel lets it go with the process
// that bound it, so a crash never leaves it behind. Outside a Wayland session there is no such lock.

#include <cstdint>
#include <string>

namespace fendra {

// The handle that the single-instance look-up finds for a window that holds its session's lock: no X
// window has it (negative handles name none), so no call made with it reaches another window.
inline constexpr std::int32_t kSessionWindow = -1;

// True when WAYLAND_DISPLAY names a Wayland display (whether it answers is another question).
bool WaylandDisplayNamed();

class SessionLock {
public:
    // Takes the lock of the window titled `caption` in this session, when it is free.
    explicit SessionLock(const std::string& caption);
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;
    ~SessionLock();

    bool Held() const { return socket_ >= 0; }
    // True when a process of this session (this one too) holds the lock of `caption`.
    static bool Taken(const std::string& caption);

private:
    int socket_ = -1;
};

} // namespace fendra
