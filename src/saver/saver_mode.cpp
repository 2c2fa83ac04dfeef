// Loading the saver window: the full-screen window on the display, with Fendra_S behind it.

#include "platform/display/full_screen_window.h"
#include "process/captions.h"
#include "render/render.h"
#include "saver/saver_load.h"
#include "saver/saver_window.h"

namespace fendra {

void LoadSaverWindow(const Host& host)
{
    Fendra_S* saver = nullptr;
    FullScreenWindow window(kSaverCaption, {kScreenWidth, kScreenHeight, kScreenBitsPerPixel},
                            InputTo<FullScreenWindow::Input>(saver));
    ShellOver<FullScreenWindow> shell(window);
    LoadFormOver(host, window, shell, saver);
}

} // namespace fendra
