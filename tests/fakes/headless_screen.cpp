/*
 * Stands in for a display by storing what it is told: window and mode calls are logged and kept in
 * fields, and Present copies the picture into `frame`. Before that copy it compares the new
 * picture with the old one, which the copy would overwrite. Presents and refresh waits are
 * counted, not logged in `calls`.
 */
#include "headless_screen.h"

#include <algorithm>
#include <cmath>

namespace fendra {

void HeadlessScreen::EnterFullScreen(Hwnd window)
{
    calls.push_back("EnterFullScreen(" + std::to_string(window) + ")");
    fullScreenWindow = window;
}

void HeadlessScreen::LeaveFullScreen()
{
    calls.push_back("LeaveFullScreen()");
    fullScreenWindow = 0;
}

void HeadlessScreen::SetMode(const DisplayMode& wanted)
{
    calls.push_back("SetMode(" + std::to_string(wanted.width) + ", " + std::to_string(wanted.height) + ", " +
                    std::to_string(wanted.bitsPerPixel) + ")");
    mode = wanted;
}

void HeadlessScreen::RestoreMode()
{
    calls.push_back("RestoreMode()");
    mode = DisplayMode{};
}

void HeadlessScreen::Present(const std::uint16_t* pixels, int width, int height, int pitch,
                             const std::vector<RECT>* changed)
{
    // A frame said to have changed only inside `changed` is checked against the last one outside it.
    if (changed && width == frameWidth && height == frameHeight) {
        ++presentsWithChanges;
        // Marks the union of the rectangles, which may overlap or reach past the frame; right and
        // bottom are exclusive.
        std::vector<bool> inside(static_cast<std::size_t>(width) * height, false);
        for (const RECT& r : *changed)
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, height); ++y)
                for (int x = std::max(r.left, 0); x < std::min(r.right, width); ++x)
                    inside[static_cast<std::size_t>(y) * width + x] = true;
        bool missed = false;
        // `frame` is packed while `pixels` has `pitch` elements a row: with width 6 and pitch 8,
        // (2, 1) is frame[8] and pixels[10].
        for (int y = 0; y < height && !missed; ++y)
            for (int x = 0; x < width && !missed; ++x)
                missed = !inside[static_cast<std::size_t>(y) * width + x] &&
                         frame[static_cast<std::size_t>(y) * width + x] != pixels[static_cast<std::size_t>(y) * pitch + x];
        // Adds at most one per present, as the search stops at the first missed pixel.
        changesMissed += missed;
    }
    // Present is called once a frame; copying into the kept frame reuses its storage.
    frame.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame[static_cast<std::size_t>(y) * width + x] = pixels[static_cast<std::size_t>(y) * pitch + x];
    frameWidth = width;
    frameHeight = height;
    ++presents;
}

void HeadlessScreen::WaitForRefresh()
{
    // Adding 1 after the floor moves a clock that stands exactly on a refresh to the next: with
    // refreshMs 10, both 20 and 25 become 30.
    clockMs = (std::floor(clockMs / refreshMs) + 1) * refreshMs;
    ++refreshes;
    if (onWaitForRefresh)
        onWaitForRefresh();
}

} // namespace fendra
