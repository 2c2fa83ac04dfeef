/*
 * Binds the compositor's globals, puts a surface on each described output and turns the seat's
 * events into queued input. Connect lets the registry listener bind what it needs; Show makes
 * surfaces for the outputs already described, and the output listener makes them for those that
 * come later. The listeners run inside Dispatch or a round trip and mostly record state, such as
 * sizes, due flags, held keys and input, which the window reads afterwards. A failed read or flush
 * sets the lost flag, after which Dispatch does nothing. Disconnect gives everything back, users
 * before what they use.
 */
#include "platform/wayland/wayland_client.h"

#include <poll.h>
#include <unistd.h>

#include <wayland-cursor.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/compositor.h"
#include "platform/base/error.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace fendra {

namespace {

// The versions bound: none asks for events the listeners below do not take.
constexpr std::uint32_t kCompositorVersion = 4;
// Version 4 adds the name and description events, whose entries in the output listener are null;
// libwayland aborts on an event without a handler, so fill them before raising this.
constexpr std::uint32_t kOutputVersion = 3;
// The keyboard, pointer and touch objects inherit this version. Touch shape and orientation come
// with 6 and the pointer's axis_value120 with 8, and their entries are null.
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kLayerShellVersion = 4;
// Versions 4 and 5 add configure_bounds and wm_capabilities, which are null in the toplevel
// listener.
constexpr std::uint32_t kWmBaseVersion = 3;

// The cast is unchecked, so the pointer given when a listener is added must match the helper its
// handlers use: the OutputSurface for output and shell surface listeners, the client for the
// registry, the seat and its devices.
OutputSurface& Of(void* data) { return *static_cast<OutputSurface*>(data); }
WaylandClient& ClientOf(void* data) { return *static_cast<WaylandClient*>(data); }

// A seat's devices, the seat and the outputs are given back with "release" where their version has
// it (the compositor then forgets them too); an older one can only be destroyed on our side.
template <typename Object>
void Release(Object* object, std::uint32_t releaseSince, void (*release)(Object*), void (*destroy)(Object*))
{
    // A device has the version of its seat: a keyboard of a seat bound at version 2 is only
    // destroyed, as its release request came with 3.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(object)) >= releaseSince)
        release(object);
    else
        destroy(object);
}

// The layer surface: the compositor sizes it to its output, or closes it when the output goes.
const zwlr_layer_surface_v1_listener kLayerListener = {
    .configure =
        [](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
            OutputSurface& o = Of(data);
            // The acknowledgement has to precede the commit that answers this configure; a buffer
            // committed before the first one is acknowledged is a protocol error.
            zwlr_layer_surface_v1_ack_configure(layer, serial);
            o.width = static_cast<int>(width);
            o.height = static_cast<int>(height);
            o.configured = true;
            // The buffers are not remade here but in the next Present, which looks at this flag.
            o.layoutDue = true;
        },
    .closed = [](void* data, zwlr_layer_surface_v1*) { Of(data).DestroySurface(); },
};

// The fallback's toplevel: a size of 0 leaves it to us, and we take the output's.
const xdg_surface_listener kXdgSurfaceListener = {
    .configure =
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
            OutputSurface& o = Of(data);
            xdg_surface_ack_configure(surface, serial);
            // The toplevel's configure comes before this event and has stored any size the
            // compositor chose. Without one, the mode is turned into logical pixels: 3840 x 2160
            // at scale 2 gives 1920 x 1080.
            if (o.width <= 0 || o.height <= 0) {
                const int scale = std::max(1, o.scale);
                o.width = o.modeWidth / scale;
                o.height = o.modeHeight / scale;
            }
            // With no size and no known mode the surface stays unconfigured, and the drawing
            // passes it over.
            o.configured = o.width > 0 && o.height > 0;
            o.layoutDue = true;
        },
};

const xdg_toplevel_listener kToplevelListener = {
    .configure =
        [](void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
            OutputSurface& o = Of(data);
            // A size of 0 keeps the size taken earlier; the xdg_surface configure that follows
            // fills it in if there is none.
            if (width > 0 && height > 0) {
                o.width = width;
                o.height = height;
            }
        },
    .close = [](void* data, xdg_toplevel*) { Of(data).client->closeRequested = true; },
    .configure_bounds = nullptr,
    .wm_capabilities = nullptr,
};

const xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   const char*, const char*, std::int32_t) {},
    .mode =
        [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t refresh) {
            // An output may list modes it is not using; only the current one counts.
            if (!(flags & WL_OUTPUT_MODE_CURRENT))
                return;
            OutputSurface& o = Of(data);
            o.modeWidth = width;
            o.modeHeight = height;
            o.refreshMilliHz = refresh;
        },
    .done =
        [](void* data, wl_output*) {
            OutputSurface& o = Of(data);
            o.described = true;
            o.layoutDue = true;
            // The output sends "done" again after later changes, so the surface is tested to keep
            // from making a second one. Before Show nothing is made here; Show itself then goes
            // through the outputs described by that time.
            if (o.client->shown && !o.surface)
                o.client->MakeSurface(o);
        },
    .scale = [](void* data, wl_output*, std::int32_t factor) { Of(data).scale = std::max(1, factor); },
    .name = nullptr,
    .description = nullptr,
};

const wl_shm_listener kShmListener = {
    .format = [](void*, wl_shm*, std::uint32_t) {},
};

const wl_keyboard_listener kKeyboardListener = {
    // The key map is of no use to a saver that ends on any key; its file is closed at once.
    .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { ::close(fd); },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void* data, wl_keyboard*, std::uint32_t, wl_surface*) { ClientOf(data).heldKeys.clear(); },
    .key =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
            // The press is only queued, because this runs in the middle of a dispatch; the window
            // hands it to the saver afterwards. The set of held keys lets the window wait for
            // their release before the surfaces go.
            WaylandClient& c = ClientOf(data);
            if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
                c.heldKeys.insert(key);
                c.input.push_back({InputEvent::Kind::Key});
            } else {
                c.heldKeys.erase(key);
            }
        },
    .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_pointer_listener kPointerListener = {
    .enter = [](void* data, wl_pointer*, std::uint32_t serial, wl_surface*, wl_fixed_t,
                wl_fixed_t) { ClientOf(data).SetPointerPicture(serial); },
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
            // Wayland's fixed-point numbers count in 1/256: a raw 384 is 1.5. The position is in
            // the surface's logical pixels, not in those of the buffer.
            ClientOf(data).input.push_back({InputEvent::Kind::Motion, static_cast<float>(wl_fixed_to_double(x)),
                                            static_cast<float>(wl_fixed_to_double(y))});
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
            // Presses and releases are paired by button code, so two buttons held together are
            // both waited for.
            WaylandClient& c = ClientOf(data);
            if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
                c.heldButtons.insert(button);
                c.input.push_back({InputEvent::Kind::Button});
            } else {
                c.heldButtons.erase(button);
            }
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = nullptr,
};

// A finger put on the saver ends it as a button does, as the toolkit's mouse events made of touches
// do on X11; the rest of the touch is of no use to it.
const wl_touch_listener kTouchListener = {
    .down = [](void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*, std::int32_t, wl_fixed_t,
               wl_fixed_t) { ClientOf(data).input.push_back({InputEvent::Kind::Button}); },
    .up = [](void*, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t) {},
    .motion = [](void*, wl_touch*, std::uint32_t, std::int32_t, wl_fixed_t, wl_fixed_t) {},
    .frame = [](void*, wl_touch*) {},
    .cancel = [](void*, wl_touch*) {},
    .shape = nullptr,
    .orientation = nullptr,
};

const wl_seat_listener kSeatListener = {
    .capabilities = [](void* data, wl_seat*, std::uint32_t capabilities) { ClientOf(data).SeatCapabilities(capabilities); },
    .name = [](void*, wl_seat*, const char*) {},
};

// Runs once for each global the compositor announces, at start and whenever one is added later.
// Interfaces that match no branch are ignored.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    WaylandClient& c = ClientOf(data);
    // Binding above the offered version is a protocol error, and above ours would bring events
    // without handlers: an output offered at 4 is bound at 3, one offered at 2 at 2.
    const auto bind = [&](const wl_interface* type, std::uint32_t most) {
        return wl_registry_bind(registry, name, type, std::min(version, most));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        c.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        c.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        wl_shm_add_listener(c.shm, &kShmListener, &c);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        c.layerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, kLayerShellVersion));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        c.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, kWmBaseVersion));
        xdg_wm_base_add_listener(c.wmBase, &kWmBaseListener, &c);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !c.seat) {
        // Only one seat is followed at a time; another is taken only if it is announced while none
        // is held. Its global name is kept because the removal event carries nothing else to know
        // it by.
        c.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, kSeatVersion));
        c.seatName = name;
        wl_seat_add_listener(c.seat, &kSeatListener, &c);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto o = std::make_unique<OutputSurface>();
        o->client = &c;
        o->name = name;
        o->output = static_cast<wl_output*>(bind(&wl_output_interface, kOutputVersion));
        // The listener keeps this raw address. It stays valid when the unique_ptr moves into the
        // vector or the vector grows, since the object itself does not move.
        wl_output_add_listener(o->output, &kOutputListener, o.get());
        c.outputs.push_back(std::move(o));
    }
}

const wl_registry_listener kRegistryListener = {
    .global = Global,
    .global_remove = [](void* data, wl_registry*, std::uint32_t name) { ClientOf(data).RemoveGlobal(name); },
};

} // namespace

OutputSurface::~OutputSurface()
{
    // The surface goes while its output still exists; the output is given back after it.
    DestroySurface();
    if (output)
        Release(output, WL_OUTPUT_RELEASE_SINCE_VERSION, wl_output_release, wl_output_destroy);
}

// Takes the surface down but keeps the output and what it said of itself, so MakeSurface can put a
// new one there. It may be called with no surface, as each object is tested first.
void OutputSurface::DestroySurface()
{
    // A pending callback holds a pointer to this object, so it must not outlive the surface and
    // fire later.
    if (frame)
        wl_callback_destroy(frame);
    frame = nullptr;
    buffers.Clear();
    // The role objects go before the wl_surface they give a role to, and the toplevel before its
    // xdg_surface; xdg-shell makes the reverse order a protocol error.
    if (layer)
        zwlr_layer_surface_v1_destroy(layer);
    if (toplevel)
        xdg_toplevel_destroy(toplevel);
    if (xdgSurface)
        xdg_surface_destroy(xdgSurface);
    if (surface)
        wl_surface_destroy(surface);
    layer = nullptr;
    toplevel = nullptr;
    xdgSurface = nullptr;
    surface = nullptr;
    configured = false;
    // No real scale is 0, so the next layout makes new buffers even if the size is the same as
    // before; until then the drawing skips this output.
    bufferScale = 0;
    width = height = 0;
}

WaylandClient::~WaylandClient() { Disconnect(); }

void WaylandClient::Connect()
{
    // With a null name libwayland takes the display from the environment, WAYLAND_DISPLAY or else
    // wayland-0.
    display = wl_display_connect(nullptr);
    if (!display)
        Fail("CreateWindowEx", "no Wayland compositor answers");
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // The globals first, then what the outputs and the seat say of themselves.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    // One shell is enough; MakeSurface takes the layer shell where both are there.
    if (!compositor || !shm || (!layerShell && !wmBase))
        Fail("CreateWindowEx", "the compositor offers neither the layer shell nor xdg-shell");
}

void WaylandClient::Show(const std::string& caption)
{
    title = caption;
    // Set before the loop's outcome matters to later events: an output not yet described is passed
    // over here and gets its surface from its "done".
    shown = true;
    for (const auto& o : outputs)
        if (o->described && !o->surface)
            MakeSurface(*o);
    wl_display_flush(display);
}

// Expects an output without a surface, since it overwrites the pointers. The surface cannot be
// drawn on until the configure event has come and a layout has made its buffers.
void WaylandClient::MakeSurface(OutputSurface& o)
{
    o.surface = wl_compositor_create_surface(compositor);
    // A surface taken down while waiting for its callback leaves this false, and no callback would
    // ever set it for the new one.
    o.frameDue = true;
    if (layerShell) {
        o.layer = zwlr_layer_shell_v1_get_layer_surface(layerShell, o.surface, o.output,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "fendra");
        // A size of 0 leaves it to the compositor, which the protocol allows only when the surface
        // is anchored to both opposite edges, as it is next.
        zwlr_layer_surface_v1_set_size(o.layer, 0, 0);
        zwlr_layer_surface_v1_set_anchor(o.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                      ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                      ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // Over panels too, whatever room they keep for themselves; and every key comes to the saver.
        zwlr_layer_surface_v1_set_exclusive_zone(o.layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(o.layer, 1);
        zwlr_layer_surface_v1_add_listener(o.layer, &kLayerListener, &o);
    } else {
        o.xdgSurface = xdg_wm_base_get_xdg_surface(wmBase, o.surface);
        xdg_surface_add_listener(o.xdgSurface, &kXdgSurfaceListener, &o);
        o.toplevel = xdg_surface_get_toplevel(o.xdgSurface);
        xdg_toplevel_add_listener(o.toplevel, &kToplevelListener, &o);
        xdg_toplevel_set_title(o.toplevel, title.c_str());
        xdg_toplevel_set_app_id(o.toplevel, "fendra");
        xdg_toplevel_set_fullscreen(o.toplevel, o.output);
    }
    // The first commit carries no buffer: the compositor answers it with the surface's size.
    wl_surface_commit(o.surface);
}

void WaylandClient::RemoveGlobal(std::uint32_t name)
{
    // Erasing the entry runs its destructor, which takes down the surface and gives the output
    // back. The name of some other global matches nothing.
    std::erase_if(outputs, [name](const std::unique_ptr<OutputSurface>& o) { return o->name == name; });
    // A seat that goes takes its devices with it; the saver waits for no key of it any more.
    if (seat && name == seatName) {
        // The devices are given back before their seat, and the held keys and buttons are
        // forgotten with them.
        SeatCapabilities(0);
        Release(seat, WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release, wl_seat_destroy);
        seat = nullptr;
    }
}

// Compares what the seat has with what is held, so repeating the same capabilities changes
// nothing. Passing 0 gives back every device, which RemoveGlobal and Disconnect use.
void WaylandClient::SeatCapabilities(std::uint32_t capabilities)
{
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (hasKeyboard && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &kKeyboardListener, this);
    } else if (!hasKeyboard && keyboard) {
        Release(keyboard, WL_KEYBOARD_RELEASE_SINCE_VERSION, wl_keyboard_release, wl_keyboard_destroy);
        keyboard = nullptr;
        // No release can arrive from a keyboard that is gone, and the wait at the end would run to
        // its limit for these keys.
        heldKeys.clear();
    }
    if (hasPointer && !pointer) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &kPointerListener, this);
    } else if (!hasPointer && pointer) {
        Release(pointer, WL_POINTER_RELEASE_SINCE_VERSION, wl_pointer_release, wl_pointer_destroy);
        pointer = nullptr;
        heldButtons.clear();
    }
    const bool hasTouch = capabilities & WL_SEAT_CAPABILITY_TOUCH;
    if (hasTouch && !touch) {
        touch = wl_seat_get_touch(seat);
        wl_touch_add_listener(touch, &kTouchListener, this);
    } else if (!hasTouch && touch) {
        Release(touch, WL_TOUCH_RELEASE_SINCE_VERSION, wl_touch_release, wl_touch_destroy);
        touch = nullptr;
    }
}

// The serial has to be that of the pointer's latest enter event, or the compositor ignores the
// request; so this runs on each enter.
void WaylandClient::SetPointerPicture(std::uint32_t serial)
{
    if (hidePointer) {
        // A null surface hides the pointer.
        wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
        return;
    }
    // The theme is loaded at the first enter and kept; if loading fails, the next enter tries
    // again. An XCURSOR_SIZE that is unset, not a number or not positive gives 24.
    if (!cursorTheme) {
        const char* size = std::getenv("XCURSOR_SIZE");
        const int pixels = size && std::atoi(size) > 0 ? std::atoi(size) : 24;
        cursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels, shm);
        cursorSurface = cursorTheme ? wl_compositor_create_surface(compositor) : nullptr;
    }
    if (!cursorTheme)
        return;
    wl_cursor* arrow = wl_cursor_theme_get_cursor(cursorTheme, "left_ptr");
    if (!arrow)
        arrow = wl_cursor_theme_get_cursor(cursorTheme, "default");
    if (!arrow || arrow->image_count == 0)
        return;
    // Only the first image is shown, so an animated cursor stands still. Its buffer belongs to the
    // theme and must not be destroyed here.
    wl_cursor_image* image = arrow->images[0];
    wl_surface_attach(cursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(cursorSurface, 0, 0, static_cast<std::int32_t>(image->width),
                      static_cast<std::int32_t>(image->height));
    wl_surface_commit(cursorSurface);
    wl_pointer_set_cursor(pointer, serial, cursorSurface, static_cast<std::int32_t>(image->hotspot_x),
                          static_cast<std::int32_t>(image->hotspot_y));
}

void WaylandClient::Dispatch(int timeoutMs)
{
    if (!display || lost)
        return;
    // libwayland refuses to prepare a read while events are still queued, so those are delivered
    // first. Once it succeeds, each path below must either read or cancel.
    while (wl_display_prepare_read(display) != 0)
        wl_display_dispatch_pending(display);
    // EAGAIN only means the socket is full; what is left goes out with a later flush.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        lost = true;
        return;
    }
    pollfd p {wl_display_get_fd(display), POLLIN, 0};
    // A signal can end the wait early with a negative result, which is treated like a timeout: the
    // read is cancelled and the caller decides whether to wait again.
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready > 0) {
        // A closed connection also wakes the poll, and the failure shows here.
        if (wl_display_read_events(display) != 0)
            lost = true;
    } else {
        wl_display_cancel_read(display);
    }
    // Reading only queues the events; the listeners run here.
    if (wl_display_dispatch_pending(display) < 0)
        lost = true;
}

std::string WaylandClient::LostBecause() const
{
    const wl_interface* object = nullptr;
    std::uint32_t id = 0;
    // EPROTO is what libwayland reports after a protocol error, and only then are the code and the
    // object's interface meaningful. Code 3 on a wl_surface ends the line with "protocol error 3
    // of wl_surface".
    if (display && wl_display_get_error(display) == EPROTO) {
        const std::uint32_t code = wl_display_get_protocol_error(display, &object, &id);
        return "the Wayland compositor \"" + CompositorName() + "\" ended the connection that draws the frames for "
               "protocol error " + std::to_string(code) + " of " + (object ? object->name : "an object");
    }
    return CompositorClosed("that draws the frames");
}

void WaylandClient::Disconnect()
{
    // Makes a second call harmless: the destructor calls this even after an explicit Disconnect.
    if (!display)
        return;
    outputs.clear();
    SeatCapabilities(0);
    // The cursor surface shows a buffer of the theme, so it goes first.
    if (cursorSurface)
        wl_surface_destroy(cursorSurface);
    if (cursorTheme)
        wl_cursor_theme_destroy(cursorTheme);
    cursorSurface = nullptr;
    cursorTheme = nullptr;
    if (seat)
        Release(seat, WL_SEAT_RELEASE_SINCE_VERSION, wl_seat_release, wl_seat_destroy);
    if (layerShell)
        zwlr_layer_shell_v1_destroy(layerShell);
    if (wmBase)
        xdg_wm_base_destroy(wmBase);
    if (shm)
        wl_shm_destroy(shm);
    if (compositor)
        wl_compositor_destroy(compositor);
    wl_registry_destroy(registry);
    // Waits until the compositor has handled the requests above, so the surfaces are gone when
    // this returns; on a broken connection it fails at once.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    keyboard = nullptr;
    pointer = nullptr;
    touch = nullptr;
    // Global binds a seat only while this is null, so a later Connect depends on it.
    seat = nullptr;
    layerShell = nullptr;
    wmBase = nullptr;
    shm = nullptr;
    compositor = nullptr;
    registry = nullptr;
    display = nullptr;
}

} // namespace fendra
