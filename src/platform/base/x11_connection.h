#pragma once
// The X server as the platform layer reaches it: the toolkit's own connection, which the program
// keeps for its whole life and uses for everything but the frames; the presenter's connection beside
// it; and atoms by name.

#include <xcb/xcb.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace fendra {

// Makes `name` the X display that every later connection of the program reaches, as the DISPLAY of
// its environment would.
void UseXDisplay(const std::string& name);

// The toolkit's own connection to the X server; null before the toolkit is up or when it is not on
// X11 (the offscreen platform of the tests).
xcb_connection_t* ToolkitXConnection();

// The program's windows cannot outlive the connection they live on: whoever finds it cut (the toolkit,
// or a look-up on the same connection that fails for it) says so in one line and ends, status 1.
[[noreturn]] void EndForLostWindowsConnection();
// The same when `connection` has been cut; nothing otherwise.
void EndIfWindowsConnectionLost(xcb_connection_t* connection);

struct XDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using XConnection = std::unique_ptr<xcb_connection_t, XDisconnect>;

// A second connection to the X server that `connection` reaches over a local socket, for a part that
// asks the server something every frame: the reply then wakes no thread that waits on the first (the
// toolkit's reader). Opened while the first is open and closed before it, it never resets a server.
// Null when the server is not reached locally or does not take another client.
XConnection ConnectionBeside(xcb_connection_t* connection);

// A reply of the X server, freed as xcb asks.
struct XReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using XReply = std::unique_ptr<T, XReplyFree>;
template <class T>
XReply<T> OwnReply(T* reply)
{
    return XReply<T>(reply);
}

// The atom of `name`, XCB_ATOM_NONE when the server has none (with `onlyIfExists`, it makes none).
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false);

// Sets the window's `property` to the atoms of `names` (a list of type ATOM), or adds them after
// those it holds with `append`.
void SetAtomList(xcb_connection_t* connection, xcb_window_t window, const char* property,
                 std::initializer_list<const char*> names, bool append = false);

} // namespace fendra
