#pragma once
// The pixel format of every surface: RGB565, 16 bits a pixel.

#include <cstdint>

namespace fendra::dx_detail {

// One RGB565 channel widened to 8 bits by repeating its top bits, so that full intensity stays 255
// and narrowing by dropping the low bits gives the channel back.
constexpr int Widen5(int v) { return (v << 3) | (v >> 2); }
constexpr int Widen6(int v) { return (v << 2) | (v >> 4); }
constexpr int Red8(std::uint16_t p) { return Widen5(p >> 11); }
constexpr int Green8(std::uint16_t p) { return Widen6((p >> 5) & 63); }
constexpr int Blue8(std::uint16_t p) { return Widen5(p & 31); }
constexpr std::uint16_t Pack565(int r8, int g8, int b8)
{
    return static_cast<std::uint16_t>(((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3));
}

} // namespace fendra::dx_detail
