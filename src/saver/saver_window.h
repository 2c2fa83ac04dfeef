#pragma once

namespace fendra {
struct Context;
// Loads the saver window; its load handler runs the saver and ends the program.
void LoadSaverWindow(Context& ctx);
} // namespace fendra
