#pragma once
// What one run of the saver holds: its host, the screen it draws on, the flag its frame loop runs
// by, and the rendering back end's objects with the surface table. Whoever runs the saver makes one
// over its screen (the full-screen window, the daemon's window, a headless screen in tests) after
// the screen and before the saver, so the objects made over the screen always go before it does.

#include "platform/host.h"
#include "render/render_objects.h"

namespace fendra {

class Screen;

struct RunContext : Host {
    RunContext(const Host& host, Screen& screen_) : Host(host), screen(screen_) {}
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    Screen& screen;
    // The frame loop runs while this is true. The load handler sets it; a failed display set-up and
    // an exit request clear it.
    bool Running = false;
    RenderObjects Render;
};

} // namespace fendra
