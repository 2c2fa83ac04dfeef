#pragma once
// The largest pictures the platform makes. First the largest surface our DirectX subset makes, and so
// the largest bitmap the BMP loader decodes for it: this many pixels a side and in all (32 MB at 16
// bits a pixel).

#include <cstdint>

namespace fendra {

inline constexpr int kMaxSurfaceSide = 16384;
inline constexpr std::int64_t kMaxSurfacePixels = 16777216;

// Then the largest picture the picture loader and the metafile player decode or draw: any side that
// the formats can state, and a decoded copy of at most this many pixels (64 MB at 32 bits a pixel).
inline constexpr int kMaxPictureSide = 65535;
inline constexpr std::int64_t kMaxPicturePixels = 16777216;

// Whether a decoded copy of width x height pixels fits the budget.
constexpr bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

} // namespace fendra
