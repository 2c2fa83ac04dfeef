#include "process/command_line.h"

#include <algorithm>
#include <vector>

#include "platform/base/numbers.h"
#include "platform/base/utf8.h"

namespace fendra {

namespace {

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

} // namespace

std::string SwitchCharacter(std::string_view commandLine)
{
    const std::string_view afterFirst = commandLine.substr(Utf8FirstCharacters(commandLine, 1).size());
    std::string character(Utf8FirstCharacters(afterFirst, 1));
    if (character.size() == 1 && character[0] >= 'a' && character[0] <= 'z')
        character[0] = static_cast<char>(character[0] - 'a' + 'A');
    return character;
}

std::string HandleText(std::string_view commandLine)
{
    return std::string(commandLine.substr(Utf8FirstCharacters(commandLine, 3).size()));
}

bool IsSystemStart(std::string_view commandLine) { return SwitchCharacter(commandLine) == "S"; }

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
           "when the program's folder is not writable. Any other command line ends at once.\n"
           "\n"
           "On a Wayland desktop (WAYLAND_DISPLAY set), the saver covers every output itself, through\n"
           "the layer shell of sway and other wlroots compositors; swayidle starts it after five idle\n"
           "minutes with:  swayidle -w timeout 300 'fendra /s'\n"
           "/p, -root and -window-id need an X display there.\n";
}

} // namespace fendra
