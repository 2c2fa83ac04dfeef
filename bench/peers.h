#pragma once
// The same frame drawn by two other software renderers, as close to the same work as each allows:
// 640 x 480 RGB565 targets, nearest sampling, black keyed out (as alpha 0), sprites turned, scaled and
// blended with their alpha.

#include <cstdint>
#include <memory>
#include <vector>

#include "scene.h"

namespace fendra::bench {

class PixmanFrame {
public:
    PixmanFrame();
    ~PixmanFrame();
    void Clear();
    void Background();
    void Sprites();
    const std::uint16_t* Pixels() const;

private:
    struct Images;
    std::unique_ptr<Images> images_;
    std::vector<SpriteDraw> sprites_;
};

class SdlFrame {
public:
    SdlFrame();
    ~SdlFrame();
    void Clear();
    void Background();
    void Sprites();
    const std::uint16_t* Pixels() const;

private:
    struct Objects;
    std::unique_ptr<Objects> objects_;
    std::vector<SpriteDraw> sprites_;
};

} // namespace fendra::bench
