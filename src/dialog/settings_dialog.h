#pragma once

namespace fendra {
struct Context;
// Shows the settings dialog modally; returns when it has closed.
void ShowSettingsDialog(Context& ctx);
} // namespace fendra
