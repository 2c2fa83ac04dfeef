// Fendra: one program file for the saver, its settings dialog, its preview and the password change.

#include "dialog/settings_dialog.h"
#include "platform/base/x11_connection.h"
#include "platform/display/display_fault.h"
#include "platform/display/stop_signals.h"
#include "platform/system/linux_system.h"
#include "platform/toolkit/message_bus.h"
#include "platform/toolkit/window_toolkit.h"
#include "preview/preview.h"
#include "process/command_line.h"
#include "process/context.h"
#include "saver/saver_window.h"
#include "startup/main_dispatch.h"

namespace {

// The real roles: each brings the window toolkit up first, since each shows a window.
class RealModes final : public fendra::Modes {
public:
    RealModes(fendra::Context& ctx, fendra::WindowToolkit& toolkit) : ctx_(ctx), toolkit_(toolkit) {}

    void ShowPreview(fendra::Hwnd parent) override
    {
        toolkit_.StartUp();
        fendra::UseMessageBus(fendra::MessageBusUse::None);
        // A parent that names nothing ends the preview silently; one that names something no picture
        // can be put in (an input-only window, a pixmap) is a mistake worth a word.
        fendra::RefuseUndrawableTarget(toolkit_.XConnection(), static_cast<std::uint32_t>(parent));
        fendra::ShowPreview(ctx_, parent);
    }
    void ShowSettingsDialog() override
    {
        toolkit_.StartUp();
        fendra::UseMessageBus(fendra::MessageBusUse::OnlyExisting);
        fendra::ShowSettingsDialog(ctx_);
    }
    void LoadSaverWindow() override
    {
        toolkit_.StartUp();
        fendra::UseMessageBus(fendra::MessageBusUse::None);
        fendra::LoadSaverWindow(ctx_);
    }
    void RunHack(std::optional<fendra::Hwnd> window, bool showFrameRate,
                 const fendra::HackPictureFiles& pictures) override
    {
        toolkit_.StartUp();
        fendra::UseMessageBus(fendra::MessageBusUse::None);
        fendra::RunHack(ctx_, window, showFrameRate, pictures);
    }

private:
    fendra::Context& ctx_;
    fendra::WindowToolkit& toolkit_;
};

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<fendra::WindowToolkit> host = fendra::MakeWindowToolkit(argc, argv);
    fendra::WindowToolkit& toolkit = *host;
    // The daemon may stop its hack at any moment, also during the single-instance test, which brings
    // the toolkit up: a stop noted from the start still ends the hack, by that same signal.
    if (const auto hack = fendra::ParseHackCommand(toolkit.CommandLine())) {
        fendra::InstallStopSignals();
        // A hack's -display names the X display it draws on, before anything connects to one.
        if (hack->display)
            fendra::UseXDisplay(*hack->display);
    }
    // The single-instance look-ups, the toolkit and every later call share the toolkit's one X
    // connection, which stays open until the process ends.
    fendra::LinuxSystem system([&toolkit] { return toolkit.XConnection(); });
    fendra::Context ctx(system, toolkit);
    RealModes modes(ctx, toolkit);
    // Only the preview returns from Main: the program then lives in the event dispatch until its
    // window goes.
    return fendra::RunProgram(ctx, modes, [&toolkit] { return toolkit.RunEventLoop(); });
}
