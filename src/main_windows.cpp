// Fendra.scr: the Windows program file, from the same roles as the Linux one, over the Win32 back
// ends.

#include "dialog/settings_dialog.h"
#include "platform/system/win32_system.h"
#include "platform/toolkit/window_toolkit.h"
#include "preview/preview.h"
#include "process/command_line.h"
#include "process/context.h"
#include "saver/saver_window.h"
#include "startup/main_dispatch.h"

namespace {

class WindowsModes final : public fendra::Modes {
public:
    WindowsModes(fendra::Context& ctx, fendra::WindowToolkit& toolkit) : ctx_(ctx), toolkit_(toolkit) {}

    void ShowPreview(fendra::Hwnd parent) override
    {
        toolkit_.StartUp();
        fendra::ShowPreview(ctx_, parent);
    }
    void ShowSettingsDialog() override
    {
        toolkit_.StartUp();
        fendra::ShowSettingsDialog(ctx_);
    }
    void LoadSaverWindow() override
    {
        toolkit_.StartUp();
        fendra::LoadSaverWindow(ctx_);
    }
    // The X screen-saver daemon's hack has no place on Windows; the command line never asks for it.
    void RunHack(std::optional<fendra::Hwnd>, bool, const fendra::HackPictureFiles&) override { toolkit_.End(); }
    // A Windows user asks with /? (or -?), as of every program of the system, or as on Linux.
    std::optional<std::string> Usage(fendra::Toolkit& toolkit, std::string_view commandLine) override
    {
        for (const char* word : {"/?", "-?", "--help", "-h"})
            if (commandLine == word)
                return fendra::WindowsUsageText(toolkit);
        return std::nullopt;
    }

private:
    fendra::Context& ctx_;
    fendra::WindowToolkit& toolkit_;
};

} // namespace

int wmain(int, wchar_t**)
{
    // The toolkit reads the system's command line itself, as one text.
    const std::unique_ptr<fendra::WindowToolkit> host = fendra::MakeWindowToolkit(0, nullptr);
    fendra::WindowToolkit& toolkit = *host;
    fendra::Win32System system;
    fendra::Context ctx(system, toolkit);
    WindowsModes modes(ctx, toolkit);
    return fendra::RunProgram(ctx, modes, [&toolkit] { return toolkit.RunEventLoop(); });
}
