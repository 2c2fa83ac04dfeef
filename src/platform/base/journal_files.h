#pragma once
// The few file calls the replacement journal makes, each on the system's own terms: POSIX calls on
// Linux, the Win32 file calls on Windows. The journal itself (replacement_journal.cpp) is the same on
// both. Paths are UTF-8; a folder and a plain name are joined with "/", which both systems take.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fendra {

// The folder's lock, held from construction to destruction: whoever holds it is the only one naming,
// moving or removing the folder's new files and journals. On Linux a lock on the folder itself; on
// Windows a lock file in the folder opened without sharing, which the system closes, and so removes,
// with the process however it ends. Without a lock (the folder cannot be opened) `Held` is false.
class JournalFolderLock {
public:
    explicit JournalFolderLock(const std::string& folder);
    ~JournalFolderLock();
    JournalFolderLock(JournalFolderLock&& other) noexcept;
    JournalFolderLock(const JournalFolderLock&) = delete;
    JournalFolderLock& operator=(const JournalFolderLock&) = delete;
    JournalFolderLock& operator=(JournalFolderLock&&) = delete;

    bool Held() const { return handle_ != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone; // the folder's descriptor, or the lock file's handle
};

// The bytes of the regular file at `path` (a link is not followed), or nothing when it is no such
// file, is larger than `largest` or cannot be read whole.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t largest);

// The plain names of the entries in `folder` (none when it cannot be listed).
std::vector<std::string> FolderEntries(const std::string& folder);

// Whether anything (a file, a folder, a link) stands at `path`; and whether it is a regular file.
bool PathTaken(const std::string& path);
bool IsRegularFile(const std::string& path);

// Renames `from` over `to`, replacing a file there; on Windows the move is written through to the disk
// before it returns.
bool RenameOver(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);

// Makes the renames and removals in `folder` so far reach the disk (Windows writes each move through).
void SyncFolder(const std::string& folder);

enum class NewFileResult { Written, Taken, Failed };
// Creates `path`, which must not exist yet (Taken when it does), writes `text` whole and flushes it to
// the disk; a file that could not be written whole is removed again. Failed keeps the system's reason
// (errno, or the last error on Windows) for the caller's message.
NewFileResult WriteNewFileFlushed(const std::string& path, const std::string& text);

} // namespace fendra
