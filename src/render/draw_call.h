#pragma once
// What one DrawSprite call draws, as one record: the entry of the surface table, the part of its
// picture, the place and size on the screen, and, for textured quads only, the blend, the opacity,
// the colour factors and the turn. Every field starts at 0 (false), which is what a draw leaves
// unsaid; a destination size of 0 means the source size.

#include <cstdint>

namespace fendra {

struct DrawCall {
    std::int16_t SurfaceIndex = 0;
    // Left and top of the destination, pixels.
    float X = 0;
    float Y = 0;
    // The part of the picture to draw: its size, then its left and top within the picture.
    std::int16_t SrcWidth = 0;
    std::int16_t SrcHeight = 0;
    float SrcX = 0;
    float SrcY = 0;
    // The size on the screen; 0 takes the source size.
    std::int16_t DestWidth = 0;
    std::int16_t DestHeight = 0;
    // Textured quads only: add to the screen instead of alpha blending.
    bool Additive = false;
    // Textured quads only: opacity and colour factors, 0 to 1, and the turn in radians.
    float Alpha = 0;
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    float Angle = 0;

    friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

} // namespace fendra
