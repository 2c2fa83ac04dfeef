#pragma once
// Texts are UTF-8, this host's 8-bit code page; what counts as one character in them. Every count of
// characters and every cut of a text goes through here, so that all of them agree on what a
// character is.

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

// The first `count` characters of `text`, or all of it when it holds fewer.
inline std::string_view Utf8FirstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n)
        end += Utf8CharacterLength(text, end);
    return text.substr(0, end);
}

// The longest start of `text` that fits in `limit` bytes without cutting a character in half.
inline std::string_view Utf8FirstBytes(std::string_view text, std::size_t limit)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + Utf8CharacterLength(text, end);
        if (next > limit)
            break;
        end = next;
    }
    return text.substr(0, end);
}

} // namespace fendra
