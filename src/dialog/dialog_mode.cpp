#include "dialog/settings_dialog.h"

namespace fendra {
void ShowSettingsDialog(Context&) {}
} // namespace fendra
