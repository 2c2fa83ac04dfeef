// Any text as a profile file: reading never fails, and setting a value changes exactly that value and
// keeps every other byte, whatever the file's line ends and whether it starts with a byte-order mark.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/system/profile_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Replaced(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(from, at);
        out.append(text.substr(at, next - at));
        if (next == std::string_view::npos)
            return out;
        out.append(to);
        at = next + from.size();
    }
}

// The same text with other line ends and with or without a byte-order mark.
std::vector<std::string> Variants(std::string_view text)
{
    const std::string lf = Replaced(text, "\r\n", "\n");
    const std::string crlf = Replaced(lf, "\n", "\r\n");
    const bool marked = text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    const std::string unmarked(marked ? text.substr(kByteOrderMark.size()) : text);
    return {std::string(text), lf, crlf, std::string(kByteOrderMark) + lf, unmarked};
}

std::size_t Count(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The first line end of the text as the writer reads lines: CR LF or LF; none when it has no line.
std::string_view FirstLineEnd(std::string_view text)
{
    const std::size_t lf = text.find('\n');
    if (lf == std::string_view::npos)
        return {};
    return lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

// Whether `after` is `before` with one line's text changed or with new lines added, and nothing else:
// what differs between the two, once their common start and end are taken off, holds no line end on
// the side of `before`, and on the side of `after` at most the line ends of a new section and key,
// each the file's own line end.
void CheckOnlyTheValueChanged(std::string_view before, std::string_view after)
{
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    std::size_t end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    const std::string_view removed = before.substr(start, before.size() - start - end);
    Check(removed.find('\n') == std::string_view::npos);
    const std::size_t added = Count(after, "\n") - Count(before, "\n");
    Check(added <= 3);
    // New lines take the file's own line end (CR LF in a file without one): the count of CR LF grows
    // by every line added, or by none.
    // An LF put after a last line that ends in a lone CR makes one CR LF of the two.
    const std::size_t addedCrLf = Count(after, "\r\n") - Count(before, "\r\n");
    const bool joined = !before.empty() && before.back() == '\r' && after.size() > before.size() &&
                        after.compare(0, before.size(), before) == 0 && after[before.size()] == '\n';
    const std::string_view own = FirstLineEnd(before.substr(before.substr(0, 3) == kByteOrderMark ? 3 : 0));
    if (own == "\n")
        Check(addedCrLf == (joined ? 1u : 0u));
    else
        Check(addedCrLf == added);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fendra;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first line may also name the section, so that odd names get looked for too.
    const std::string_view firstLine = input.substr(0, std::min<std::size_t>(input.find('\n'), 64));
    const std::string section(firstLine);

    for (const std::string& text : Variants(input)) {
        for (const std::string_view name : {std::string_view("Section"), std::string_view(section)}) {
            for (const std::string_view key : {"Obj", "Back", "Max", "File_Obj", "File_Back"}) {
                const auto before = FindProfileValue(text, name, key);
                if (before) {
                    const std::string_view cut = Utf8FirstBytes(*before, 255);
                    Check(cut.size() <= 255 && before->compare(0, cut.size(), cut) == 0);
                }
                const auto written = SetProfileValue(text, name, key, "a value");
                if (!written)
                    continue;
                Check(FindProfileValue(*written, name, key) == "a value");
                // Every other key of the section reads as it did.
                for (const std::string_view other : {"Obj", "Back", "Max", "File_Obj", "File_Back"})
                    if (other != key)
                        Check(FindProfileValue(*written, name, other) == FindProfileValue(text, name, other));
                CheckOnlyTheValueChanged(text, *written);
                // A byte-order mark stays at the start, and none is made.
                Check((written->substr(0, 3) == kByteOrderMark) == (text.substr(0, 3) == kByteOrderMark));
                // Writing the same again changes nothing more.
                Check(SetProfileValue(*written, name, key, "a value") == *written);
            }
        }
    }
    return 0;
}
