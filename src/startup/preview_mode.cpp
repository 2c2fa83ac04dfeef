#include "startup/preview.h"

namespace fendra {
void ShowPreview(Context&, Hwnd) {}
} // namespace fendra
