/*
 * Reads the command line in two ways: by character position for the switch and the handle, and by
 * blank-separated words for the hack's options. ParseHackCommand first asks SwitchCharacter
 * whether the line already has a role, then splits it with Words and walks the result. Options
 * that may take a value go to ReadOptionWithValue, which fills the HackCommand and returns the
 * index of the last word it used. A problem travels back as text in the fault field, and the first
 * one ends the walk. The two usage texts at the end are kept by hand beside the options the parser
 * knows.
 */
#include "process/command_line.h"

#include <algorithm>
#include <vector>

#include "platform/base/numbers.h"
#include "platform/base/utf8.h"
#include "platform/toolkit/toolkit.h"

namespace fendra {

namespace {

// The command line split at its blanks, as the system passed its words.
std::vector<std::string_view> Words(std::string_view commandLine)
{
    // The views point into the caller's text, so that text must outlive the vector.
    std::vector<std::string_view> words;
    std::size_t begin = 0;
    // With <= an empty line still gives one empty word, and a trailing blank gives an empty last
    // word. For "-root -fps" (10 characters) the words start at 0 and 6, then begin becomes 11 and
    // the loop ends.
    while (begin <= commandLine.size()) {
        // Without a further blank, find returns npos, and min turns that into the end of the line.
        const std::size_t end = std::min(commandLine.find(' ', begin), commandLine.size());
        // Two blanks in a row give an empty word between them; PicturePath relies on this to put
        // both blanks back.
        words.push_back(commandLine.substr(begin, end - begin));
        begin = end + 1;
    }
    return words;
}

// A word of the hack's command line as an option: "--root" is "-root".
std::string_view OptionName(std::string_view word)
{
    // Dropping one dash lets the comparisons below know a single spelling. A bare "--" is left as
    // it is, and "---root" becomes "--root", which matches no option.
    return word.size() > 2 && word.substr(0, 2) == "--" ? word.substr(1) : word;
}

// The words that make a command line the hack's.
bool IsHackWord(std::string_view option) { return option == "-root" || option == "-window-id"; }

// What every hack of the daemon takes and what means nothing to this one: the window's visual and
// colours are its owner's, and the frames follow the screen's refresh.
bool IsIgnoredFlag(std::string_view option)
{
    // These stand alone, so the word after one is read as an option of its own.
    return option == "-install" || option == "-mono" || option == "-sync" || option == "-pair";
}
// Kept apart from the flags because the value has to be passed over too: otherwise the 5 of
// "-delay 5" would be taken for an unknown option.
bool IsIgnoredWithValue(std::string_view option)
{
    return option == "-geometry" || option == "-visual" || option == "-delay";
}

// Their value may span several words, unlike that of the other options with a value.
bool IsPictureOption(std::string_view option) { return option == "-object" || option == "-background"; }

// Any word the hack's command line knows as an option.
bool IsHackOption(std::string_view option)
{
    // This list decides where a picture's path ends. An option known to the parser but absent here
    // would be swallowed into the path before it.
    return IsHackWord(option) || IsIgnoredFlag(option) || IsIgnoredWithValue(option) || IsPictureOption(option) ||
           option == "-fps" || option == "-no-fps" || option == "-display";
}

// A picture's path runs on over the words after it up to the next option: the system passes a path
// with blanks in it as one word, and the command line joins the words with blanks again.
std::string PicturePath(const std::vector<std::string_view>& words, std::size_t& at)
{
    // The first word is taken unchecked; from the second on, a known option ends the path. In
    // "-object my cat.png -fps", at moves from 1 to 2 and the path is "my cat.png".
    std::string path(words[at]);
    while (at + 1 < words.size() && !IsHackOption(OptionName(words[at + 1])))
        path += " " + std::string(words[++at]);
    return path;
}

// Reads the option at `words[at]` with the word after it as its value into `hack`, or notes what is
// wrong; returns where its value stands.
std::size_t ReadOptionWithValue(const std::vector<std::string_view>& words, std::size_t at, HackCommand& hack)
{
    // The word is kept as typed, so that a fault quotes the user's own dashes.
    const std::string word(words[at]);
    const std::string_view option = OptionName(word);
    if (option != "-window-id" && option != "-display" && !IsPictureOption(option) && !IsIgnoredWithValue(option)) {
        hack.fault = "\"" + word + "\" is not an option of the hack (fendra --help lists them)";
        return at;
    }
    // The option was the last word, so there is nothing to read as its value.
    if (at + 1 >= words.size()) {
        hack.fault = word + " needs a value";
        return at;
    }
    std::size_t valueAt = at + 1;
    // Handled before a single word is copied as the value, since PicturePath moves valueAt to the
    // last word of the path.
    if (IsPictureOption(option)) {
        (option == "-object" ? hack.pictures.object : hack.pictures.background) = PicturePath(words, valueAt);
        return valueAt;
    }
    // For the options that are passed over, this value is read and then dropped.
    const std::string value(words[valueAt]);
    if (option == "-display")
        hack.display = value;
    if (option == "-window-id") {
        // An empty result means the text was no number, which becomes a fault; a later valid id
        // replaces an earlier one.
        hack.window = WindowIdNumber(value);
        if (!hack.window)
            hack.fault = word + " \"" + value +
                         "\": no window id (a number, decimal or 0x-hexadecimal, as xwininfo prints it)";
    }
    // The caller's loop adds one, so it goes on with the word after the value.
    return valueAt;
}

} // namespace

std::string SwitchCharacter(std::string_view commandLine)
{
    // The size is the first character's length in bytes, so a first character of several bytes is
    // skipped whole.
    const std::string_view afterFirst = commandLine.substr(Utf8FirstCharacters(commandLine, 1).size());
    std::string character(Utf8FirstCharacters(afterFirst, 1));
    // Only the ASCII letters a to z are raised, whatever the locale; a character of several bytes
    // stays as it is.
    if (character.size() == 1 && character[0] >= 'a' && character[0] <= 'z')
        character[0] = static_cast<char>(character[0] - 'a' + 'A');
    return character;
}

std::string HandleText(std::string_view commandLine)
{
    // For "/p 1234" the three characters "/p " are dropped and "1234" is left.
    return std::string(commandLine.substr(Utf8FirstCharacters(commandLine, 3).size()));
}

bool IsSystemStart(std::string_view commandLine) { return SwitchCharacter(commandLine) == "S"; }

std::optional<HackCommand> ParseHackCommand(std::string_view commandLine)
{
    // A command line that the table gives a role keeps it, whatever words follow.
    const std::string switchCharacter = SwitchCharacter(commandLine);
    // Only the second character counts: "-pair -root" has P and is no hack line, while "--pair
    // -root" has a dash there and is read as one.
    if (switchCharacter == "P" || switchCharacter == "A" || switchCharacter == "C" || switchCharacter == "S")
        return std::nullopt;
    const std::vector<std::string_view> words = Words(commandLine);
    // Without a hack word the result is empty rather than a fault, so faults are reported for hack
    // lines alone.
    if (std::none_of(words.begin(), words.end(), [](std::string_view w) { return IsHackWord(OptionName(w)); }))
        return std::nullopt;
    HackCommand hack;
    // In "-root -window-id 0x2a -fps", i is 1 at the id option, comes back as 2 with window 42,
    // and the loop steps to 3 for "-fps".
    for (std::size_t i = 0; i < words.size() && hack.fault.empty(); ++i) {
        const std::string_view option = OptionName(words[i]);
        if (option == "-fps" || option == "-no-fps")
            hack.showFrameRate = option == "-fps";
        else if (option != "-root" && !IsIgnoredFlag(option))
            i = ReadOptionWithValue(words, i, hack);
    }
    // Returned even with a fault, then holding what was read before it, so a caller has to look at
    // the fault first.
    return hack;
}

std::string UsageText(Toolkit& toolkit)
{
    // The adjacent literals join into one string, so Translate gets the whole text in a single
    // call. Nothing ties it to the parser: an option added there has to be added here as well,
    // because the fault for an unknown option sends the user to this list.
    return toolkit.Translate("Usage",
           "Usage: fendra [COMMAND]\n"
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
           "                     draw the saver into the X window ID (decimal or 0x-hex), also\n"
           "                     beside -root\n"
           "  With -root or -window-id, these options of XScreenSaver's hacks (one dash or two):\n"
           "  -fps, -no-fps      show the frames per second and the processor's share, or not\n"
           "  -display NAME      draw on that X display\n"
           "  -object FILE       show the picture in FILE as the object, as the settings dialog\n"
           "                     prepares it (its centred square at 64 x 64), in place of the chosen one\n"
           "  -background FILE   show the picture in FILE as the background (stretched to 512 x 384)\n"
           "  -geometry SPEC, -visual NAME, -delay N, -install, -mono, -sync, -pair\n"
           "                     accepted and passed over\n"
           "  -h, --help         show this text\n"
           "  --version          show the version\n"
           "\n"
           "A screen-saver host starts it when the computer is idle: XScreenSaver runs \"fendra --root\",\n"
           "xautolock or xss-lock \"fendra /s\" (see the README).\n"
           "The slash may also be a dash, and the letter either case (-s, /S). An installed program keeps\n"
           "the settings and the pictures chosen in $XDG_CONFIG_HOME/fendra (~/.config/fendra) for every\n"
           "user, reading those placed beside it as defaults; one run from its own folder keeps them\n"
           "beside itself, or in that folder when its own is not writable. Any other command line ends\n"
           "at once.\n"
           "\n"
           "On a Wayland desktop (WAYLAND_DISPLAY set), the saver covers every output itself, through\n"
           "the layer shell of sway and other wlroots compositors; swayidle starts it after five idle\n"
           "minutes with:  swayidle -w timeout 300 'fendra /s'\n"
           "/p, -root and -window-id need an X display there.\n");
}

std::string WindowsUsageText(Toolkit& toolkit)
{
    // Passes the same first argument to Translate as UsageText does, with a text of its own that
    // leaves out the hack's options.
    return toolkit.Translate("Usage",
           "Usage: Fendra.scr [/s | /c | /p HWND | /a HWND]\n"
           "A screen saver of drifting, spinning sprites over a background picture.\n"
           "\n"
           "  /s           run the saver full screen, as the system starts it when the computer is\n"
           "               idle: a key, a mouse button or moving the mouse ends it\n"
           "  /c           open the settings dialog, to choose the object picture and the background\n"
           "  /p HWND      show the still preview inside the window HWND (the little monitor of the\n"
           "               screen-saver settings)\n"
           "  /a HWND      change the screen-saver password (nothing on Windows NT and later, where\n"
           "               the system asks for the user's own password)\n"
           "  (none)       run the saver full screen; a key or a mouse button ends it\n"
           "  /?, --help   show this text\n"
           "  --version    show the version\n"
           "\n"
           "To install it, right-click Fendra.scr and choose Install, or run fendra-setup.exe; it is then\n"
           "the screen saver chosen in the screen-saver settings. The settings and the pictures chosen are\n"
           "kept beside Fendra.scr, or in %APPDATA%\\Fendra when that folder cannot be written.\n"
           "The slash may also be a dash, and the letter either case (-s, /S). Any other command line ends\n"
           "at once.\n");
}

} // namespace fendra
