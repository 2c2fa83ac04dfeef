#pragma once
// One animated object of the saver, and the table that holds them.

#include <cstdint>
#include <vector>

namespace fendra {

struct Sprite {
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    float X = 0;
    float Y = 0;
    float VelocityX = 0;
    float VelocityY = 0;
    float AngularVelocity = 0;
    float Angle = 0;
    bool Live = false;
    // Index into the surface table of the picture drawn; nothing writes it, so every sprite shows
    // the object picture (entry 0).
    std::int32_t SurfaceIndex = 0;
    float Alpha = 0;
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    float Scale = 0;
    float ScaleRate = 0;
    bool Additive = false;
    float AlphaRate = 0;

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// Grows at its end by one slot at a time and never shrinks; a slot whose Live is false is free and
// keeps its values until it is reused.
using SpriteTable = std::vector<Sprite>;

} // namespace fendra
