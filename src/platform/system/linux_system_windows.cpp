// The window calls on X11. Handles are X window ids. The calls talk to the X server over the window
// toolkit's own connection, so they see the same windows the toolkit does; without a window system
// they find no window. Windows of our own are moved through the toolkit, so that it keeps knowing
// where they are; any other window directly.

#include "platform/system/linux_system.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/x11_connection.h"

namespace fendra {

LinuxSystem::LinuxSystem(XConnectionSource connection) : source_(std::move(connection)) {}

LinuxSystem::~LinuxSystem()
{
    if (own_)
        xcb_disconnect(own_);
}

xcb_connection_t* LinuxSystem::Connection()
{
    if (source_)
        return source_();
    if (xcb_connection_t* toolkit = ToolkitXConnection())
        return toolkit;
    if (!own_) {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return nullptr;
        }
        own_ = c;
    }
    return own_;
}

namespace {

constexpr std::int32_t WS_VISIBLE = 0x10000000;

// A window id from a handle; 0 and negative handles name no window.
std::optional<xcb_window_t> Id(Hwnd window)
{
    if (window <= 0)
        return std::nullopt;
    return static_cast<xcb_window_t>(window);
}

XReply<xcb_get_geometry_reply_t> Geometry(xcb_connection_t* c, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    auto reply = OwnReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error));
    std::free(error);
    // A pixmap answers the geometry query too; only a window counts here.
    if (reply) {
        auto attributes = OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error));
        std::free(error);
        if (!attributes)
            return OwnReply<xcb_get_geometry_reply_t>(nullptr);
    }
    return reply;
}

bool Exists(xcb_connection_t* c, xcb_window_t window) { return Geometry(c, window) != nullptr; }

// Up to `count` 32-bit values of a window property.
std::optional<std::vector<std::uint32_t>> Property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                                     xcb_atom_t type, std::uint32_t count)
{
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    auto reply = OwnReply(xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, count), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(values, values + length);
}

// One of the toolkit's own windows, by its id, if it has one.
QWindow* OwnWindow(xcb_window_t id)
{
    if (!QCoreApplication::instance() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->type() != Qt::ForeignWindow && window->winId() == id)
            return window;
    return nullptr;
}

// The style word is kept with each window, as a property, so that every caller sees the same word.
constexpr const char* kStyleProperty = "_FENDRA_WINDOW_STYLE";

// A window's style as X describes it, for a window whose style nobody has set: visible when mapped,
// a child when it lies inside another window rather than directly on the screen or in a frame.
std::int32_t DerivedStyle(xcb_connection_t* c, xcb_window_t window, const xcb_get_geometry_reply_t& geometry)
{
    std::int32_t style = 0;
    auto attributes = OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
        style |= WS_VISIBLE;
    auto tree = OwnReply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    const bool managed = Property32(c, window, InternAtom(c, "WM_STATE"), InternAtom(c, "WM_STATE"), 2).has_value();
    if (tree && tree->parent != geometry.root && !managed)
        style |= WS_CHILD;
    return style;
}

} // namespace

// The frame a window manager will put around a window that is not shown yet: asked for with
// _NET_REQUEST_FRAME_EXTENTS, which the window manager answers by setting _NET_FRAME_EXTENTS on the
// window. Nothing when no window manager offers it, or when it does not answer within a short while.
std::optional<std::vector<std::uint32_t>> FrameToBe(xcb_connection_t* c, xcb_window_t window, xcb_window_t root)
{
    auto attributes = OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED || attributes->override_redirect)
        return std::nullopt;
    const xcb_atom_t request = InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS", true);
    const auto supported = Property32(c, root, InternAtom(c, "_NET_SUPPORTED", true), XCB_ATOM_ATOM, 1024);
    if (request == XCB_ATOM_NONE || !supported ||
        std::find(supported->begin(), supported->end(), request) == supported->end())
        return std::nullopt;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    const xcb_atom_t extents = InternAtom(c, "_NET_FRAME_EXTENTS");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    do {
        if (auto frame = Property32(c, window, extents, XCB_ATOM_CARDINAL, 4); frame && frame->size() == 4)
            return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool LinuxSystem::GetWindowRect(Hwnd window, RECT& rect)
{
    xcb_connection_t* c = Connection();
    const auto id = Id(window);
    if (!c || !id)
        return false;
    const auto geometry = Geometry(c, *id);
    if (!geometry) {
        // A window that is gone and a connection that is cut look alike here; only the first is an
        // answer (the preview ends quietly with its host), the second ends the program, saying so.
        EndIfWindowsConnectionLost(c);
        return false;
    }
    auto origin = OwnReply(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, *id, geometry->root, 0, 0), nullptr));
    if (!origin)
        return false;
    // The outer rectangle: the border, and the frame a window manager has put around the window.
    std::int32_t left = origin->dst_x - geometry->border_width;
    std::int32_t top = origin->dst_y - geometry->border_width;
    std::int32_t right = left + geometry->width + 2 * geometry->border_width;
    std::int32_t bottom = top + geometry->height + 2 * geometry->border_width;
    // A window not shown yet has no frame so far; the frame it will get counts all the same, so that
    // the rectangle is the one the window will have on the screen.
    auto frame = Property32(c, *id, InternAtom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 4);
    if (!frame || frame->size() != 4)
        frame = FrameToBe(c, *id, geometry->root);
    if (frame && frame->size() == 4) {
        left -= static_cast<std::int32_t>((*frame)[0]);
        right += static_cast<std::int32_t>((*frame)[1]);
        top -= static_cast<std::int32_t>((*frame)[2]);
        bottom += static_cast<std::int32_t>((*frame)[3]);
    }
    rect = RECT{left, top, right, bottom};
    return true;
}

std::int32_t LinuxSystem::GetWindowLongA(Hwnd window, std::int32_t index)
{
    xcb_connection_t* c = Connection();
    const auto id = Id(window);
    // Only the style word is kept; any other index, like any missing window, reads as 0.
    if (!c || !id || index != GWL_STYLE)
        return 0;
    const auto geometry = Geometry(c, *id);
    if (!geometry)
        return 0;
    if (const auto stored = Property32(c, *id, InternAtom(c, kStyleProperty), XCB_ATOM_CARDINAL, 1); stored && !stored->empty())
        return static_cast<std::int32_t>((*stored)[0]);
    return DerivedStyle(c, *id, *geometry);
}

std::int32_t LinuxSystem::SetWindowLongA(Hwnd window, std::int32_t index, std::int32_t value)
{
    xcb_connection_t* c = Connection();
    const auto id = Id(window);
    if (!c || !id || index != GWL_STYLE || !Exists(c, *id))
        return 0;
    const std::int32_t previous = GetWindowLongA(window, index);
    // The word is only kept: a window becomes a child by SetParent, as it does on the old platform.
    const auto word = static_cast<std::uint32_t>(value);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, *id, InternAtom(c, kStyleProperty), XCB_ATOM_CARDINAL, 32, 1, &word);
    xcb_flush(c);
    return previous;
}

Hwnd LinuxSystem::SetParent(Hwnd child, Hwnd parent)
{
    xcb_connection_t* c = Connection();
    const auto childId = Id(child);
    if (!c || !childId || parent < 0)
        return 0;
    const auto geometry = Geometry(c, *childId);
    if (!geometry)
        return 0;
    // Parent 0 is the desktop: the screen's root window.
    const xcb_window_t parentId = parent == 0 ? geometry->root : static_cast<xcb_window_t>(parent);
    if (!Exists(c, parentId))
        return 0;
    auto tree = OwnReply(xcb_query_tree_reply(c, xcb_query_tree(c, *childId), nullptr));
    if (!tree)
        return 0;
    const auto previous = static_cast<Hwnd>(tree->parent);
    if (QWindow* own = OwnWindow(*childId)) {
        QWindow* newParent = parentId == geometry->root ? nullptr : OwnWindow(parentId);
        if (!newParent && parentId != geometry->root)
            newParent = QWindow::fromWinId(parentId); // lives as long as the program
        own->setParent(newParent);
    } else {
        xcb_reparent_window(c, *childId, parentId, 0, 0);
    }
    xcb_flush(c);
    return previous;
}

Hwnd LinuxSystem::GetWindow(Hwnd window, std::uint32_t command)
{
    xcb_connection_t* c = Connection();
    const auto id = Id(window);
    // The owner is what X calls the window a window is transient for; no other relation is asked for.
    if (!c || !id || command != GW_OWNER || !Exists(c, *id))
        return 0;
    if (QWindow* own = OwnWindow(*id))
        return own->transientParent() ? static_cast<Hwnd>(own->transientParent()->winId()) : 0;
    const auto owner = Property32(c, *id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    return owner && !owner->empty() ? static_cast<Hwnd>((*owner)[0]) : 0;
}

bool LinuxSystem::PostMessageA(Hwnd window, std::uint32_t message, std::uintptr_t, std::intptr_t)
{
    xcb_connection_t* c = Connection();
    const auto id = Id(window);
    // Closing is the one message there is a use for.
    if (!c || !id || message != WM_CLOSE)
        return false;
    if (QWindow* own = OwnWindow(*id)) {
        // Posted: the window is asked to close, as by its close box, once the current event has
        // been handled. (QWindow::close would refuse a window that has been made a child.)
        QCoreApplication::postEvent(own, new QCloseEvent());
        return true;
    }
    if (!Exists(c, *id))
        return false;
    // Another program's window is asked to close as its window manager would ask it.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = *id;
    event.type = InternAtom(c, "WM_PROTOCOLS");
    event.data.data32[0] = InternAtom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, *id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    return true;
}

} // namespace fendra
