#include "platform/base/x11_connection.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fendra {

xcb_connection_t* ToolkitXConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    const auto cookie =
        xcb_intern_atom(connection, onlyIfExists ? 1 : 0, static_cast<std::uint16_t>(std::strlen(name)), name);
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
    xcb_change_property(connection, append ? XCB_PROP_MODE_APPEND : XCB_PROP_MODE_REPLACE, window,
                        InternAtom(connection, property), XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()),
                        atoms.data());
}

} // namespace fendra
