#pragma once
// The classic desktop look for a window and everything in it: the "Windows" widget style and the
// classic colours (grey faces, white highlights, grey and black shadows).

class QWidget;

namespace fendra {

// Gives `window` and all its present children the classic style and palette.
void ApplyClassicLook(QWidget& window);

} // namespace fendra
