#pragma once
// The saver on a Wayland desktop, and the screen under our DirectDraw there.
//
// A client of the compositor puts one surface on the overlay layer of the layer shell on every output
// (anchored to all four edges, above panels, with the keyboard to itself), or, where the compositor
// has no layer shell, a full-screen xdg toplevel on each output. Outputs that come while it runs get a
// surface, outputs that go lose theirs. It offers one display mode, the one its owner asks for, and
// shows the RGB565 front buffer of that size on every output, scaled to the output's size and scale
// factor with the aspect kept and black bars, from wl_shm buffers of which only the changed
// rectangles are drawn and damaged. Frames follow the surfaces' frame callbacks.

#include <functional>
#include <memory>
#include <string>

#include "platform/dx/screen.h"

namespace fendra {

class WaylandSaverWindow final : public Screen {
public:
    struct Input {
        std::function<void()> keyDown;
        std::function<void()> mouseDown;
        // The position in the surface's own (logical) pixels.
        std::function<void(float, float)> mouseMove;
    };

    // `hidePointer`: the pointer is hidden over the saver's surfaces (a system start).
    WaylandSaverWindow(const std::string& title, const DisplayMode& mode, bool hidePointer, Input input);
    ~WaylandSaverWindow() override;

    // Connects to the compositor and learns its outputs and seat; nothing shows yet. Fails when no
    // compositor answers or it offers neither the layer shell nor xdg-shell.
    Hwnd Create();
    // Puts the saver's surface on every output. From then on SIGTERM, SIGINT and SIGHUP, and the
    // compositor closing a toplevel, are noted as a request to stop.
    void Show();
    // Reads what the compositor sent and hands the input that came to the saver, in order; true once
    // the saver has been asked from outside to stop. A compositor gone ends the program here, or
    // while it waits for a refresh, with one line saying so and status 1.
    bool StopRequested();
    // Takes the surfaces down (after the release of a key or a button still held over them, so that
    // it reaches no other window) and leaves the compositor.
    void Close();

    std::vector<DisplayMode> Modes() override;
    bool HasHardwareDevice() override;
    std::size_t VideoMemoryBytes() override;
    void EnterFullScreen(Hwnd window) override;
    void LeaveFullScreen() override;
    void SetMode(const DisplayMode& mode) override;
    void RestoreMode() override;
    void Present(const std::uint16_t* pixels, int width, int height, int pitch,
                 const std::vector<RECT>* changed) override;
    void WaitForRefresh() override;
    bool SurfacesLost() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace fendra
