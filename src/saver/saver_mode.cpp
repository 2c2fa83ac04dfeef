#include "saver/saver_window.h"

namespace fendra {
void LoadSaverWindow(Context&) {}
} // namespace fendra
