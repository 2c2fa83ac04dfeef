/*
 * Counts the frames shown and keeps the times of the first and the last, which Report turns into
 * one line on standard error.
 */
#include "platform/display/frame_trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fendra {

namespace {

// Unset, empty and exactly "0" mean no; other values, even "no", mean yes.
bool Asked(const char* variable)
{
    const char* trace = std::getenv(variable);
    return trace && *trace && std::string(trace) != "0";
}

long long Milliseconds(std::chrono::steady_clock::duration d)
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

} // namespace

FrameTrace::FrameTrace() : traceFirst_(Asked("FENDRA_TRACE_FIRST_FRAME")), traceFrames_(Asked("FENDRA_TRACE_FRAMES")) {}

void FrameTrace::Shown()
{
    if (!traceFirst_ && !traceFrames_)
        return;
    last_ = std::chrono::steady_clock::now();
    if (shown_++ > 0)
        return;
    first_ = last_;
    if (traceFirst_) {
        // A time stamp for the measuring script, which reads the wall clock of its own start.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::fprintf(stderr, "fendra: first frame shown at %lld ms\n", static_cast<long long>(ms.count()));
        std::fflush(stderr);
    }
}

void FrameTrace::Report()
{
    if (!traceFrames_ || shown_ == 0)
        return;
    // The span holds one interval fewer than frames: 61 frames at 60 a second give 1000 ms.
    std::fprintf(stderr, "fendra: %lld frames shown in %lld ms\n", shown_, Milliseconds(last_ - first_));
    std::fflush(stderr);
    // A second Report stays silent, and the next Shown starts a new span.
    shown_ = 0;
}

} // namespace fendra
