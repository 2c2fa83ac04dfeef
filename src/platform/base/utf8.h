#pragma once
// Texts are UTF-8, this host's 8-bit code page; what counts as one character in them.

#include <cstddef>
#include <string_view>

namespace fendra {

// The length in bytes of the UTF-8 character at `offset`; a byte that starts no valid character, and
// a character cut short, count as what is there.
inline std::size_t Utf8CharacterLength(std::string_view text, std::size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    const std::size_t expected = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < expected && offset + length < text.size() &&
           (static_cast<unsigned char>(text[offset + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

} // namespace fendra
