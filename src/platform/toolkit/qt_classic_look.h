#pragma once
// The classic desktop look for a window and everything in it: the "Windows" widget style and the
// classic colours (grey faces, white highlights, grey and black shadows).

class QPainter;
class QWidget;

namespace fendra {

// Gives `window` and all its present children the classic style and palette.
void ApplyClassicLook(QWidget& window);

// The classic sunken two-pixel border around a w x h rectangle: shadow and dark shadow above and
// left, highlight and light below and right.
void DrawSunkenBorder(QPainter& painter, int w, int h);

} // namespace fendra
