// Loading the saver window on a Wayland desktop: a surface on every output, with Fendra_S behind it.

#include <memory>

#include "platform/base/session_lock.h"
#include "platform/host.h"
#include "platform/toolkit/toolkit.h"
#include "platform/wayland/wayland_saver_window.h"
#include "process/captions.h"
#include "process/command_line.h"
#include "render/render.h"
#include "saver/saver_load.h"
#include "saver/wayland_saver.h"

namespace fendra {

namespace {

class WaylandShell final : public ShellOver<WaylandSaverWindow> {
public:
    using ShellOver::ShellOver;
    // The session's lock stands for the window "Fendra_Main" from its creation on, as the window
    // itself does on X.
    Hwnd Create() override
    {
        if (!lock_)
            lock_ = std::make_unique<SessionLock>(kSaverCaption);
        return ShellOver::Create();
    }

private:
    std::unique_ptr<SessionLock> lock_;
};

} // namespace

void LoadWaylandSaverWindow(const Host& host)
{
    Fendra_S* saver = nullptr;
    WaylandSaverWindow window(kSaverCaption, {kScreenWidth, kScreenHeight, kScreenBitsPerPixel},
                              IsSystemStart(host.toolkit.CommandLine()), InputTo<WaylandSaverWindow::Input>(saver));
    WaylandShell shell(window);
    LoadFormOver(host, window, shell, saver);
}

} // namespace fendra
