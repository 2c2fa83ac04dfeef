#pragma once
// A screen without a display, for tests. It offers the modes in `modes`, keeps the last front buffer
// it was shown, records what was asked of it in `calls`, and runs on a clock that only moves when it
// waits for a refresh. Failures are injected by changing its fields: drop 640 x 480 x 16 from
// `modes`, clear `hardwareDevice`, set `lost`, or shrink `videoMemory`.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dx/screen.h"

namespace fendra {

class HeadlessScreen : public Screen {
public:
    std::vector<DisplayMode> modes = {{640, 480, 16}, {800, 600, 16}, {640, 480, 32}};
    bool hardwareDevice = true;
    // Enough for a 640 x 480 x 16 flip chain and a 512 x 384 background, with room to spare.
    std::size_t videoMemory = 4 * 1024 * 1024;
    bool lost = false;

    // The clock, in milliseconds: each wait for a refresh moves it to the next refresh.
    double clockMs = 0;
    double refreshMs = 1000.0 / 60.0;
    int refreshes = 0;
    // Called on every wait, after the clock has moved (a test can advance other clocks with it).
    std::function<void()> onWaitForRefresh;

    // What is on screen: the last front buffer presented, and how many were.
    std::vector<std::uint16_t> frame;
    int frameWidth = 0;
    int frameHeight = 0;
    int presents = 0;
    // Presents that said where they changed, and those of them that changed a pixel elsewhere (a
    // fault: a screen would not show that pixel).
    int presentsWithChanges = 0;
    int changesMissed = 0;

    // Who holds the screen and in which mode (0 x 0 x 0 for the desktop's own).
    Hwnd fullScreenWindow = 0;
    DisplayMode mode;
    std::vector<std::string> calls;

    std::uint16_t FramePixel(int x, int y) const { return frame[static_cast<std::size_t>(y) * frameWidth + x]; }

    std::vector<DisplayMode> Modes() override { return modes; }
    bool HasHardwareDevice() override { return hardwareDevice; }
    std::size_t VideoMemoryBytes() override { return videoMemory; }
    void EnterFullScreen(Hwnd window) override;
    void LeaveFullScreen() override;
    void SetMode(const DisplayMode& mode) override;
    void RestoreMode() override;
    void Present(const std::uint16_t* pixels, int width, int height, int pitch,
                 const std::vector<RECT>* changed) override;
    void WaitForRefresh() override;
    bool SurfacesLost() override { return lost; }
};

} // namespace fendra
