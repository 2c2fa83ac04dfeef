#pragma once
// What loading the saver window does over whichever window a home gives it (the full-screen X window,
// the compositor's surfaces): the window's input goes to Fendra_S, which is made over the window once
// the window exists, and its load handler runs the saver and ends the program.

#include <cassert>

#include "platform/dx/screen.h"
#include "platform/host.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/window_shell.h"

namespace fendra {

// The window's key, button and movement handlers, passing each event to `form`. The window's events
// reach the saver only inside its frame loop, long after `form` is set.
template <typename Input>
Input InputTo(Fendra_S*& form)
{
    const auto theSaver = [&form]() -> Fendra_S& {
        assert(form);
        return *form;
    };
    return {[theSaver] { theSaver().KeyDown(); }, [theSaver] { theSaver().MouseDown(); },
            [theSaver](float x, float y) { theSaver().MouseMove(x, y); }};
}

// The shell around a window that does what Fendra_S asks of it itself.
template <typename Window>
class ShellOver : public WindowShell {
public:
    explicit ShellOver(Window& window) : window_(window) {}
    Hwnd Create() override { return window_.Create(); }
    void Show() override { window_.Show(); }
    bool StopRequested() override { return window_.StopRequested(); }
    void Close() override { window_.Close(); }

private:
    Window& window_;
};

// Makes Fendra_S over `window` behind `shell`, sets `form` to it and loads it. The run's render
// objects are made over the window and go before it.
inline void LoadFormOver(const Host& host, Screen& window, WindowShell& shell, Fendra_S*& form)
{
    RunContext run(host, window);
    Fendra_S saver(run, RealRenderCalls(), shell);
    form = &saver;
    saver.Load();
}

} // namespace fendra
