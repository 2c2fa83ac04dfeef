// Loading the saver window: the full-screen window on the display, with Fendra_S behind it.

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
    Fendra_S* saver = nullptr;
    FullScreenWindow window(kSaverCaption, {kScreenWidth, kScreenHeight, kScreenBitsPerPixel},
                            {[&] { saver->KeyDown(); }, [&] { saver->MouseDown(); },
                             [&](float x, float y) { saver->MouseMove(x, y); }});
    FullScreenShell shell(window);
    Fendra_S form(ctx, RealRenderCalls(), shell);
    saver = &form;
    ctx.screen = &window;
    form.Load();
}

} // namespace fendra
