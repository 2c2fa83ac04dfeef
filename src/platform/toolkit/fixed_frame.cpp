#include "platform/toolkit/fixed_frame.h"

#include <cstdint>
#include <string>

#include "platform/base/x11_connection.h"

namespace fendra {

namespace {

// One window property, or null.
XReply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    return OwnReply(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr));
}

// The name the running window manager gives itself on its check window; empty when there is none.
std::string WindowManagerName(xcb_connection_t* c)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t check = InternAtom(c, "_NET_SUPPORTING_WM_CHECK", true);
    if (check == XCB_ATOM_NONE)
        return {};
    const auto WindowIn = [&](xcb_window_t w) -> xcb_window_t {
        const auto reply = Property(c, w, check, XCB_ATOM_WINDOW);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_WINDOW_NONE;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    // A check window left behind by a window manager that has gone no longer names itself.
    const xcb_window_t wm = WindowIn(root);
    if (wm == XCB_WINDOW_NONE || WindowIn(wm) != wm)
        return {};
    const auto name = Property(c, wm, InternAtom(c, "_NET_WM_NAME"), InternAtom(c, "UTF8_STRING"));
    if (!name || name->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(name.get()))};
}

} // namespace

void AskForAFixedFrame(xcb_window_t window)
{
    xcb_connection_t* connection = ToolkitXConnection();
    if (!connection)
        return;
    // Motif hints, read by most window managers: the window moves and closes, and its frame has a
    // caption, a border and a window menu, but no resize handles and no minimise or maximise box.
    // Qt's own hints keep resizing in both words.
    constexpr std::uint32_t kFunctionsAndDecorations = 1u | 2u;
    constexpr std::uint32_t kMove = 4u, kClose = 32u;
    constexpr std::uint32_t kBorder = 2u, kTitle = 8u, kMenu = 16u;
    const std::uint32_t motif[5] = {kFunctionsAndDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0, 0};
    const xcb_atom_t motifAtom = InternAtom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motifAtom, motifAtom, 32, 5, motif);
    // Openbox reads neither word for these boxes and draws both on every dialog; it leaves them off a
    // window typed as a toolbar, which it otherwise frames, places and focuses as the dialog. Other
    // window managers keep the dialog type.
    if (WindowManagerName(connection) == "Openbox") {
        SetAtomList(connection, window, "_NET_WM_WINDOW_TYPE",
                    {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DIALOG"});
    }
    xcb_flush(connection);
}

} // namespace fendra
