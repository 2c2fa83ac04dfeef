// Loading the saver window: the full-screen window on the display, with Fendra_S behind it.

#include <cassert>

#include "platform/display/full_screen_window.h"
#include "process/captions.h"
#include "render/render.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/saver_window.h"
#include "saver/window_shell.h"

namespace fendra {

namespace {

class FullScreenShell final : public WindowShell {
public:
    explicit FullScreenShell(FullScreenWindow& window) : window_(window) {}
    Hwnd Create() override { return window_.Create(); }
    void Show() override { window_.Show(); }
    bool StopRequested() override { return window_.StopRequested(); }
    void Close() override { window_.Close(); }

private:
    FullScreenWindow& window_;
};

} // namespace

void LoadSaverWindow(const Host& host)
{
    // The window's events reach the saver only inside its frame loop, long after `saver` is set.
    Fendra_S* saver = nullptr;
    const auto theSaver = [&saver]() -> Fendra_S& {
        assert(saver);
        return *saver;
    };
    FullScreenWindow window(kSaverCaption, {kScreenWidth, kScreenHeight, kScreenBitsPerPixel},
                            {[&] { theSaver().KeyDown(); }, [&] { theSaver().MouseDown(); },
                             [&](float x, float y) { theSaver().MouseMove(x, y); }});
    FullScreenShell shell(window);
    // The run's render objects are made over the window and go before it.
    RunContext run(host, window);
    Fendra_S form(run, RealRenderCalls(), shell);
    saver = &form;
    form.Load();
}

} // namespace fendra
