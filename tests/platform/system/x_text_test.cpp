// Window titles in every encoding X11 allows a text property: UTF-8, Latin-1 and compound text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/x_text.h"

namespace fendra {
namespace {

struct CompoundCase {
    const char* name;
    // Escape sequences choose which set the bytes below 0x80 (left half) and from 0x80 up (right
    // half) stand for. の is 24 4E in the left half and A4 CE in the right, the same two bytes with
    // the top bit set.
    std::string bytes;
    std::string text; // as UTF-8; empty when it cannot be read
};

class CompoundText : public ::testing::TestWithParam<CompoundCase> {};

// An unreadable text must give an empty string, not the part read so far: "Fendra" followed by the
// byte 07 gives "", not "Fendra".
TEST_P(CompoundText, ReadsAsUtf8)
{
    EXPECT_EQ(CompoundTextToUtf8(GetParam().bytes), GetParam().text) << "the compound text read as UTF-8";
}

// The Japanese title as Xlib writes it: ASCII, then JIS X 0208 in the right half (its EUC-JP bytes).
INSTANTIATE_TEST_SUITE_P(
    Cases, CompoundText,
    ::testing::Values(
        CompoundCase{"AsciiAlone", "Fendra_Main", "Fendra_Main"},
        CompoundCase{"JapaneseInTheRightHalf", "Fendra\x1B$)B\xA4\xCE\xC0\xDF\xC4\xEA", "Fendraの設定"},
        CompoundCase{"JapaneseInTheLeftHalf", "Fendra\x1B$(B\x24\x4E\x40\x5F\x44\x6A\x1B(B", "Fendraの設定"},
        CompoundCase{"OldJisDesignation", "Fendra\x1B$B\x24\x4E\x40\x5F\x44\x6A\x1B(B", "Fendraの設定"},
        CompoundCase{"Latin1RightHalfByDefault", "Caf\xE9", "Café"},
        CompoundCase{"GreekRightHalf", "\x1B-F\xE1\xE2", "αβ"},
        CompoundCase{"Katakana", "\x1B)I\xB1\xB2", "ｱｲ"},
        CompoundCase{"Utf8Segment", "Fendra\x1B%G\xE3\x81\xAE\xE8\xA8\xAD\xE5\xAE\x9A\x1B%@", "Fendraの設定"},
        CompoundCase{"DirectionMarksPassedOver", "\x9B" "1]Fendra\x9B]", "Fendra"},
        CompoundCase{"TabsAndNewLinesKept", "a\tb\nc", "a\tb\nc"},
        CompoundCase{"AsciiInTheRightHalf", "\x1B)B\xC6\xE5", "Fe"},
        CompoundCase{"OtherControlsAreUnreadable", "Fendra\x07", ""},
        CompoundCase{"UnknownSetIsUnreadable", "\x1B$)Z\xA1\xA1", ""},
        CompoundCase{"HalfACharacterIsUnreadable", "\x1B$)B\xA4", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XTextReadings, StringIsLatin1AndMaybeMisplacedUtf8)
{
    // E9 opens a three-byte UTF-8 sequence, but the string ends there, so the UTF-8 reading drops
    // out.
    EXPECT_EQ(XTextReadings(XTextEncoding::Latin1, "Caf\xE9"), std::vector<std::string>{"Café"})
        << "Latin-1 that is no UTF-8 has one reading";
    // The Latin-1 reading comes first and turns each byte into a character of its own: の is E3 81
    // AE, which becomes C3 A3, C2 81, C2 AE. The UTF-8 reading follows; the comparison depends on
    // this order.
    EXPECT_EQ(XTextReadings(XTextEncoding::Latin1, "Fendraの設定"),
              (std::vector<std::string>{"Fendra\xC3\xA3\xC2\x81\xC2\xAE\xC3\xA8\xC2\xA8\xC2\xAD\xC3\xA5\xC2\xAE\xC2\x9A",
                                        "Fendraの設定"}))
        << "UTF-8 put in a STRING is read both ways";
    // Both readings come out equal here and are listed once.
    EXPECT_EQ(XTextReadings(XTextEncoding::Latin1, "Fendra_Main"), std::vector<std::string>{"Fendra_Main"})
        << "ASCII reads one way";
    EXPECT_EQ(XTextReadings(XTextEncoding::Utf8, "Fendraの設定"), std::vector<std::string>{"Fendraの設定"})
        << "UTF-8 as it is";
    // Failure is an empty list, not a list holding an empty string.
    EXPECT_TRUE(XTextReadings(XTextEncoding::CompoundText, "\x1B$)Z\xA1\xA1").empty()) << "unreadable compound text";
}

} // namespace
} // namespace fendra
