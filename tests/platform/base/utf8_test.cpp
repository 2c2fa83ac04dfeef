// What counts as one character of a UTF-8 text, for counting positions and for cutting.

#include "platform/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace fendra {
namespace {

struct CharactersCase {
    const char* name;
    std::string text;
    std::size_t count;
    std::string expected;
};

void PrintTo(const CharactersCase& c, std::ostream* os) { *os << c.name; }

class FirstCharacters : public ::testing::TestWithParam<CharactersCase> {};

TEST_P(FirstCharacters, CountCharactersNotBytes)
{
    const CharactersCase& c = GetParam();
    EXPECT_EQ(Utf8FirstCharacters(c.text, c.count), c.expected) << "the first " << c.count << " characters";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstCharacters,
    ::testing::Values(CharactersCase{"Ascii", "abcdef", 3, "abc"}, CharactersCase{"Shorter", "ab", 5, "ab"},
                      CharactersCase{"None", "abc", 0, ""}, CharactersCase{"TwoBytes", "ßsx", 2, "ßs"},
                      CharactersCase{"ThreeBytes", "設定x", 2, "設定"},
                      CharactersCase{"FourBytes", "\xF0\x9F\x98\x80z", 1, "\xF0\x9F\x98\x80"},
                      // A stray continuation byte is a character of its own; a character cut short is
                      // what is left of it.
                      CharactersCase{"StrayContinuation", "\xA1\xA1x", 2, "\xA1\xA1"},
                      CharactersCase{"CutShort", "\xE8\xA8s", 1, "\xE8\xA8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstBytes, NeverSplitsACharacter)
{
    const std::string ascii(300, 'a');
    EXPECT_EQ(Utf8FirstBytes(ascii, 255).size(), 255u) << "plain text is cut at exactly 255 bytes";
    std::string japanese(254, 'a');
    japanese += "設"; // three bytes at 254..256
    EXPECT_EQ(Utf8FirstBytes(japanese, 255), std::string(254, 'a')) << "the character across the cut goes whole";
    EXPECT_EQ(Utf8FirstBytes(japanese, 257), japanese) << "a character that just fits stays";
    EXPECT_EQ(Utf8FirstBytes("short", 255), "short") << "short text stays";
}

} // namespace
} // namespace fendra
