/*
 * Pins down how numbers are rounded, printed and read from text. The conversions to 16 and 32 bits
 * round halves to the even neighbour and throw HostError when the result does not fit. Text goes
 * through paired readers: a lenient one that takes what it can, and a stricter one that wants the
 * whole text to be a number. The tables run both readers of a pair on the same text, so each row
 * shows where they part.
 */
#include "platform/base/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/base/error.h"

namespace fendra {
namespace {

struct RoundCase {
    const char* name;
    double value;
    std::int32_t expected;
};

class NearestEven : public ::testing::TestWithParam<RoundCase> {};

// Both widths are compared with one expected value, so a row must stay within 16 bits; values
// beyond that belong in OutOfRangeFails.
TEST_P(NearestEven, ToSixteenAndThirtyTwoBits)
{
    const auto& c = GetParam();
    EXPECT_EQ(CInt32(c.value), c.expected) << "32-bit conversion of " << c.value;
    EXPECT_EQ(CInt16(c.value), c.expected) << "16-bit conversion of " << c.value;
}

// A tie goes to the even side, whichever direction that is: 10.5 falls to 10, 11.5 rises to 12 and
// -2.5 rises to -2. 32767.4 is above the largest 16-bit value but still fits, because the limit
// applies to the rounded number.
INSTANTIATE_TEST_SUITE_P(Cases, NearestEven,
                         ::testing::Values(RoundCase{"HalfDown", 10.5, 10}, RoundCase{"HalfUp", 11.5, 12},
                                           RoundCase{"NegativeHalf", -2.5, -2}, RoundCase{"Below", 2.4999, 2},
                                           RoundCase{"Above", 2.5001, 3}, RoundCase{"Min16", -32768.0, -32768},
                                           RoundCase{"Max16", 32767.4, 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NearestEven, OutOfRangeFails)
{
    EXPECT_THROW(CInt16(32767.5), HostError) << "32767.5 rounds to 32768, beyond 16 bits";
    EXPECT_THROW(CInt16(-32769.0), HostError) << "below 16 bits";
    EXPECT_THROW(CInt32(2147483648.0), HostError) << "beyond 32 bits";
    EXPECT_EQ(CInt32(-2147483648.0), INT32_MIN) << "the most negative 32-bit value fits";
    EXPECT_THROW(CInt32(std::nan("")), HostError) << "NaN is no number";
}

TEST(NumberText, OneLeadingBlankForNonNegative)
{
    EXPECT_EQ(NumberText(1), " 1");
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(30), " 30");
    EXPECT_EQ(NumberText(-3), "-3") << "the sign takes the blank's place";
}

// strict is looked at only where strictOk is true; the 0 in the other rows is a filler, as
// StrictNumber has to throw there.
struct TextCase {
    const char* name;
    const char* text;
    double lenient;
    bool strictOk;
    double strict;
};

class TextToNumber : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToNumber, LenientAndStrict)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(LenientNumber(c.text), c.lenient) << "lenient reading of \"" << c.text << "\"";
    if (c.strictOk)
        EXPECT_DOUBLE_EQ(StrictNumber(c.text), c.strict) << "strict reading of \"" << c.text << "\"";
    else
        EXPECT_THROW(StrictNumber(c.text), HostError) << "strict reading of \"" << c.text << "\" must fail";
}

// The lenient reading skips blanks, tabs and line feeds even between digits, so "1 2" gives 12,
// and stops at the first character that does not belong: "1,000" gives 1. A carriage return is not
// skipped, so "1\r2" gives 1. Text without a leading number gives 0. The strict reading allows
// blanks around the number but none inside, and fails on empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToNumber,
    ::testing::Values(TextCase{"Plain", "1234", 1234, true, 1234}, TextCase{"BlankFirst", " 7.9", 7.9, true, 7.9},
                      TextCase{"BlanksAround", "\t 10 ", 10, true, 10}, TextCase{"Negative", "-0.5", -0.5, true, -0.5},
                      TextCase{"Plus", "+3", 3, true, 3}, TextCase{"Exponent", "1e3", 1000, true, 1000},
                      TextCase{"TrailingText", "12abc", 12, false, 0}, TextCase{"NoNumber", "abc", 0, false, 0},
                      TextCase{"Empty", "", 0, false, 0}, TextCase{"Grouping", "1,000", 1, false, 0},
                      TextCase{"BlanksInside", "1 2", 12, false, 0}, TextCase{"ColonFirst", ":1234", 0, false, 0},
                      TextCase{"LoneDot", ".", 0, false, 0}, TextCase{"HalfDot", ".5", 0.5, true, 0.5},
                      TextCase{"TabsAndLineFeedsInside", "1\t2\n3", 123, false, 0},
                      TextCase{"CarriageReturnEndsTheLeadingNumber", "1\r2", 1, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty optional means the reader finds no number. lenientHex is a double because that reading
// may exceed a signed 32-bit integer, as 0x80000000 does with 2147483648.
struct HexCase {
    const char* name;
    const char* text;
    std::optional<double> lenientHex;
    std::optional<std::int32_t> windowId;
};

class HexNumbers : public ::testing::TestWithParam<HexCase> {};

// Two empty optionals compare equal, so the same two lines check both the accepted and the refused
// texts.
TEST_P(HexNumbers, AsXToolsPrintWindowIds)
{
    const auto& c = GetParam();
    EXPECT_EQ(LenientHexNumber(c.text), c.lenientHex) << "lenient hexadecimal reading of \"" << c.text << "\"";
    EXPECT_EQ(WindowIdNumber(c.text), c.windowId) << "window id reading of \"" << c.text << "\"";
}

// The lenient reader needs the 0x prefix and at least one digit after it; then it skips blanks and
// stops at foreign text, so "0x12zz" gives 0x12. The window id reader also takes plain decimal
// digits, but refuses signs, fractions, blanks within the number, trailing text and values above
// 0x7fffffff.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexNumbers,
    ::testing::Values(HexCase{"XwininfoId", "0x40002c", 0x40002c, 0x40002c},
                      HexCase{"UpperCase", "0X4A00B1", 0x4a00b1, 0x4a00b1},
                      HexCase{"Decimal", "4194348", std::nullopt, 4194348},
                      HexCase{"TrailingText", "0x12zz", 0x12, std::nullopt},
                      HexCase{"BlanksSkipped", " 0x 40 00 2c", 0x40002c, std::nullopt},
                      HexCase{"PrefixAlone", "0x", std::nullopt, std::nullopt},
                      HexCase{"NoZero", "x40", std::nullopt, std::nullopt},
                      HexCase{"Negative", "-0x10", std::nullopt, std::nullopt},
                      HexCase{"DecimalWithSign", "+12", std::nullopt, std::nullopt},
                      HexCase{"DecimalFraction", "12.5", std::nullopt, std::nullopt},
                      HexCase{"Empty", "", std::nullopt, std::nullopt},
                      HexCase{"LargestHandle", "0x7fffffff", 2147483647.0, 2147483647},
                      HexCase{"BeyondAHandle", "0x80000000", 2147483648.0, std::nullopt},
                      HexCase{"DecimalBeyondAHandle", "99999999999", std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Floor, LargestWholeNumberNotAbove)
{
    EXPECT_EQ(Floor(2.7), 2.0);
    // A negative fraction tells this apart from cutting off the decimals, which would give 0.
    EXPECT_EQ(Floor(-0.5), -1.0);
    EXPECT_EQ(Floor(10.0), 10.0);
}

} // namespace
} // namespace fendra
