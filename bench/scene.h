#pragma once
// The saver's heaviest frame: a cleared screen, the 512 x 384 background stretched with its colour
// key to 640 x 480, and 11 turned 64 x 64 sprites at scale 2.5 to 2.9 and alpha 0.3 to 1.0.

#include <cstdint>
#include <vector>

namespace fendra::bench {

struct SpriteDraw {
    float x = 0;
    float y = 0;
    std::int16_t size = 0; // width and height on screen
    float alpha = 0;
    float angle = 0;
};

// The pictures, as RGB565 with black the key.
std::vector<std::uint16_t> ObjectPicture();     // 64 x 64: a shaded disc on black
std::vector<std::uint16_t> BackgroundPicture(); // 512 x 384: bands of colour with black dots
std::vector<SpriteDraw> HeaviestSprites();

} // namespace fendra::bench
