#pragma once
// The toolkit's number conversions, as the program relies on them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fendra {

// To the nearest integer, an exact half going to the even neighbour. A value outside the type's range
// (or not a number) is a failure (HostError).
std::int16_t CInt16(double value);
std::int32_t CInt32(double value);

// The largest whole number not above `value`.
double Floor(double value);

// A number as text: one blank in the sign position of a non-negative number, "-" otherwise
// (1 gives " 1", -3 gives "-3").
std::string NumberText(std::int64_t value);

// Lenient: the number at the start of the text, 0 when there is none. Blanks, tabs and line feeds are
// skipped wherever they stand; reading stops at the first character that cannot continue a decimal
// number (sign, digits, one decimal point, an exponent).
double LenientNumber(std::string_view text);

// Strict: the whole text must be one decimal number, with blanks (and tabs) around it allowed, an
// optional sign, an optional fractional part and an optional exponent ("1e3"). Digit grouping
// ("1,000") and hexadecimal forms are not numbers. Anything else is a failure (HostError).
double StrictNumber(std::string_view text);

// Hexadecimal as X tools print window ids ("0x40002c"): the number at the start of the text when it
// begins with 0x or 0X and a hexadecimal digit, read up to the first character that is no such digit;
// blanks, tabs and line feeds are skipped wherever they stand, as LenientNumber skips them. Nothing
// when the text does not begin so.
std::optional<double> LenientHexNumber(std::string_view text);

// A window id as one word: decimal digits, or 0x (0X) and hexadecimal digits, and nothing else; the
// value must fit a window handle (at most 2147483647). Nothing for any other text.
std::optional<std::int32_t> WindowIdNumber(std::string_view text);

} // namespace fendra
