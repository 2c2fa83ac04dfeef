#pragma once
// The screen under our DirectDraw: what modes it offers, whether it has a hardware 3D device, how much
// display memory it has, and showing a finished front buffer. The saver's full-screen window is the
// real one; tests use a headless one with a controllable clock and injected failures.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/value_types.h"

namespace fendra {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The display memory a real screen offers: every surface of the saver fits in it many times over.
inline constexpr std::size_t kScreenVideoMemoryBytes = std::size_t{64} << 20;

class Screen {
public:
    virtual ~Screen() = default;

    // The display modes the screen offers; 640 x 480 x 16 is always among them on a real screen.
    virtual std::vector<DisplayMode> Modes() = 0;
    virtual bool HasHardwareDevice() = 0;
    // Bytes of display memory that surfaces in video memory draw from.
    virtual std::size_t VideoMemoryBytes() = 0;

    // Exclusive full-screen use by `window` begins and ends (the window covers the screen).
    virtual void EnterFullScreen(Hwnd window) = 0;
    virtual void LeaveFullScreen() = 0;
    // The display mode changes, and is given back.
    virtual void SetMode(const DisplayMode& mode) = 0;
    virtual void RestoreMode() = 0;

    // Shows a finished front buffer: RGB565 pixels, `pitch` pixels from one row to the next. `changed`,
    // when given, holds every pixel where it may differ from the frame presented last; null means
    // anywhere.
    virtual void Present(const std::uint16_t* pixels, int width, int height, int pitch,
                         const std::vector<RECT>* changed) = 0;
    // Waits for the screen's next refresh.
    virtual void WaitForRefresh() = 0;
    // True once the surfaces in display memory have been lost (another program took the screen).
    virtual bool SurfacesLost() = 0;

    // Kept here by our DirectDraw, because every DirectDraw object over this screen shares them: the
    // window that holds exclusive full-screen use (0 for none), and the display memory that surfaces in
    // video memory take up. Implementations leave them alone.
    Hwnd exclusiveWindow = 0;
    std::size_t videoMemoryUsed = 0;
};

} // namespace fendra
