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
// Writing: every line is kept as it was except the one whose value changes; lines are written with
// CR LF. A missing key is added at the end of its section, a missing section at the end of the file,
// a missing file is created; a byte-order mark at the start is kept. A rewrite that would make the
// file larger than kProfileFileLimit is refused. The file is replaced atomically: the new text goes to a temporary file
// beside it, which is flushed to the disk and renamed over the old one, so a failed write leaves the
// old file exactly as it was and no temporary file behind.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fendra {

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
ProfileFileText ReadProfileFile(const std::string& path);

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
