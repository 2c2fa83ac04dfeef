// Loading the saver window on a Wayland desktop: a surface on every output, with Fendra_S behind it.

#include <cassert>
#include <memory>

#include "platform/base/session_lock.h"
#include "platform/host.h"
#include "platform/toolkit/toolkit.h"
#include "platform/wayland/wayland_saver_window.h"
#include "process/captions.h"
#include "process/command_line.h"
#include "render/render.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/wayland_saver.h"
#include "saver/window_shell.h"

namespace fendra {

namespace {

class WaylandShell final : public WindowShell {
public:
    explicit WaylandShell(WaylandSaverWindow& window) : window_(window) {}
    // The session's lock stands for the window "Fendra_Main" from its creation on, as the window
    // itself does on X.
    Hwnd Create() override
    {
        if (!lock_)
            lock_ = std::make_unique<SessionLock>(kSaverCaption);
        return window_.Create();
    }
    void Show() override { window_.Show(); }
    bool StopRequested() override { return window_.StopRequested(); }
    void Close() override { window_.Close(); }

private:
    WaylandSaverWindow& window_;
    std::unique_ptr<SessionLock> lock_;
};

} // namespace

void LoadWaylandSaverWindow(const Host& host)
{
    // The window's events reach the saver only inside its frame loop, long after `saver` is set.
    Fendra_S* saver = nullptr;
    const auto theSaver = [&saver]() -> Fendra_S& {
        assert(saver);
        return *saver;
    };
    WaylandSaverWindow window(kSaverCaption, {kScreenWidth, kScreenHeight, kScreenBitsPerPixel},
                              IsSystemStart(host.toolkit.CommandLine()),
                              {[&] { theSaver().KeyDown(); }, [&] { theSaver().MouseDown(); },
                               [&](float x, float y) { theSaver().MouseMove(x, y); }});
    WaylandShell shell(window);
    // The run's render objects are made over the window and go before it.
    RunContext run(host, window);
    Fendra_S form(run, RealRenderCalls(), shell);
    saver = &form;
    form.Load();
}

} // namespace fendra
