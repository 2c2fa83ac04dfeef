// Files replaced as one set on Windows: each new content is written whole beside its target under a
// fresh name and flushed; the commit then moves every new file over its target, in the order
// prepared, each move written through to the disk. Windows has no unnamed files, so a new file is
// marked for removal from the moment it is made until the commit keeps it: a program stopped before
// the commit leaves nothing behind, as on Linux. As there, a set in one folder is journaled
// (platform/base/replacement_journal.h) under the folder's lock before the first move, so that a crash
// between two moves is completed at the next start and never leaves a mixed set. Links are not
// followed and permissions are the folder's, as for any new file there.

#include "platform/base/file_replacement.h"

#include "platform/base/win32_api.h"

#include <set>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/journal_files.h"
#include "platform/base/replacement_journal.h"
#include "platform/base/win32_text.h"

namespace fendra {

namespace {

// A new file's handle, held from its writing to its commit, while the file is marked for removal: the
// system removes it when the handle is closed, whoever closes it (the process's end included), until
// Keep lifts the mark.
class NewFile {
public:
    NewFile() = default;
    explicit NewFile(HANDLE handle) : handle_(handle) {}
    NewFile(NewFile&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    NewFile& operator=(NewFile&& other) noexcept
    {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() { Close(); }

    HANDLE Get() const { return handle_; }
    bool Mark(bool remove)
    {
        FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(remove ? TRUE : FALSE)};
        return ::SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition) != 0;
    }
    // Lifts the mark and closes the file, which stays; false when it cannot (the file is then gone).
    bool Keep()
    {
        const bool kept = Mark(false);
        const DWORD error = ::GetLastError();
        Close();
        ::SetLastError(error);
        return kept;
    }
    void Close()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace

struct FileReplacements::Pending {
    std::string target;    // the file replaced
    std::string temporary; // the new file beside it
    NewFile file;          // open and marked for removal until the commit keeps it
};

namespace {

[[noreturn]] void ReplaceFailed(const std::string& path, const std::string& what)
{
    Fail("Replace", path + ": " + what + " (error " + std::to_string(::GetLastError()) + ")");
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes a file, keeping the system's reason for the failure that has it removed.
void RemoveKeepingTheReason(const std::string& path)
{
    const DWORD error = ::GetLastError();
    RemoveFile(path);
    ::SetLastError(error);
}

// Puts the journal written at `journal` in place in `folder`; returns its path, or nothing (the
// journal removed, the system's reason kept) when it cannot.
std::string PlaceJournal(const std::string& journal, const std::string& folder)
{
    const std::string placed = folder + "/" + kReplacementJournalName;
    if (RenameOver(journal, placed))
        return placed;
    RemoveKeepingTheReason(journal);
    return {};
}

} // namespace

FileReplacements::FileReplacements(Writer write) : write_(std::move(write)) {}

FileReplacements::~FileReplacements() { Discard(); }

std::string FileReplacements::FileReplacedFor(const std::string& target, ReplacementRules) { return target; }

void FileReplacements::Prepare(const std::string& target, std::string_view content, ReplacementRules)
{
    // A move cannot put a file in a folder's place; finding out now keeps every target untouched.
    const DWORD attributes = ::GetFileAttributesW(Wide(target).c_str());
    if (NameOf(target).empty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
        ::SetLastError(ERROR_DIRECTORY);
        ReplaceFailed(target, "is a folder");
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        Pending file{target, FreshNewFileName(FolderOf(target), NameOf(target)), NewFile()};
        const HANDLE handle = ::CreateFileW(Wide(file.temporary).c_str(), GENERIC_WRITE | DELETE,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS)
                continue;
            ReplaceFailed(target, "cannot be created");
        }
        file.file = NewFile(handle);
        DWORD written = 0;
        if (!file.file.Mark(true) ||
            !::WriteFile(handle, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
            written != content.size() || !::FlushFileBuffers(handle)) {
            // Only this file goes; those prepared before it stay prepared.
            file.file.Close();
            RemoveKeepingTheReason(file.temporary);
            ReplaceFailed(target, "cannot be written");
        }
        pending_.push_back(std::move(file));
        return;
    }
    ReplaceFailed(target, "cannot be created");
}

void FileReplacements::Commit()
{
    std::vector<Pending> files = std::move(pending_);
    pending_.clear();
    // Two programs committing at once take turns by the folders' locks, so that one whole set lands
    // after the other and never a mix of both; whoever holds a lock knows every journal it finds to be
    // of a program that stopped.
    std::set<std::string> folders;
    for (const Pending& file : files)
        folders.insert(FolderOf(file.target));
    std::vector<JournalFolderLock> locks;
    for (const std::string& folder : folders)
        locks.emplace_back(folder);
    // A set in one folder is journaled; one that spans folders is moved as it stands, since no one
    // journal could speak for both folders.
    const bool journaled = folders.size() == 1 && !files.empty();
    std::string journal;
    if (journaled) {
        (void)FinishInterruptedSetLocked(*folders.begin());
        // The journal is written before any new file is kept, so that whoever finds it under its
        // fresh name (the program stopped before the moves) removes the files kept so far.
        std::vector<JournalEntry> entries;
        for (const Pending& file : files)
            entries.push_back({NameOf(file.temporary), NameOf(file.target)});
        journal = WriteJournalUnderFreshName(*folders.begin(), entries);
        if (journal.empty())
            ReplaceFailed(files.front().target, "cannot be given its new name");
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!files[i].file.Keep()) {
            for (std::size_t kept = 0; kept < i; ++kept)
                RemoveKeepingTheReason(files[kept].temporary);
            if (!journal.empty())
                RemoveKeepingTheReason(journal);
            ReplaceFailed(files[i].target, "cannot be given its new name");
        }
    std::string placed;
    if (journaled) {
        placed = PlaceJournal(journal, *folders.begin());
        if (placed.empty()) {
            for (const Pending& file : files)
                RemoveKeepingTheReason(file.temporary);
            ReplaceFailed(files.front().target, "cannot be given its new name");
        }
    }
    // From here the set is promised: whoever finds the journal completes the moves.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (RenameOver(files[i].temporary, files[i].target))
            continue;
        // Before the first move the set is given up whole. After it the journal stays with the files
        // still to move, so that the next start or commit completes the set rather than leave it mixed.
        if (i == 0 || placed.empty()) {
            for (std::size_t rest = i; rest < files.size(); ++rest)
                RemoveKeepingTheReason(files[rest].temporary);
            if (!placed.empty())
                RemoveKeepingTheReason(placed);
        }
        ReplaceFailed(files[i].target, "cannot replace the old file");
    }
    if (!placed.empty())
        RemoveFile(placed);
}

void FileReplacements::Discard()
{
    // Each new file goes as its handle is closed.
    pending_.clear();
}

} // namespace fendra
