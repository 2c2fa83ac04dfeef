#pragma once
// The frames per second and the processor's share of the run, as the X screen-saver daemon's hacks
// show them when started with -fps: two lines in the picture's bottom-left corner, white on a black
// box, measured over each second and drawn into the scaled picture, so that they read at the window's
// own size whatever the picture's scale.

#include <cstdint>
#include <string>

#include "platform/base/value_types.h"
#include "platform/display/window_scaler.h"

namespace fendra {

class FrameRateFigures {
public:
    // Counts a frame shown at `seconds` (a steady clock) when the process had used `processorSeconds`
    // of processor time. True when the figures changed, about once a second.
    bool Frame(double seconds, double processorSeconds);
    // "FPS: 59.9" and "Load: 3.2%"; dashes until a second has been measured.
    const std::string& FramesLine() const { return lines_[0]; }
    const std::string& LoadLine() const { return lines_[1]; }

    // Places the box in a picture of `width` x `height` pixels: at its bottom-left corner, with
    // letters of a size that grows with the picture. Returns the box.
    RECT Place(int width, int height);
    RECT Box() const { return box_; }
    // Writes the box's pixels that fall into `part` (picture coordinates) over what the scaler wrote
    // there: picture pixel (part.left, part.top) at `out`, rows `stride` bytes apart.
    void Draw(const RECT& part, std::uint8_t* out, int stride, WindowScaler::Format format) const;

private:
    std::string lines_[2] = {"FPS: -", "Load: -"};
    bool started_ = false;
    double since_ = 0;
    double processorSince_ = 0;
    int frames_ = 0;
    RECT box_{};
    int scale_ = 1;
};

} // namespace fendra
