// Fendra: one program file for the saver, its settings dialog, its preview and the password change.

#include "dialog/settings_dialog.h"
#include "platform/base/compositor.h"
#include "platform/base/session_lock.h"
#include "platform/base/x11_connection.h"
#include "platform/display/display_fault.h"
#include "platform/display/stop_signals.h"
#include "platform/system/linux_system.h"
#include "platform/toolkit/message_bus.h"
#include "platform/toolkit/window_toolkit.h"
#include "platform/wayland/wayland_session.h"
#include "preview/preview.h"
#include "process/captions.h"
#include "process/command_line.h"
#include "process/context.h"
#include "saver/saver_window.h"
#include "saver/wayland_saver.h"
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
        // In a Wayland session the dialog's lock of the session stands for its window.
        const fendra::SessionLock lock(fendra::kDialogCaption);
        fendra::ShowSettingsDialog(ctx_);
    }
    // In a Wayland session the saver draws on the compositor's outputs itself, with no X server.
    void LoadSaverWindow() override
    {
        toolkit_.StartUp();
        fendra::UseMessageBus(fendra::MessageBusUse::None);
        if (fendra::WaylandCompositorAnswers())
            fendra::LoadWaylandSaverWindow(ctx_);
        else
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
    // The saver and the dialog are at home on a Wayland desktop too; the preview and the hack name X
    // windows. The toolkit's platform is chosen before anything brings it up (the single-instance
    // test does).
    const std::string commandLine = toolkit.CommandLine();
    const std::string switchCharacter = fendra::SwitchCharacter(commandLine);
    if (!fendra::ParseHackCommand(commandLine) &&
        (commandLine.empty() || switchCharacter == "S" || switchCharacter == "C"))
        fendra::ChooseToolkitPlatformForWayland();
    // The daemon may stop its hack at any moment, also during the single-instance test, which brings
    // the toolkit up: a stop noted from the start still ends the hack, by that same signal.
    if (const auto hack = fendra::ParseHackCommand(commandLine)) {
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
