#include "platform/system/profile_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/file_replacement.h"

namespace fendra {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// One line of a text and the terminator that ends it: CR LF, LF, or nothing for a last line that has
// none. A CR before the LF belongs to the terminator.
struct RawLine {
    std::string_view text;
    std::string_view end;
};

std::vector<RawLine> SplitRawLines(std::string_view text)
{
    std::vector<RawLine> lines;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        const std::size_t end = lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back({text.substr(0, end), text.substr(end, lf + 1 - end)});
        text.remove_prefix(lf + 1);
    }
    return lines;
}

// The lines of a text without their terminators.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (const RawLine& line : SplitRawLines(text))
        lines.push_back(line.text);
    return lines;
}

// The line end a new line takes: the one the file already uses, first come; CR LF in a file that
// has none yet.
std::string_view FileLineEnd(const std::vector<RawLine>& lines)
{
    for (const RawLine& line : lines)
        if (!line.end.empty())
            return line.end;
    return "\r\n";
}

// One line as the reader sees it.
struct Line {
    enum class Kind { Other, Section, Pair } kind = Kind::Other;
    std::string_view name;  // the section's or the key's name, trimmed
    std::string_view value; // the pair's value, trimmed
};

Line Classify(std::string_view raw)
{
    const std::string_view text = Trim(raw);
    if (text.empty() || text.front() == ';')
        return {};
    if (text.front() == '[') {
        std::string_view name = text.substr(1);
        name = name.substr(0, name.find(']'));
        return {Line::Kind::Section, Trim(name), {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return {};
    return {Line::Kind::Pair, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A UTF-8 byte-order mark, which editors may put at the start of a file; it belongs to no line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos; }

} // namespace

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key)
{
    // Names are looked for as they are written: without blanks around them.
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    for (const std::string_view raw : SplitLines(WithoutByteOrderMark(text))) {
        const Line line = Classify(raw);
        if (line.kind == Line::Kind::Section)
            inSection = SameName(line.name, section);
        else if (inSection && line.kind == Line::Kind::Pair && SameName(line.name, key))
            return std::string(Unquote(line.value));
    }
    return std::nullopt;
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                                           std::string_view value)
{
    section = Trim(section);
    key = Trim(key);
    // A key line that began like a header or a comment would be read as one.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        section.find(']') != section.npos || key.find('=') != key.npos || key.front() == '[' || key.front() == ';')
        return std::nullopt;

    // A byte-order mark stays where it is, ahead of the first line.
    const std::string_view body = WithoutByteOrderMark(text);
    const std::string_view mark = text.substr(0, text.size() - body.size());
    const std::vector<RawLine> lines = SplitRawLines(body);
    const std::string pair = std::string(key) + "=" + std::string(value);
    std::optional<std::size_t> replaceAt;   // the line the reader would take the value from
    std::optional<std::size_t> insertAfter; // the last non-blank line of the first such section
    bool inMatching = false; // inside any section of that name
    bool inFirst = false;    // inside the first of them
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line line = Classify(lines[i].text);
        if (line.kind == Line::Kind::Section) {
            inMatching = SameName(line.name, section);
            inFirst = inMatching && !insertAfter;
            if (inFirst)
                insertAfter = i;
            continue;
        }
        if (inMatching && line.kind == Line::Kind::Pair && SameName(line.name, key)) {
            replaceAt = i;
            break;
        }
        if (inFirst && !Trim(lines[i].text).empty())
            insertAfter = i;
    }

    // Every byte but the changed line's text stays as it was: the other lines, their order and their
    // line ends, a missing last line end. A new line takes the file's own line end, the first it has;
    // added after a last line that has none, it has none either, so the file still ends as it did.
    const std::string_view newLine = FileLineEnd(lines);
    std::string out(mark);
    out.reserve(text.size() + pair.size() + section.size() + 8);
    const auto add = [&](std::string_view line, bool last) {
        out.append(line);
        if (!last)
            out.append(newLine);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.append(replaceAt == i ? std::string_view(pair) : lines[i].text);
        out.append(lines[i].end);
        if (!replaceAt && insertAfter == i) {
            const bool last = lines[i].end.empty();
            if (last)
                out.append(newLine);
            add(pair, last);
        }
    }
    if (!replaceAt && !insertAfter) {
        const bool endsOpen = !lines.empty() && lines.back().end.empty();
        if (endsOpen)
            out.append(newLine);
        add("[" + std::string(section) + "]", false);
        add(pair, endsOpen);
    }
    return out;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content)
{
    try {
        FileReplacements replacement;
        replacement.Prepare(path, ProfileFileBytes(content), kProfileFileRules);
        replacement.Commit();
        return true;
    } catch (const HostError&) {
        return false;
    }
}

std::optional<std::string> ReadProfileString(const std::string& path, std::string_view section,
                                             std::string_view key)
{
    // What could be read is used, even from a file that is too large or failed part way.
    const ProfileFileText file = ReadProfileFile(path);
    return FindProfileValue(file.text, section, key);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value)
{
    const ProfileFileText file = ReadProfileFile(path);
    // Only a file read whole, or none at all, may be rewritten; anything else would lose its content.
    if (file.state != ProfileFileText::State::Read && file.state != ProfileFileText::State::Missing)
        return false;
    const std::optional<std::string> updated = SetProfileValue(file.text, section, key, value);
    // Nor may a rewrite make the file larger than the reader takes whole: every later write would
    // then be refused. The limit is on the file's bytes, which on Windows are UTF-16, up to twice the text's.
    if (!updated || ProfileFileBytes(*updated).size() > kProfileFileLimit)
        return false;
    if (file.state == ProfileFileText::State::Read && *updated == file.text)
        return true;
    return ReplaceFileAtomically(path, *updated);
}

ProfileFileText ReadProfileBytes(const std::function<long long(char* into, std::size_t size)>& read)
{
    ProfileFileText result;
    result.state = ProfileFileText::State::Read;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const std::size_t room = kProfileFileLimit - result.text.size();
        const std::size_t want = room == 0 ? 1 : std::min(room, chunk.size());
        const long long n = read(chunk.data(), want);
        if (n < 0) {
            result.state = ProfileFileText::State::Unreadable;
            break;
        }
        if (n == 0)
            break;
        if (room == 0) {
            result.state = ProfileFileText::State::TooLarge;
            break;
        }
        result.text.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return result;
}

} // namespace fendra
