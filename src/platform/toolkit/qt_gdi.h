#pragma once
// The drawing surface of the GDI calls over Qt: a persistent image held as a QImage.

#include <QImage>

#include <cstdint>

#include "platform/toolkit/gdi.h"

namespace fendra {

struct DrawingSurface {
    QImage* image = nullptr;
    std::int32_t stretchMode = BLACKONWHITE; // the mode a fresh surface starts with
};

} // namespace fendra
