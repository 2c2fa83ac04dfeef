/*
 * Turns doubles into range-checked integers, integers into text, and text into numbers. Both
 * decimal readers let ScanNumber measure the number and pass only that stretch to Parse, so strtod
 * never gets forms it would accept by itself, such as "inf" or hexadecimal. The lenient reader
 * strips blanks before the scan; the strict one trims the ends and requires the scan to cover the
 * rest. Both readers that take hexadecimal share HasHexPrefix and HexDigit. No state is kept
 * between calls.
 */
#include "platform/base/numbers.h"

#include "platform/base/error.h"

#include <cmath>
#include <cstdlib>

namespace fendra {

namespace {

double NearestEven(double value, double low, double high, std::string_view call)
{
    // NaN compares false with both bounds, so it would pass the range test below and reach the
    // integer cast, which is undefined for it.
    if (std::isnan(value))
        Fail(call, "not a number");
    // nearbyint follows the default rounding mode, which rounds exact halves to even.
    const double rounded = std::nearbyint(value);
    // The rounded value is tested, not the given one: for CInt16, 32767.4 passes as 32767, while
    // 32767.5 goes to the even 32768 and fails. Infinities fail here too.
    if (rounded < low || rounded > high)
        Fail(call, "overflow");
    return rounded;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// What the lenient reading skips wherever it stands: blanks, tabs and line feeds, and nothing else,
// so a carriage return ends the number as any other character does.
bool IsSkippedInNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool HasHexPrefix(std::string_view text)
{
    return text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0;
}

// Reads the longest decimal number at the start of `text` (no blanks inside). Returns the number of
// characters it took, 0 when there is no number there.
std::size_t ScanNumber(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point is no number, but "5." and ".5" each have a digit and count.
    if (digits == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // A separate index looks ahead, so "2e+" yields length 1 and leaves the "e+" untaken.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

double Parse(std::string_view number)
{
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(number);
    return std::strtod(copy.c_str(), nullptr);
}

} // namespace

std::int16_t CInt16(double value)
{
    return static_cast<std::int16_t>(NearestEven(value, -32768.0, 32767.0, "CInt"));
}

std::int32_t CInt32(double value)
{
    return static_cast<std::int32_t>(NearestEven(value, -2147483648.0, 2147483647.0, "CLng"));
}

double Floor(double value) { return std::floor(value); }

std::string NumberText(std::int64_t value)
{
    std::string text = std::to_string(value);
    if (value >= 0)
        text.insert(text.begin(), ' ');
    return text;
}

double LenientNumber(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSkippedInNumber(c))
            compact += c;
    // "1 2x" is compacted to "12x" and gives 12. An exponent too large, as in "1e999", gives
    // infinity here, where StrictNumber fails.
    const std::size_t length = ScanNumber(compact);
    return length == 0 ? 0.0 : Parse(std::string_view(compact).substr(0, length));
}

double StrictNumber(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    const std::string_view body = text.substr(begin, end - begin);
    const std::size_t length = ScanNumber(body);
    if (length == 0 || length != body.size())
        Fail("Val", "not a number: \"" + std::string(text.substr(0, 64)) + "\"");
    const double value = Parse(body);
    if (!std::isfinite(value))
        Fail("Val", "overflow");
    return value;
}

std::optional<double> LenientHexNumber(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSkippedInNumber(c))
            compact += c;
    if (!HasHexPrefix(compact))
        return std::nullopt;
    double value = 0;
    // "0x1Fg" gives 1 * 16 + 15 = 31. Summing in a double means that a long run of digits loses
    // precision instead of wrapping.
    for (std::size_t i = 2; i < compact.size() && HexDigit(compact[i]) >= 0; ++i)
        value = value * 16 + HexDigit(compact[i]);
    return value;
}

std::optional<std::int32_t> WindowIdNumber(std::string_view text)
{
    const bool hex = HasHexPrefix(text);
    const std::size_t begin = hex ? 2 : 0;
    const int base = hex ? 16 : 10;
    if (text.size() <= begin)
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Testing after every digit keeps the next multiplication far inside 64 bits, however long
        // the text is.
        if (value > 2147483647)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace fendra
