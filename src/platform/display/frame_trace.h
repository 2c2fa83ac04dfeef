#pragma once
// What the saver's window tells the measuring scripts when they ask for it in the environment: when
// the first frame reached the screen (FENDRA_TRACE_FIRST_FRAME), and how many frames were shown over
// how long (FENDRA_TRACE_FRAMES), which gives the frame rate a user saw. Nothing is written, and
// nothing is timed, unless a variable asks.

#include <chrono>

namespace fendra {

class FrameTrace {
public:
    FrameTrace();
    // Counts a frame that reached the screen.
    void Shown();
    // Writes the count, once, if any frame was shown and the count was asked for.
    void Report();

private:
    bool traceFirst_ = false;
    bool traceFrames_ = false;
    long long shown_ = 0;
    std::chrono::steady_clock::time_point first_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace fendra
