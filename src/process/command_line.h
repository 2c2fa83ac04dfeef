#pragma once
// The command line the program was started with: its switch character, its handle text, and whether
// it is the system's start of the saver. Positions in it count characters, not bytes, from 1.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value_types.h"

namespace fendra {

class Toolkit;

// The second character of the command line in upper case, empty when there is none. The first one is
// never looked at, so /s, -s, xs and /S all give "S".
std::string SwitchCharacter(std::string_view commandLine);
// The command line from its fourth character on.
std::string HandleText(std::string_view commandLine);
// Whether the system started the saver: the switch character is "S". Main starts the saver on it, and
// the saver then hides the pointer and reports its end to the system.
bool IsSystemStart(std::string_view commandLine);

// The pictures a hack's command line gives, each the path of a user's picture file, or none.
struct HackPictureFiles {
    std::optional<std::string> object;
    std::optional<std::string> background;
};

// A command line beyond the table that runs the program as a hack of the X screen-saver daemon: one
// whose words include "-root" or "-window-id" (either with one dash or two). "-window-id <id>" (decimal
// or 0x-hexadecimal) names the window to draw into, wherever it stands, also beside "-root". The
// options every hack of the daemon takes are read too, in either dash form: "-fps" and "-no-fps" (the
// last one counts), "-display <name>"; and this hack's own "-object <file>" and "-background <file>",
// the pictures to show in place of the prepared ones (the last one of each counts; a path runs on
// over blanks up to the next option); "-geometry <spec>", "-visual <name>", "-delay <n>", "-install",
// "-mono", "-sync" and "-pair" mean nothing here and are passed over. Only command lines that the
// table would end at once are read so: one whose switch character gives it a role keeps that role
// ("/s -root" is the saver, and so is "-sync -root").
struct HackCommand {
    std::optional<Hwnd> window;
    bool showFrameRate = false;
    std::optional<std::string> display;
    HackPictureFiles pictures;
    // Empty when every word was understood; otherwise what is wrong, as one line for the user.
    std::string fault;
};
std::optional<HackCommand> ParseHackCommand(std::string_view commandLine);

// The usage that --help and -h print: every command line and what it does, in the user's language.
std::string UsageText(Toolkit& toolkit);

// The Windows program's usage (for /?, -h and --help): its command lines as the system passes them,
// and where it is installed and keeps its settings there, in the user's language.
std::string WindowsUsageText(Toolkit& toolkit);

} // namespace fendra
