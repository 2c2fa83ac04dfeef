#pragma once
// Writing small 24-bit bitmap files for tests.

#include <cstdint>
#include <filesystem>
#include <functional>

namespace fendra::testing {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Writes a 24-bit bottom-up BMP whose pixel (x, y), counted from the top, is color(x, y).
void WriteBmp24(const std::filesystem::path& path, int width, int height, const std::function<Rgb(int, int)>& color);

constexpr std::uint16_t P565(int r5, int g6, int b5) { return static_cast<std::uint16_t>((r5 << 11) | (g6 << 5) | b5); }

} // namespace fendra::testing
