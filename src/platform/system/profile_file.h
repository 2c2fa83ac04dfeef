#pragma once
// Profile (INI) files, read and written as the system's profile-string calls do, plus what a file
// edited by hand may hold.
//
// Reading: section and key names match without regard to ASCII letter case; blanks (spaces and tabs)
// around names and values are trimmed; a line whose first non-blank character is ";" is a comment;
// a line without "=" that is not a section header is ignored; of duplicate keys the first wins (also
// across repeated sections of one name); one pair of matching surrounding quotes ("..." or '...') is
// stripped from a value. Lines end in CR LF or LF. A UTF-8 byte-order mark at the start of the text
// is passed over.
//
// Writing changes only what it writes: every other byte stays as it was (the other lines, their order,
// their line ends, a missing last line end, a byte-order mark). A missing key is added at the end of
// its section, a missing section at the end of the file, a missing file is created; a new line takes
// the line end the file already uses, CR LF in a new file. A rewrite that would make the file larger
// than kProfileFileLimit is refused. The file is replaced atomically (FileReplacements): the new text
// is written whole beside it, flushed to the disk and renamed over the old one, so a failed write
// leaves the old file exactly as it was and no file of its own behind. A link at the file's place is
// followed when it leads to a regular file of the user's own, and replaced by a regular file
// otherwise.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/file_replacement.h"

namespace fendra {

// How a profile file is replaced: a link to a file of the user's own is followed, and the new file
// keeps the old one's permissions, or gets 0666 less the umask as any new file.
inline constexpr ReplacementRules kProfileFileRules{
    .followUsersLink = true, .keepPermissions = true, .newFileMode = 0666};

// Files beyond this size are read only up to it, and never rewritten (that would lose their tail);
// no rewrite makes a file larger than this.
inline constexpr std::size_t kProfileFileLimit = 16 * 1024 * 1024;

// The value of `key` in `section` of the profile text, or nothing when either is missing.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);

// The profile text with `key` in `section` set to `value`; nothing when the names or the value cannot
// be stored as one line (a line break anywhere, "=" in the key or "[" or ";" at its start, "]" in the
// section, an empty name).
std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                                           std::string_view value);

// What reading a file gave: its text (the first kProfileFileLimit bytes), or why there is none.
struct ProfileFileText {
    enum class State { Read, Missing, Unreadable, TooLarge } state = State::Missing;
    std::string text;
};
// The text is UTF-8 whatever the file holds: on Windows a file in UTF-16 (with its byte-order mark, as
// the system's profile calls keep it) is read as the same text in UTF-8.
ProfileFileText ReadProfileFile(const std::string& path);

// Reads an opened file's bytes through `read` (it fills at most `size` bytes at `into` and returns how
// many, 0 at the end, or -1 when the file cannot be read), up to one byte beyond kProfileFileLimit, to
// tell a file that is too large from one that just fits. The state is Read, Unreadable or TooLarge.
ProfileFileText ReadProfileBytes(const std::function<long long(char* into, std::size_t size)>& read);

// The bytes a profile file holding `text` (UTF-8) is written with: the text itself on Linux; on Windows
// UTF-16 with its byte-order mark, so that the system's profile calls read back any character of it.
std::string ProfileFileBytes(std::string_view text);

// Replaces the file's whole content atomically; false when the file was left as it was.
bool ReplaceFileAtomically(const std::string& path, std::string_view content);

// Reads one value from the profile file at `path`; nothing when the file, section or key is missing
// or the file cannot be read.
std::optional<std::string> ReadProfileString(const std::string& path, std::string_view section,
                                             std::string_view key);

// Sets one value in the profile file at `path`, creating the file and the section where missing.
// False, with the file left exactly as it was, when the write fails.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace fendra
