#include "startup/main_dispatch.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "context.h"
#include "platform/error.h"
#include "platform/toolkit/numbers.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/utf8.h"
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

// The command line split at its blanks, as the system passed its words.
std::vector<std::string_view> Words(std::string_view commandLine)
{
    std::vector<std::string_view> words;
    std::size_t begin = 0;
    while (begin <= commandLine.size()) {
        const std::size_t end = std::min(commandLine.find(' ', begin), commandLine.size());
        words.push_back(commandLine.substr(begin, end - begin));
        begin = end + 1;
    }
    return words;
}

// --help, -h and --version are answered whatever else is open, before the single-instance test: they
// start nothing, and need no display. Every other unknown command line ends silently, as before.
void AnswerRequestForInformation(Context& ctx, const std::string& commandLine)
{
    if (commandLine == "--help" || commandLine == "-h") {
        ctx.toolkit.WriteStandardOutput(UsageText());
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
    AnswerRequestForInformation(ctx, commandLine);

    // Both queries are always made, whatever the first one found.
    const Hwnd saver = ctx.system.FindWindowA(nullptr, kSaverCaption);
    const Hwnd dialog = ctx.system.FindWindowA(nullptr, kDialogCaption);
    if (saver != 0 || dialog != 0)
        ctx.toolkit.End();

    // The hack's command lines are ones that the table below would end at once.
    if (const auto hack = ParseHackCommand(commandLine)) {
        LoadSettings(ctx);
        modes.RunHack(hack->window);
        ctx.toolkit.End();
    }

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

std::optional<HackCommand> ParseHackCommand(std::string_view commandLine)
{
    const std::vector<std::string_view> words = Words(commandLine);
    if (words.size() == 1 && (words[0] == "-root" || words[0] == "--root"))
        return HackCommand{};
    if (words.size() == 2 && (words[0] == "-window-id" || words[0] == "--window-id")) {
        if (const auto id = WindowIdNumber(words[1]))
            return HackCommand{*id};
    }
    return std::nullopt;
}

std::string UsageText()
{
    return "Usage: fendra [COMMAND]\n"
           "A screen saver of drifting, spinning sprites over a background picture.\n"
           "\n"
           "  (none)             run the saver full screen; a key or a mouse button ends it\n"
           "  /s                 the same, as a screen-saver host starts it: moving the mouse ends it too\n"
           "  /c                 open the settings dialog, to choose the object picture and the background\n"
           "  /p ID              show the still preview inside the X window ID (decimal or 0x-hex)\n"
           "  /a ID              change the screen-saver password (nothing here: the desktop's locker\n"
           "                     owns passwords)\n"
           "  -root, --root      run as a hack of XScreenSaver: draw into the window XSCREENSAVER_WINDOW\n"
           "                     names, or into the root window\n"
           "  -window-id ID, --window-id ID\n"
           "                     draw the saver into the X window ID (decimal or 0x-hex)\n"
           "  -h, --help         show this text\n"
           "  --version          show the version\n"
           "\n"
           "The slash may also be a dash, and the letter either case (-s, /S). The settings and the\n"
           "pictures chosen live beside the program, or in $XDG_CONFIG_HOME/fendra (~/.config/fendra)\n"
           "when the program's folder is not writable. Any other command line ends at once.\n";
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
