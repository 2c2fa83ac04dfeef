#pragma once
// The largest surface our DirectX subset makes, and so the largest bitmap the BMP loader decodes for
// it: this many pixels a side and in all (32 MB at 16 bits a pixel).

#include <cstdint>

namespace fendra {

inline constexpr int kMaxSurfaceSide = 16384;
inline constexpr std::int64_t kMaxSurfacePixels = 16777216;

} // namespace fendra
