/*
 * Reaches the X server through the connection that Qt already holds, and opens a second one to the
 * same server when a caller needs its own. The second is found from the first one's socket, not
 * from DISPLAY, and is handed over only after both setups have been compared. The atom helpers
 * wait for the server's replies on whichever connection they are given. Two further functions end
 * the process once the windows' connection is lost.
 */
#include "platform/base/x11_connection.h"

#include <QGuiApplication>

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/process_end.h"

namespace fendra {

void UseXDisplay(const std::string& name) { ::setenv("DISPLAY", name.c_str(), 1); }

xcb_connection_t* ToolkitXConnection()
{
    // Before the application object exists instance() is null, and qobject_cast passes that null
    // on; on a platform other than X11 the native interface is null instead.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

namespace {

// Whether two connections' setups describe one server: its vendor and release, and each screen's
// root window, size and visual. (A sandbox may show a server under another socket name than its
// own, and the same name may then be another server.)
bool SameServer(const xcb_setup_t* a, const xcb_setup_t* b)
{
    // The lengths are compared first, so memcmp reads no further than either vendor text, which
    // has no closing 0 byte.
    if (a->release_number != b->release_number || a->vendor_len != b->vendor_len || a->roots_len != b->roots_len ||
        std::memcmp(xcb_setup_vendor(a), xcb_setup_vendor(b), a->vendor_len) != 0)
        return false;
    // The numbers of screens are equal by now, so both iterators run out together.
    for (auto x = xcb_setup_roots_iterator(a), y = xcb_setup_roots_iterator(b); x.rem && y.rem;
         xcb_screen_next(&x), xcb_screen_next(&y)) {
        if (x.data->root != y.data->root || x.data->width_in_pixels != y.data->width_in_pixels ||
            x.data->height_in_pixels != y.data->height_in_pixels || x.data->root_visual != y.data->root_visual)
            return false;
    }
    return true;
}

} // namespace

XConnection ConnectionBeside(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    // The server's socket is /tmp/.X11-unix/X<n>, in the file system or (first on Linux) in the
    // abstract namespace, whose name starts with a 0 byte: display <n> is the same server.
    sockaddr_un peer{};
    // The kernel takes the buffer's size from `length` and puts the address's real size there; an
    // unnamed peer leaves no path bytes and is refused below.
    socklen_t length = sizeof peer;
    if (getpeername(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
        return nullptr;
    const std::string path(peer.sun_path, length - offsetof(sockaddr_un, sun_path));
    constexpr std::string_view kSocket = "/tmp/.X11-unix/X";
    // The match is at 0 for a socket in the file system and at 1 after the abstract name's 0 byte;
    // anything later, npos included, is another socket.
    const std::size_t at = path.find(kSocket);
    if (at > 1)
        return nullptr;
    std::string number = path.substr(at + kSocket.size());
    // The reported length may take in a closing 0 byte, which would fail the digits check: "0\0"
    // becomes "0".
    number = number.substr(0, number.find('\0'));
    if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    // xcb_connect returns an object even when it fails, so the error is asked for separately, and
    // the owner disconnects it on the early return too.
    XConnection beside(xcb_connect((":" + number).c_str(), nullptr));
    if (xcb_connection_has_error(beside.get()) || !SameServer(xcb_get_setup(connection), xcb_get_setup(beside.get())))
        return nullptr;
    return beside;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    const auto cookie =
        xcb_intern_atom(connection, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    // This waits for the server's answer; an error gives a null reply, which becomes
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void SetAtomList(xcb_connection_t* connection, xcb_window_t window, const char* property,
                 std::initializer_list<const char*> names, bool append)
{
    std::vector<xcb_atom_t> atoms;
    for (const char* name : names)
        atoms.push_back(InternAtom(connection, name));
    // With format 32 the length counts atoms, not bytes. The request is only queued here: nothing
    // in this function flushes it.
    xcb_change_property(connection, append ? XCB_PROP_MODE_APPEND : XCB_PROP_MODE_REPLACE, window,
                        InternAtom(connection, property), XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()),
                        atoms.data());
}

void EndForLostWindowsConnection()
{
    const char* display = std::getenv("DISPLAY");
    // A std::string cannot be built from null, so an unset DISPLAY is shown as an empty name.
    const std::string why = std::string("the X server \"") + (display ? display : "") +
                            "\" closed the connection of the program's windows";
    EndProcessSaying(why.c_str());
}

void EndIfWindowsConnectionLost(xcb_connection_t* connection)
{
    if (connection && xcb_connection_has_error(connection))
        EndForLostWindowsConnection();
}

} // namespace fendra
