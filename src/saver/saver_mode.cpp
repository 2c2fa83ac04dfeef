// Loading the saver window: the full-screen window on the display, with Fendra_S behind it.

#include <cassert>

#include "context.h"
#include "instance_captions.h"
#include "platform/display/full_screen_window.h"
#include "render/render.h"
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

void LoadSaverWindow(Context& ctx)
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
    Fendra_S form(ctx, RealRenderCalls(), shell);
    saver = &form;
    ctx.screen = &window;
    // The render objects made over the window must go before it does. Only a bug unwinds through
    // here: every other end of the run ends the process at once.
    struct ReleaseScreen {
        Context& ctx;
        ~ReleaseScreen()
        {
            ctx.Render = RenderObjects{};
            ctx.screen = nullptr;
        }
    } release{ctx};
    form.Load();
}

} // namespace fendra
