#include "startup/main_dispatch.h"

#include <exception>

#include "context.h"
#include "instance_captions.h"
#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/toolkit/toolkit.h"
#include "settings/settings.h"
#include "startup/command_line.h"
#include "startup/is_win_nt.h"

namespace fendra {

namespace {

// The preview's parent: the leading number of the handle text, 0 without one.
Hwnd PreviewParent(std::string_view commandLine) { return CInt32(LenientNumber(HandleText(commandLine))); }

// The password dialog's parent: the whole handle text must be one number.
Hwnd PasswordParent(std::string_view commandLine) { return CInt32(StrictNumber(HandleText(commandLine))); }

void Dispatch(Context& ctx, Modes& modes)
{
    // Both queries are always made, whatever the first one found.
    const Hwnd saver = ctx.system.FindWindowA(nullptr, kSaverCaption);
    const Hwnd dialog = ctx.system.FindWindowA(nullptr, kDialogCaption);
    if (saver != 0 || dialog != 0)
        ctx.toolkit.End();

    const std::string commandLine = ctx.toolkit.CommandLine();
    const std::string switchCharacter = SwitchCharacter(commandLine);
    if (switchCharacter == "P") {
        modes.ShowPreview(PreviewParent(commandLine));
        return;
    }

    LoadSettings(ctx);
    if (switchCharacter == "A") {
        if (!IsWinNT(ctx))
            ctx.system.PwdChangePasswordA("SCRSAVE", PasswordParent(commandLine), 0, 0);
        ctx.toolkit.End();
    }
    if (switchCharacter == "C") {
        modes.ShowSettingsDialog();
        ctx.toolkit.End();
    }
    if (!commandLine.empty() && !IsSystemStart(commandLine))
        ctx.toolkit.End();
    modes.LoadSaverWindow();
}

} // namespace

void Main(Context& ctx, Modes& modes)
{
    // Main traps nothing of its own: a step that fails ends the program at once. That includes a
    // handle text for "P" or "A" that holds a number too large for a 32-bit window handle: no window
    // can have such a handle, so the program ends without showing a preview or a password dialog
    // (and, for "P", before loading the settings).
    try {
        Dispatch(ctx, modes);
    } catch (const std::exception&) {
        ctx.toolkit.End();
    }
}

} // namespace fendra
