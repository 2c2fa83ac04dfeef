#include "startup/main_dispatch.h"

#include <exception>

#include "context.h"
#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/toolkit/toolkit.h"
#include "platform/base/utf8.h"
#include "settings/settings.h"

namespace fendra {

namespace {

constexpr const char* kSaverCaption = "Fendra_Main";
constexpr const char* kDialogCaption = "Fendraの設定";

// Positions in the command line count characters, not bytes: a UTF-8 character is one position.
// Returns the byte offset of position `n` (counted from 1), or the text's size beyond its end.
std::size_t OffsetOfPosition(std::string_view text, std::size_t n)
{
    std::size_t offset = 0;
    for (std::size_t position = 1; position < n && offset < text.size(); ++position)
        offset += Utf8CharacterLength(text, offset);
    return offset;
}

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
    if (!commandLine.empty() && switchCharacter != "S")
        ctx.toolkit.End();
    modes.LoadSaverWindow();
}

} // namespace

std::string SwitchCharacter(std::string_view commandLine)
{
    const std::size_t begin = OffsetOfPosition(commandLine, 2);
    const std::size_t end = OffsetOfPosition(commandLine, 3);
    std::string character(commandLine.substr(begin, end - begin));
    if (character.size() == 1 && character[0] >= 'a' && character[0] <= 'z')
        character[0] = static_cast<char>(character[0] - 'a' + 'A');
    return character;
}

std::string HandleText(std::string_view commandLine)
{
    return std::string(commandLine.substr(OffsetOfPosition(commandLine, 4)));
}

bool IsWinNT(Context& ctx)
{
    bool nt = false;
    Skip([&] {
        OSVERSIONINFO info{};
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
        nt = ctx.system.GetVersionExA(info) == 1 && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
    });
    return nt;
}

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
