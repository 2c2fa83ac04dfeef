#pragma once
// The saver's connection to the compositor, its outputs, their surfaces and the seat's input, inside
// the Wayland room: WaylandSaverWindow draws through it.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wayland-client.h>

#include "platform/base/value_types.h"
#include "platform/display/window_scaler.h"
#include "platform/wayland/shm_buffers.h"

struct wl_cursor_theme;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;

namespace fendra {

class WaylandClient;

// One output and the saver's surface on it.
struct OutputSurface {
    WaylandClient* client = nullptr;
    std::uint32_t name = 0;
    wl_output* output = nullptr;
    // What the output said of itself: its scale factor, its current mode (size in pixels, refresh in
    // millihertz), and whether it has said all (the first "done").
    int scale = 1;
    int modeWidth = 0;
    int modeHeight = 0;
    int refreshMilliHz = 0;
    bool described = false;

    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    // The size the compositor gave the surface, in logical pixels, and the scale its buffers were made for.
    int width = 0;
    int height = 0;
    int bufferScale = 0;
    bool configured = false;
    // The frame callback asked for with the last commit; the surface may be drawn again once it is done.
    wl_callback* frame = nullptr;
    bool frameDue = true;

    ShmBuffers buffers;
    WindowScaler scaler;
    // Where the frame sits in the buffers, and what changed in it since the last commit.
    RECT fit {};
    std::vector<RECT> damage;
    // The damage sent with the last commit, which the compositor repaints again with the next.
    std::vector<RECT> sentDamage;
    bool layoutDue = false;

    ~OutputSurface();
    void DestroySurface();
};

struct InputEvent {
    enum class Kind { Key, Button, Motion } kind;
    float x = 0;
    float y = 0;
};

class WaylandClient {
public:
    ~WaylandClient();

    // Connects and learns the globals and the outputs; throws HostError when it cannot.
    void Connect();
    // Puts a surface titled `title` on every output known now, and on every output that comes later.
    void Show(const std::string& title);
    // Sends what was asked and reads what came, waiting at most `timeoutMs` (0: only what is there).
    void Dispatch(int timeoutMs);
    void Disconnect();
    // Why the connection was lost, as one line says it: the compositor closed it, or ended it for a
    // protocol error.
    std::string LostBecause() const;

    // A surface on `o`, per the shell the compositor offers.
    void MakeSurface(OutputSurface& o);
    // A global the compositor took back: an output, with our surface on it, or the seat.
    void RemoveGlobal(std::uint32_t name);
    // Follows the seat's devices as they come and go: a keyboard, a pointer or a touch screen is
    // asked for when the seat gains it and given back when the seat loses it.
    void SeatCapabilities(std::uint32_t capabilities);
    // Gives the pointer its picture over our surfaces: none when the saver hides it, else the arrow
    // of the desktop's cursor theme.
    void SetPointerPicture(std::uint32_t serial);

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    std::uint32_t seatName = 0;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    wl_touch* touch = nullptr;
    wl_cursor_theme* cursorTheme = nullptr;
    wl_surface* cursorSurface = nullptr;
    std::vector<std::unique_ptr<OutputSurface>> outputs;

    std::string title;
    bool shown = false;
    bool hidePointer = false;
    // The connection broke (the compositor went away); the compositor closed a toplevel of ours.
    bool lost = false;
    bool closeRequested = false;
    // Input that came, for the saver's next event step; the keys and the buttons pressed over our
    // surfaces and not yet released.
    std::vector<InputEvent> input;
    std::set<std::uint32_t> heldKeys;
    std::set<std::uint32_t> heldButtons;
};

} // namespace fendra
