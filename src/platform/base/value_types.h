#pragma once
// The small value types that the system calls, the dx objects and the toolkit share: a window handle,
// a rectangle and a point, laid out as the system's own records.

#include <cstdint>

namespace fendra {

// A window handle. On X11 it is the window's id; 0 names no window.
using Hwnd = std::int32_t;

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

} // namespace fendra
