#include "platform/system/profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <random>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/base/file_descriptor.h"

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

// The lines of a text without their terminators; a CR before the LF belongs to the terminator.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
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

// The directory part of a path ("." for a bare name) and the name part.
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates a new temporary file beside `path` for writing; the kernel gives it the mode 0666 less the
// process's umask, as any new file. Returns the open file (or none) and sets `name`.
FileDescriptor CreateTemporary(const std::string& directory, const std::string& base, std::string& name)
{
    static std::uint32_t counter = 0;
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = directory + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + "." +
               std::to_string(seed() % 1000000);
        FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (file.IsOpen() || errno != EEXIST)
            return file;
    }
    return FileDescriptor();
}

// A link to the settings file stays a link: the file it points at is the one replaced.
std::string ResolveLink(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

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
    const std::vector<std::string_view> lines = SplitLines(body);
    const std::string pair = std::string(key) + "=" + std::string(value);
    std::optional<std::size_t> replaceAt;   // the line the reader would take the value from
    std::optional<std::size_t> insertAfter; // the last non-blank line of the first such section
    bool inMatching = false; // inside any section of that name
    bool inFirst = false;    // inside the first of them
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line line = Classify(lines[i]);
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
        if (inFirst && !Trim(lines[i]).empty())
            insertAfter = i;
    }

    std::string out(mark);
    out.reserve(text.size() + pair.size() + section.size() + 8);
    const auto put = [&out](std::string_view line) {
        out.append(line);
        out.append("\r\n");
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        put(replaceAt == i ? std::string_view(pair) : lines[i]);
        if (!replaceAt && insertAfter == i)
            put(pair);
    }
    if (!replaceAt && !insertAfter) {
        put("[" + std::string(section) + "]");
        put(pair);
    }
    return out;
}

ProfileFileText ReadProfileFile(const std::string& path)
{
    ProfileFileText result;
    // Non-blocking, so that a pipe in place of the file cannot hang the program.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.IsOpen()) {
        result.state = errno == ENOENT || errno == ENOTDIR ? ProfileFileText::State::Missing
                                                           : ProfileFileText::State::Unreadable;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.state = ProfileFileText::State::Unreadable;
        return result;
    }
    result.state = ProfileFileText::State::Read;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const std::size_t room = kProfileFileLimit - result.text.size();
        // One byte beyond the limit tells a file that is too large from one that just fits.
        const std::size_t want = room == 0 ? 1 : std::min(room, chunk.size());
        const ssize_t n = ::read(fd.Get(), chunk.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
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

namespace {

// Links an unnamed file into its folder under a fresh name that starts with `prefix`.
bool NameUnnamedFile(int fd, const std::string& prefix, std::string& name)
{
    static unsigned counter = 0;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + "." + std::to_string(::getpid()) + "." + std::to_string(++counter);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

} // namespace

bool ReplaceFileAtomically(const std::string& requestedPath, std::string_view content)
{
    const std::string path = ResolveLink(requestedPath);
    if (path.empty() || path.back() == '/')
        return false;
    const std::string directory = DirectoryOf(path);
    const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string temporary;
    // The new contents go to an unnamed file in the same folder, so a program stopped while writing
    // leaves nothing behind; it gets a name only for the moment before the rename. The kernel gives it
    // the mode 0666 less the umask, as any new file. A file system without unnamed files gets a named
    // one from the start.
    FileDescriptor file(::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    const bool unnamed = file.IsOpen();
    if (!unnamed)
        file = CreateTemporary(directory, name, temporary);
    if (!file.IsOpen())
        return false;

    // The new file keeps the old one's permissions and, where allowed, its owner.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(file.Get(), old.st_mode & 07777);
        (void)::fchown(file.Get(), old.st_uid, old.st_gid);
    }
    bool ok = WriteAll(file.Get(), content) && ::fsync(file.Get()) == 0;
    ok = ok && (!unnamed || NameUnnamedFile(file.Get(), directory + "/." + name, temporary));
    ok = file.Close() && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    const FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        (void)::fsync(folder.Get());
    return true;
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
    const ProfileFileText file = ReadProfileFile(ResolveLink(path));
    // Only a file read whole, or none at all, may be rewritten; anything else would lose its content.
    if (file.state != ProfileFileText::State::Read && file.state != ProfileFileText::State::Missing)
        return false;
    const std::optional<std::string> updated = SetProfileValue(file.text, section, key, value);
    // Nor may a rewrite make the file larger than the reader takes whole: every later write would
    // then be refused. Lines are rewritten with CR LF, so a file of many LF lines can grow to twice
    // its size.
    if (!updated || updated->size() > kProfileFileLimit)
        return false;
    if (file.state == ProfileFileText::State::Read && *updated == file.text)
        return true;
    return ReplaceFileAtomically(path, *updated);
}

} // namespace fendra
