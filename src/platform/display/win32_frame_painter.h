#pragma once
// Draws the saver's RGB565 frames into a window with GDI: stretched nearest-neighbour into the largest
// rectangle of the frame's aspect that fits the screen, the rest of the window black.

#include "platform/base/win32_api.h"

#include <cstdint>
#include <vector>

#include "platform/base/value_types.h"

namespace fendra {

class FramePainter {
public:
    // Frames of `width` x `height` pixels; the window's client area is `window`, the frame is fitted
    // into `screen` (both in client coordinates).
    void Configure(int width, int height, const RECT& window, const RECT& screen);
    // Keeps a copy of the frame (`pitch` pixels from one row to the next) for painting and repainting.
    void Take(const std::uint16_t* pixels, int pitch);
    // Paints the last frame taken.
    void PaintFrame(HDC dc) const;
    // Paints the whole window again: the bars black, the frame from the last one taken.
    void Repaint(HDC dc) const;
    // Where the frame goes in the window.
    const RECT& FrameRect() const { return frame_; }

private:
    int width_ = 0;
    int height_ = 0;
    RECT window_{};
    RECT frame_{};
    std::vector<std::uint16_t> pixels_;
};

} // namespace fendra
