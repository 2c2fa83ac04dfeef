// A window of another program for the tests under sway: a toplevel that takes the keyboard when it is
// mapped and writes one line to standard output for each key or pointer button event it receives
// ("key pressed", "key released", "button pressed", "button released"), after "ready" once it is on
// the screen. It runs until it is killed.

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace {

// Connects to the compositor as a plain Wayland client, shows one grey square and turns input
// events into lines of text. main binds the globals through the registry, adds the listeners, and
// performs the xdg-shell handshake: commit without a buffer, wait for configure, then attach a
// picture. The callbacks take no user data; they share the file-level pointers and the configured
// flag with main. They run only while main dispatches or makes a roundtrip, all on one thread, so
// nothing is locked.
constexpr int kSize = 200;

wl_compositor* compositor = nullptr;
wl_shm* shm = nullptr;
wl_seat* seat = nullptr;
xdg_wm_base* wmBase = nullptr;
bool configured = false;

// Called once per advertised global during main's first roundtrip. Each interface is bound at
// version 1, which limits the events the compositor may send. With several seats the first one is
// kept.
void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}

const wl_registry_listener kRegistry = {.global = Global, .global_remove = [](void*, wl_registry*, std::uint32_t) {}};

// A client that leaves pings unanswered may be treated as hung by the compositor.
const xdg_wm_base_listener kWmBase = {.ping = [](void*, xdg_wm_base* b, std::uint32_t serial) { xdg_wm_base_pong(b, serial); }};

const xdg_surface_listener kXdgSurface = {
    .configure =
        [](void*, xdg_surface* s, std::uint32_t serial) {
            // The configure must be acknowledged before the commit that attaches the first buffer;
            // the flag then lets main leave its waiting loop.
            xdg_surface_ack_configure(s, serial);
            configured = true;
        },
};

// The null entries belong to events newer than version 1, so they are not sent here. Binding
// xdg_wm_base at a higher version would need real handlers, because libwayland aborts on a null
// one.
const xdg_toplevel_listener kToplevel = {
    .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    .close = [](void*, xdg_toplevel*) {},
    .configure_bounds = nullptr,
    .wm_capabilities = nullptr,
};

// The keymap's descriptor belongs to the receiver, so it is closed even though the map is not
// read; otherwise each new keymap would leak one.
const wl_keyboard_listener kKeyboard = {
    .keymap = [](void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) { ::close(fd); },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    .key =
        [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
            std::printf("key %s\n", state == WL_KEYBOARD_KEY_STATE_PRESSED ? "pressed" : "released");
            // Output to a pipe is fully buffered, so without the flush a reader would wait, and
            // the lines would be lost when the process is killed.
            std::fflush(stdout);
        },
    .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_pointer_listener kPointer = {
    .enter = [](void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion = [](void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    .button =
        [](void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
            std::printf("button %s\n", state == WL_POINTER_BUTTON_STATE_PRESSED ? "pressed" : "released");
            std::fflush(stdout);
        },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = nullptr,
    .axis_source = nullptr,
    .axis_stop = nullptr,
    .axis_discrete = nullptr,
    .axis_value120 = nullptr,
};

// The keyboard and the pointer come with the seat's capabilities, which virtual devices bring later;
// a pointer that goes is given back, so that the next one is asked for again.
const wl_seat_listener kSeat = {
    .capabilities =
        [](void*, wl_seat* s, std::uint32_t capabilities) {
            // Static, because each capabilities event carries the full current set, not a change:
            // the stored pointers stop a repeated bit from creating a second object, which would
            // print each event twice.
            static wl_keyboard* keyboard = nullptr;
            static wl_pointer* pointer = nullptr;
            if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard) {
                keyboard = wl_seat_get_keyboard(s);
                wl_keyboard_add_listener(keyboard, &kKeyboard, nullptr);
            }
            if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !pointer) {
                pointer = wl_seat_get_pointer(s);
                wl_pointer_add_listener(pointer, &kPointer, nullptr);
            } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && pointer) {
                wl_pointer_destroy(pointer);
                pointer = nullptr;
            }
        },
    .name = [](void*, wl_seat*, const char*) {},
};

} // namespace

int main()
{
    // A null name means the display that WAYLAND_DISPLAY names.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return 1;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, nullptr);
    // Waits until the compositor has announced its globals, so the null checks below are
    // meaningful.
    wl_display_roundtrip(display);
    if (!compositor || !shm || !seat || !wmBase)
        return 1;
    xdg_wm_base_add_listener(wmBase, &kWmBase, nullptr);
    // The seat was bound during the roundtrip, but its events wait for the next dispatch, so the
    // first capabilities event still finds this listener.
    wl_seat_add_listener(seat, &kSeat, nullptr);
    wl_surface* surface = wl_compositor_create_surface(compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(wmBase, surface);
    xdg_surface_add_listener(xdgSurface, &kXdgSurface, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
    xdg_toplevel_set_title(toplevel, "key listener");
    // This commit carries no buffer on purpose: it asks for the first configure, and attaching a
    // picture earlier is a protocol error.
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    // A grey picture of its own, so that the compositor maps the window.
    const int stride = kSize * 4;
    const int fd = ::memfd_create("listener", MFD_CLOEXEC);
    // A new memfd is empty; it must reach 800 * 200 = 160000 bytes before the mapping is written.
    if (fd < 0 || ::ftruncate(fd, stride * kSize) != 0)
        return 1;
    void* pixels = ::mmap(nullptr, stride * kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // Every byte is 0x80, so red, green and blue are each 128; XRGB ignores the fourth byte.
    std::memset(pixels, 0x80, stride * kSize);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, stride * kSize);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kSize, kSize, stride, WL_SHM_FORMAT_XRGB8888);
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_damage(surface, 0, 0, kSize, kSize);
    wl_surface_commit(surface);
    // Returns after the compositor has processed the commit, so "ready" is not printed ahead of
    // it.
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    // Dispatch blocks until events come and returns -1 once the connection fails, so the program
    // also ends with its compositor.
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
