#pragma once
// The built-in pictures, each drawn from nothing but code and fixed seeds.

#include <QByteArray>
#include <QImage>

class QPainter;

namespace fendra::art {

// Backgrounds, 512 x 384.
QImage Nebula();
QImage Galaxy();
QImage RingedPlanet();

// Objects, 64 x 64, every pixel either pure black (the transparent surround) or clearly lit.
QImage GlassSkull();
QImage GlowingHand();
// The skull's own drawing, on a 64 x 64 canvas of whatever resolution the painter has.
void PaintGlassSkull(QPainter& p);

// The dialog's dressing.
QImage PanelTexture();            // 563 x 21, tiles seamlessly both ways
QImage Marker(bool selected);     // 13 x 13
QImage PreviewStill(const QImage& background, const QImage& object); // 152 x 112
QImage IconPicture();             // 32 x 32, with alpha for the transparent corners
// The desktop's icon of the program at size x size, the window icon's picture drawn afresh at that
// size (the skull from its outlines, not enlarged from its 64 pixels), with alpha.
QImage DesktopIcon(int size);
// The pointing hand, 32 x 32: 0 = transparent, 1 = black, 2 = white.
std::vector<int> PointerPixels();

// Windows icon and cursor containers.
QByteArray IcoFile(const QImage& picture);
QByteArray CurFile(const std::vector<int>& pixels, int hotX, int hotY);

} // namespace fendra::art
