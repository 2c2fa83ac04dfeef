#include "startup/main_dispatch.h"

#include <cstdio>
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

// The exit status of a run that a bug ended, and how often at most the pointer is shown on the way.
constexpr int kBugStatus = 70;
constexpr int kMostPointerShows = 1000;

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
    } catch (const HostError&) {
        ctx.toolkit.End();
    }
}

int RunProgram(Context& ctx, Modes& modes, const std::function<int()>& dispatch)
{
    try {
        Main(ctx, modes);
        return dispatch();
    } catch (const ProcessEnded&) {
        // The fakes' way of ending the process passes on; the real toolkit's never returns.
        throw;
    } catch (const std::exception& bug) {
        std::fprintf(stderr, "Fendra: internal error: %s\n", bug.what());
    } catch (...) {
        std::fputs("Fendra: internal error\n", stderr);
    }
    // The saver's window went with the unwinding; what is left is the pointer, hidden by a count of
    // its own. It is shown until the count says so, or until showing no longer changes it.
    try {
        std::int32_t count = ctx.system.ShowCursor(true);
        for (int tries = 0; count < 0 && tries < kMostPointerShows; ++tries)
            count = ctx.system.ShowCursor(true);
    } catch (const HostError&) {
    }
    return kBugStatus;
}

} // namespace fendra
