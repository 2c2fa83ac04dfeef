#pragma once
// A borderless black window that holds one still picture, as the saver's preview shows inside the
// window of whoever asked for it. The toolkit owns the window: it lives until it is closed (or its
// toolkit deletes it), and takes whatever it is given to keep along with it.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/image.h"
#include "platform/base/value_types.h"

namespace fendra {

// What the window is when it is made: its name among the program's windows, its title, its size in
// pixels, the picture and the picture's place in the window.
struct StillWindowDesign {
    std::string name;
    std::string pictureName;
    std::string title;
    int width = 0;
    int height = 0;
    Image picture;
    RECT pictureBox; // left, top, right and bottom in pixels
};

class StillWindow {
public:
    virtual ~StillWindow() = default;

    // The window's handle (its native window id); it exists from the start.
    virtual Hwnd Handle() = 0;
    // Place and size in pixels, in the parent's client area once it has a parent.
    virtual void SetGeometry(int left, int top, int width, int height) = 0;
    // The picture's place and size in pixels: the picture fills it, scaled smoothly where it is
    // not the picture's own size.
    virtual void PlacePicture(int left, int top, int width, int height) = 0;
    // Shows the window without waiting and without taking the focus.
    virtual void Show() = 0;
    // Runs `tick` every so many milliseconds for as long as the window lives.
    virtual void Every(int milliseconds, std::function<void()> tick) = 0;
    // Keeps `companion` alive as long as the window is.
    virtual void Keep(std::shared_ptr<void> companion) = 0;

    // Runs when the window is asked to close (by the window system or a close message); the window
    // closes after it.
    std::function<void()> Closed;
};

// Makes the window without showing it.
StillWindow& MakeStillWindow(const StillWindowDesign& design);

} // namespace fendra
