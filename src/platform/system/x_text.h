#pragma once
// The text of an X window property, in whichever encoding X11 lets a client write it, as UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace fendra {

// How a text property is typed: its type atom's name.
enum class XTextEncoding {
    Utf8,         // UTF8_STRING, and every type that is not one of the two below
    Latin1,       // STRING: ISO 8859-1 by the rules; some clients put UTF-8 there all the same
    CompoundText, // COMPOUND_TEXT: ISO 2022 with the character sets of X11's compound text
};

// The property's text as UTF-8, the readings it may have: one for UTF-8, one for compound text; for
// STRING the Latin-1 reading and, where the bytes are UTF-8 that is not plain ASCII, that reading too.
// A compound text that cannot be read gives no reading.
std::vector<std::string> XTextReadings(XTextEncoding encoding, std::string_view bytes);

// Compound text as UTF-8; empty when a part of it cannot be read (a character set this reader does not
// know, a broken sequence).
std::string CompoundTextToUtf8(std::string_view bytes);

} // namespace fendra
