/*
 * Computes the test pictures and the sprite list from fixed formulas, without files or random
 * numbers, so that every renderer gets the same input on each run.
 */
#include "scene.h"

#include <cmath>

namespace fendra::bench {

std::vector<std::uint16_t> ObjectPicture()
{
    std::vector<std::uint16_t> p(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double dx = x - 31.5, dy = y - 31.5;
            const bool inside = dx * dx + dy * dy < 31.0 * 31.0;
            // Blue is fixed at 16, so no pixel of the disc can be 0, the key colour.
            p[y * 64 + x] = inside ? static_cast<std::uint16_t>(((x / 2) << 11) | ((y + 63 - y / 2) << 5) | 16) : 0;
        }
    return p;
}

std::vector<std::uint16_t> BackgroundPicture()
{
    std::vector<std::uint16_t> p(512 * 384);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x)
            p[y * 512 + x] = (x % 23 == 0 && y % 19 == 0)
                                 ? 0
                                 : static_cast<std::uint16_t>((((x + y) / 16) % 32 << 11) | ((y / 6) << 5) | (x / 16));
    return p;
}

std::vector<SpriteDraw> HeaviestSprites()
{
    std::vector<SpriteDraw> s;
    for (int i = 0; i < 11; ++i) {
        const float scale = 2.5f + 0.04f * static_cast<float>(i);
        SpriteDraw d;
        d.size = static_cast<std::int16_t>(std::nearbyint(64 * scale));
        // The remainder keeps the unturned square on the screen: sprite 5 is 173 wide, so 485 %
        // 467 puts it at x = 18.
        d.x = static_cast<float>((i * 97) % (640 - d.size));
        d.y = static_cast<float>((i * 53) % (480 - d.size));
        d.alpha = 0.3f + 0.07f * static_cast<float>(i);
        d.angle = 0.3f + 0.55f * static_cast<float>(i);
        s.push_back(d);
    }
    return s;
}

} // namespace fendra::bench
