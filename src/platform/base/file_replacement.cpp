#include "platform/base/file_replacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/error.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/replacement_journal.h"

namespace fendra {

struct FileReplacements::Pending {
    std::string target;    // the file replaced
    std::string folder;    // its folder, where the new file lives
    std::string temporary; // the new file's name beside the target; empty while it has none
    std::string chosen;    // the name the journal gives an unnamed file before it takes it
    FileDescriptor fd;
};

namespace {

[[noreturn]] void ReplaceFailed(const std::string& path, const std::string& what, int error)
{
    Fail("Replace", path + ": " + what + " (" + std::strerror(error) + ")");
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the file the new content goes to: unnamed in the folder where the file system allows it,
// else under a fresh name. The kernel gives it `mode` less the umask, as any new file.
FileDescriptor OpenNewFile(const std::string& folder, const std::string& name, mode_t mode, std::string& temporary)
{
    FileDescriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd.IsOpen() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = FreshNewFileName(folder, name);
        fd = FileDescriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.IsOpen() || errno != EEXIST)
            break;
    }
    if (!fd.IsOpen())
        temporary.clear();
    return fd;
}

// Gives an unnamed file a fresh name beside its target.
bool NameNewFile(int fd, const std::string& folder, const std::string& name, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = FreshNewFileName(folder, name);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return false;
}

void SyncFolders(const std::vector<FileDescriptor>& folders)
{
    for (const FileDescriptor& folder : folders)
        if (folder.IsOpen())
            (void)::fsync(folder.Get());
}

bool WriteAll(const FileReplacements::Writer& write, int fd, std::string_view content, int& error)
{
    while (!content.empty()) {
        const std::ptrdiff_t n = write ? write(fd, content.data(), content.size())
                                       : ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

FileReplacements::FileReplacements(Writer write) : write_(std::move(write)) {}

FileReplacements::~FileReplacements() { Discard(); }

std::string FileReplacements::FileReplacedFor(const std::string& target, ReplacementRules rules)
{
    struct stat link {};
    if (!rules.followUsersLink || ::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return target;
    char resolved[PATH_MAX];
    struct stat file {};
    if (!::realpath(target.c_str(), resolved) || ::lstat(resolved, &file) != 0 || !S_ISREG(file.st_mode) ||
        file.st_uid != ::geteuid())
        return target;
    return resolved;
}

void FileReplacements::Prepare(const std::string& requested, std::string_view content, ReplacementRules rules)
{
    Pending pending;
    pending.target = FileReplacedFor(requested, rules);
    pending.folder = FolderOf(pending.target);
    const std::string name = NameOf(pending.target);
    if (name.empty())
        ReplaceFailed(requested, "names no file", EISDIR);
    // A rename cannot put a file in a folder's place; finding out now keeps every target untouched.
    struct stat old {};
    const bool exists = ::lstat(pending.target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        ReplaceFailed(requested, "is a folder", EISDIR);
    const bool keep = rules.keepPermissions && exists && S_ISREG(old.st_mode);
    const mode_t mode = keep ? (old.st_mode & 07777) : static_cast<mode_t>(rules.newFileMode);
    pending.fd = OpenNewFile(pending.folder, name, mode, pending.temporary);
    if (!pending.fd.IsOpen())
        ReplaceFailed(requested, "cannot be created", errno);
    // From here the new file is ours: whatever fails removes it again, as the pending entry goes.
    pending_.push_back(std::move(pending));
    Pending& file = pending_.back();
    if (keep) {
        // Our own new file takes the old one's mode exactly (the umask took bits away) and, where
        // allowed, its owner; the old file itself is never changed.
        (void)::fchown(file.fd.Get(), old.st_uid, old.st_gid);
        (void)::fchmod(file.fd.Get(), old.st_mode & 07777);
    }
    int error = 0;
    const bool written = WriteAll(write_, file.fd.Get(), content, error);
    if (written && ::fsync(file.fd.Get()) != 0)
        error = errno;
    if (!written || error != 0) {
        // Only this file goes; those prepared before it stay prepared.
        file.fd.Close();
        if (!file.temporary.empty())
            ::unlink(file.temporary.c_str());
        pending_.pop_back();
        ReplaceFailed(requested, written ? "cannot be flushed to the disk" : "cannot be written", error);
    }
}

void FileReplacements::Commit()
{
    // Two programs committing at once take turns by a lock on the folder, so that one whole set
    // lands after the other and never a mix of both. The lock is taken before any new file is named,
    // so that whoever holds it knows every journal and named new file it finds to be of a program
    // that stopped.
    std::set<std::string> folders;
    for (const Pending& file : pending_)
        folders.insert(file.folder);
    std::vector<FileDescriptor> locks;
    for (const std::string& folder : folders) {
        locks.emplace_back(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (locks.back().IsOpen())
            while (::flock(locks.back().Get(), LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    // A set in one folder is journaled; one that spans folders (a settings file followed through its
    // link) is renamed as before, since no one journal could speak for both folders.
    const bool journaled = folders.size() == 1;
    if (journaled)
        (void)FinishInterruptedSetLocked(*folders.begin());
    std::string journal;
    if (journaled)
        journal = WriteJournal(*folders.begin());
    // Every new file gets its name first, so that nothing that can fail for want of room or rights
    // is left once the first target is replaced.
    for (Pending& file : pending_)
        if (!NameAndClose(file)) {
            const int error = errno;
            const std::string target = file.target;
            if (!journal.empty())
                ::unlink(journal.c_str());
            Discard();
            ReplaceFailed(target, "cannot be given its new name", error);
        }
    std::string placed;
    if (!journal.empty()) {
        // From this rename on the set is promised: whoever finds the journal completes the renames.
        placed = *folders.begin() + "/" + kReplacementJournalName;
        if (::rename(journal.c_str(), placed.c_str()) != 0) {
            const int error = errno;
            ::unlink(journal.c_str());
            const std::string target = pending_.front().target;
            Discard();
            ReplaceFailed(target, "cannot be given its new name", error);
        }
        SyncFolders(locks);
    }
    // The old files are held while the renames run, so that no rename has to free an old file's
    // blocks: the three renames then follow each other within moments, and the old files go when the
    // holds are let go.
    std::vector<FileDescriptor> oldFiles;
    for (const Pending& file : pending_)
        oldFiles.emplace_back(::open(file.target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    for (Pending& file : pending_) {
        if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            const int error = errno;
            const std::string target = file.target;
            // A rename refused by the file system will be refused again: the set is given up here.
            Discard();
            if (!placed.empty())
                ::unlink(placed.c_str());
            ReplaceFailed(target, "cannot take the old file's place", error);
        }
        file.temporary.clear();
    }
    pending_.clear();
    // The renames reach the disk with their folders before the journal goes.
    SyncFolders(locks);
    if (!placed.empty()) {
        ::unlink(placed.c_str());
        SyncFolders(locks);
    }
}

bool FileReplacements::NameAndClose(Pending& file)
{
    if (file.temporary.empty()) {
        // A file the journal gave a name takes that one or none: under any other the journal would
        // not know it.
        if (file.chosen.empty()) {
            if (!NameNewFile(file.fd.Get(), file.folder, NameOf(file.target), file.temporary))
                return false;
        } else {
            const std::string self = "/proc/self/fd/" + std::to_string(file.fd.Get());
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.chosen.c_str(), AT_SYMLINK_FOLLOW) != 0)
                return false;
            file.temporary = file.chosen;
        }
    }
    return file.fd.Close();
}

std::string FileReplacements::WriteJournal(const std::string& folder)
{
    // The names the unnamed files are to take are chosen now, while the lock keeps every other
    // namer out, so that the journal lists them before any of them exists.
    std::vector<JournalEntry> entries;
    for (Pending& file : pending_) {
        if (file.temporary.empty()) {
            struct stat taken {};
            do
                file.chosen = FreshNewFileName(file.folder, NameOf(file.target));
            while (::lstat(file.chosen.c_str(), &taken) == 0);
        }
        entries.push_back({NameOf(file.temporary.empty() ? file.chosen : file.temporary), NameOf(file.target)});
    }
    const std::string journal = WriteJournalUnderFreshName(folder, entries);
    if (journal.empty()) {
        const int error = errno;
        const std::string target = pending_.empty() ? folder : pending_.front().target;
        Discard();
        ReplaceFailed(target, "cannot be given its new name", error);
    }
    return journal;
}

void FileReplacements::Discard()
{
    for (Pending& file : pending_) {
        file.fd.Close();
        if (!file.temporary.empty())
            ::unlink(file.temporary.c_str());
    }
    pending_.clear();
}

} // namespace fendra
