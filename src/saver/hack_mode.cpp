// The saver as a hack of the X screen-saver daemon: Fendra_S, as the full-screen saver has it, drawing
// into a window that the daemon owns.

#include "platform/base/error.h"
#include "platform/display/hack_window.h"
#include "platform/display/stop_signals.h"
#include "platform/toolkit/toolkit.h"
#include "render/render.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/saver_window.h"
#include "saver/window_shell.h"
#include "settings/default_pictures.h"

namespace fendra {

namespace {

// The daemon's window is already on the screen and is the daemon's to show and hide.
class HackShell final : public WindowShell {
public:
    explicit HackShell(HackWindow& window) : window_(window) {}
    Hwnd Create() override { return window_.Create(); }
    void Show() override {}
    bool StopRequested() override { return window_.StopRequested(); }
    // The daemon logs how each of its hacks ended: one it stopped with a signal ends by that signal,
    // once the picture is given back.
    void Close() override
    {
        window_.Close();
        EndByStopSignal();
    }

private:
    HackWindow& window_;
};

} // namespace

void RunHack(const Host& host, std::optional<Hwnd> window, bool showFrameRate)
{
    std::optional<std::uint32_t> target;
    if (window)
        target = static_cast<std::uint32_t>(*window);
    HackWindow screen(target, {kScreenWidth, kScreenHeight, kScreenBitsPerPixel}, showFrameRate);
    // A window that is not there is the first thing a hack reports, before anything of the saver: one
    // line on standard error, as a program started from a terminal or a daemon's log would, and a
    // failure status.
    try {
        screen.Create();
    } catch (const HostError& error) {
        host.toolkit.WriteStandardError("fendra: " + error.Why() + "\n");
        host.toolkit.End(1);
    }
    HackShell shell(screen);
    const HackRole role{[] { return DefaultPreparedPictures(); }};
    // The run's render objects are made over the daemon's window and go before it.
    RunContext run(host, screen);
    Fendra_S form(run, RealRenderCalls(), shell, &role);
    form.Load();
}

} // namespace fendra
