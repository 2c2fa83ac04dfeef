#pragma once
// What the program holds process-wide, owned by one context that every procedure is given, so that
// each test starts fresh.

#include <cstdint>

#include "render/render_state.h"
#include "settings/settings.h"

namespace fendra {

class System;
class Toolkit;
class Screen;

struct Context {
    Context(System& system_, Toolkit& toolkit_) : system(system_), toolkit(toolkit_) {}

    System& system;
    Toolkit& toolkit;

    SettingsRecord Settings;
    // The frame loop runs while this is true.
    bool Running = false;
    // The settings dialog's zoom point.
    std::int16_t CursorX = 0;
    std::int16_t CursorY = 0;
    RenderObjects Render;
    // The screen the rendering back end draws on; set by whoever starts the saver.
    Screen* screen = nullptr;
};

} // namespace fendra
