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

// A command line beyond the table that runs the program as a hack of the X screen-saver daemon:
// "-root" or "--root" (window: none named), "-window-id <id>" or "--window-id <id>" with the id in
// decimal or 0x-hexadecimal. The table itself would end the program at once on each of them.
struct HackCommand {
    std::optional<Hwnd> window;
};
std::optional<HackCommand> ParseHackCommand(std::string_view commandLine);

// The usage that --help and -h print: every command line and what it does, in the user's language.
std::string UsageText(Toolkit& toolkit);

} // namespace fendra
