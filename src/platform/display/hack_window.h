#pragma once
// The screen of the saver run as a hack of the X screen-saver daemon: a window that another program
// owns (the daemon's, one per monitor, or its preview pane), or the root window.
//
// The front buffer, of the one display mode its owner asks for, is scaled into the window with the
// aspect kept and black bars, and follows the window's size when it changes. Nothing else of the
// window is touched: no input is taken from it, the pointer is left alone, no window of the program's
// own is made. SIGTERM, SIGINT and SIGHUP (how the daemon stops its hacks) and the window's
// destruction are noted as a request to stop.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/dx/screen.h"

namespace fendra {

class HackWindow final : public Screen {
public:
    // `window` is the window to draw into; without one, the window that XSCREENSAVER_WINDOW names (in
    // decimal or 0x-hexadecimal), or the root window when that is not set. `mode` is the one display
    // mode it offers. The toolkit must be up.
    // With `showFrameRate`, the frames per second and the processor's share show in the picture's
    // bottom-left corner, drawn at the window's own scale.
    HackWindow(std::optional<std::uint32_t> window, const DisplayMode& mode, bool showFrameRate = false);
    ~HackWindow() override;

    // Finds the window and starts watching it and the stop signals; returns its id. When there is no
    // such window, the id names an input-only window or a pixmap, or its pixels are of a kind the saver
    // cannot draw, it fails with HostError("HackWindow", why) (an input-only window or a pixmap ends
    // the program at once, saying so). Once found, later calls return the same id. The connection
    // that draws the frames cut later ends the program with a line saying so, and status 1.
    Hwnd Create();
    bool StopRequested();
    // Stops watching the window; what the window shows is left to its owner.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace fendra
