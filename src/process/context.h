#pragma once
// What the program holds process-wide beside its host: the settings, which every role but the
// preview loads, and the settings dialog's zoom point. main owns one; Main, the settings procedures
// and the dialog are given it (or only its host), so each test starts fresh. The saver's run holds
// its own state (RunContext, render/run_context.h).

#include <cstdint>

#include "platform/host.h"
#include "settings/settings.h"

namespace fendra {

struct Context : Host {
    Context(System& system_, Toolkit& toolkit_) : Host{system_, toolkit_} {}

    SettingsRecord Settings;
    // The settings dialog's zoom point.
    std::int16_t CursorX = 0;
    std::int16_t CursorY = 0;
};

} // namespace fendra
