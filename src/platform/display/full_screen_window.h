#pragma once
// The saver's full-screen window on the real display, and the screen under our DirectDraw.
//
// A borderless, black top-level window titled as asked covers the screen (every other monitor gets a
// window of its own that shows the same frames, and whatever of the desktop no monitor shows is
// covered black), keeps out of the task bar, takes the keyboard and reports every mouse movement, in
// the first window's pixels wherever the pointer is. It offers one display mode, the one its owner
// asks for, and shows the RGB565 front buffer of that size scaled to fit each monitor with the aspect
// kept and black bars, exactly 1:1 on a screen of that size. Exclusive full screen in that mode is kept this way without changing the desktop's real mode;
// leaving full screen and closing the window is what giving the mode back means.

#include <functional>
#include <memory>
#include <string>

#include "platform/dx/screen.h"

namespace fendra {

class FullScreenWindow final : public Screen {
public:
    struct Input {
        std::function<void()> keyDown;
        std::function<void()> mouseDown;
        // The position in the window's pixels.
        std::function<void(float, float)> mouseMove;
    };

    // The toolkit's application must exist. `mode` is the one display mode the window offers.
    FullScreenWindow(const std::string& title, const DisplayMode& mode, Input input);
    ~FullScreenWindow() override;

    // Creates the window, still hidden (nothing of it reaches the window manager or the screen), and
    // returns its X window id.
    Hwnd Create();
    // Shows it full screen. From the first showing on, SIGTERM, SIGINT and SIGHUP (how a screen-saver
    // host stops a saver) and the window manager closing the window are noted as a request to stop,
    // instead of ending the process on the spot.
    void Show();
    bool StopRequested();
    // Lets go of the keyboard and the pointer, leaves full screen and closes every window.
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
