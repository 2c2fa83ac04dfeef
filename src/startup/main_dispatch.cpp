#include "startup/main_dispatch.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/system/system.h"
#include "platform/toolkit/toolkit.h"
#include "process/captions.h"
#include "process/command_line.h"
#include "process/context.h"
#include "process/is_win_nt.h"
#include "settings/settings.h"

namespace fendra {

namespace {

// The exit status of a run that a bug ended, and how often at most the pointer is shown on the way.
constexpr int kBugStatus = 70;
constexpr int kMostPointerShows = 1000;

// The preview's parent: the leading number of the handle text, 0 without one. X tools print window
// ids in hexadecimal ("0x40002c"); such a text reads as 0 in decimal, so a text whose decimal reading
// is 0 is read again as 0x-hexadecimal. Every text that reads as another number keeps that number.
Hwnd PreviewParent(std::string_view commandLine)
{
    const std::string text = HandleText(commandLine);
    double handle = LenientNumber(text);
    if (handle == 0)
        handle = LenientHexNumber(text).value_or(0);
    return CInt32(handle);
}

// The password dialog's parent: the whole handle text must be one number.
Hwnd PasswordParent(std::string_view commandLine) { return CInt32(StrictNumber(HandleText(commandLine))); }

// --help, -h and --version are answered whatever else is open, before the single-instance test: they
// start nothing, and need no display. Every other unknown command line ends silently, as before.
void AnswerRequestForInformation(Context& ctx, Modes& modes, const std::string& commandLine)
{
    if (const std::optional<std::string> usage = modes.Usage(ctx.toolkit, commandLine)) {
        ctx.toolkit.WriteStandardOutput(*usage);
        ctx.toolkit.End();
    }
    if (commandLine == "--version") {
        ctx.toolkit.WriteStandardOutput(std::string("fendra ") + FENDRA_VERSION + "\n");
        ctx.toolkit.End();
    }
}

void Dispatch(Context& ctx, Modes& modes)
{
    const std::string commandLine = ctx.toolkit.CommandLine();
    AnswerRequestForInformation(ctx, modes, commandLine);

    // Both queries are always made, whatever the first one found.
    const Hwnd saver = ctx.system.FindWindowA(nullptr, kSaverCaption);
    const Hwnd dialog = ctx.system.FindWindowA(nullptr, kDialogCaption);
    if (saver != 0 || dialog != 0)
        ctx.toolkit.End();

    // The hack's command lines are ones that the table below would end at once.
    if (const auto hack = ParseHackCommand(commandLine)) {
        LoadSettings(ctx, ctx.Settings);
        // The daemon writes what its hacks say to its log: a command line the hack cannot follow is
        // named there, and the status says that the hack did not run.
        if (!hack->fault.empty()) {
            ctx.toolkit.WriteStandardError("fendra: " + hack->fault + "\n");
            ctx.toolkit.End(1);
        }
        modes.RunHack(hack->window, hack->showFrameRate, hack->pictures);
        ctx.toolkit.End();
    }

    const std::string switchCharacter = SwitchCharacter(commandLine);
    if (switchCharacter == "P") {
        modes.ShowPreview(PreviewParent(commandLine));
        return;
    }

    LoadSettings(ctx, ctx.Settings);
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

std::optional<std::string> Modes::Usage(Toolkit& toolkit, std::string_view commandLine)
{
    if (commandLine == "--help" || commandLine == "-h")
        return UsageText(toolkit);
    return std::nullopt;
}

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
        std::fprintf(stderr, "fendra: internal error: %s\n", bug.what());
    } catch (...) {
        std::fputs("fendra: internal error\n", stderr);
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
