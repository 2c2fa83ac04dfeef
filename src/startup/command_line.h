#pragma once
// The command line the program was started with: its switch character, its handle text, and whether
// it is the system's start of the saver. Positions in it count characters, not bytes, from 1.

#include <string>
#include <string_view>

namespace fendra {

// The second character of the command line in upper case, empty when there is none. The first one is
// never looked at, so /s, -s, xs and /S all give "S".
std::string SwitchCharacter(std::string_view commandLine);
// The command line from its fourth character on.
std::string HandleText(std::string_view commandLine);
// Whether the system started the saver: the switch character is "S". Main starts the saver on it, and
// the saver then hides the pointer and reports its end to the system.
bool IsSystemStart(std::string_view commandLine);

} // namespace fendra
