/*
 * Cuts the command line by characters: the byte length of its leading characters gives the cut, so
 * a multi-byte character still counts as one position.
 */
#include "startup/command_line.h"

#include "platform/base/utf8.h"

namespace fendra {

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
    // Drops three characters: "/p 1234" leaves "1234".
    return std::string(commandLine.substr(Utf8FirstCharacters(commandLine, 3).size()));
}

bool IsSystemStart(std::string_view commandLine) { return SwitchCharacter(commandLine) == "S"; }

} // namespace fendra
