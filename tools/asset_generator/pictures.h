#pragma once
// The built-in pictures, each drawn from nothing but code and fixed seeds.

#include <QByteArray>
#include <QImage>

namespace fendra::art {

// Backgrounds, 512 x 384.
QImage Nebula();
QImage Galaxy();
QImage RingedPlanet();

// Objects, 64 x 64, every pixel either pure black (the transparent surround) or clearly lit.
QImage GlassSkull();
QImage GlowingHand();

// The dialog's dressing.
QImage PanelTexture();            // 563 x 21, tiles seamlessly both ways
QImage Marker(bool selected);     // 13 x 13
QImage PreviewStill(const QImage& background, const QImage& object); // 152 x 112
QImage IconPicture();             // 32 x 32, with alpha for the transparent corners
// The pointing hand, 32 x 32: 0 = transparent, 1 = black, 2 = white.
std::vector<int> PointerPixels();

// Windows icon and cursor containers.
QByteArray IcoFile(const QImage& picture);
QByteArray CurFile(const std::vector<int>& pixels, int hotX, int hotY);

} // namespace fendra::art
