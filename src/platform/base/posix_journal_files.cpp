// The replacement journal's file calls on Linux: POSIX calls, the folder locked by flock.

#include "platform/base/journal_files.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/base/file_descriptor.h"

namespace fendra {

JournalFolderLock::JournalFolderLock(const std::string& folder)
    : handle_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (handle_ == kNone)
        return;
    // Blocks until another holder lets go; a signal during the wait only starts it again.
    while (::flock(static_cast<int>(handle_), LOCK_EX) != 0 && errno == EINTR) {
    }
}

// The source is left with kNone, so only the new object closes the descriptor and the lock is not
// dropped early.
JournalFolderLock::JournalFolderLock(JournalFolderLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

JournalFolderLock::~JournalFolderLock()
{
    // Closing the descriptor is what releases the lock; there is no separate unlock.
    if (handle_ != kNone)
        ::close(static_cast<int>(handle_));
}

std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t largest)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat file {};
    // The type and size come from the open descriptor, not the path, so they describe the very
    // file read below; the size is checked before any memory is taken for it.
    if (!fd.IsOpen() || ::fstat(fd.Get(), &file) != 0 || !S_ISREG(file.st_mode) ||
        static_cast<std::size_t>(file.st_size) > largest)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(file.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.Get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero here means the file has shrunk since fstat; returning nothing keeps a text padded
        // with zero bytes from the caller.
        if (n <= 0)
            return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return text;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    // The names come as readdir gives them, in no set order and with "." and ".." among them.
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

bool PathTaken(const std::string& path)
{
    struct stat file {};
    // lstat looks at a link itself, so one that leads nowhere still counts as taken.
    return ::lstat(path.c_str(), &file) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat file {};
    return ::lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
}

// The new name may not survive a power cut until SyncFolder has run on the folder.
bool RenameOver(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

void SyncFolder(const std::string& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Syncing a folder's descriptor flushes its entries, not the contents of its files; a failure
    // is not reported.
    if (fd.IsOpen())
        (void)::fsync(fd.Get());
}

NewFileResult WriteNewFileFlushed(const std::string& path, const std::string& text)
{
    // O_EXCL makes the check and the creation one step, so of two callers picking the same name
    // one gets Taken and neither overwrites the other.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.IsOpen())
        return errno == EEXIST ? NewFileResult::Taken : NewFileResult::Failed;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // Written needs all three in this order: every byte accepted, the flush done, then a close
    // without error.
    if (done == text.size() && ::fsync(fd.Get()) == 0 && fd.Close())
        return NewFileResult::Written;
    // The reason is saved first because unlink may set errno itself, and the caller reads it after
    // Failed.
    const int error = done == text.size() ? errno : ENOSPC;
    ::unlink(path.c_str());
    errno = error;
    return NewFileResult::Failed;
}

} // namespace fendra
