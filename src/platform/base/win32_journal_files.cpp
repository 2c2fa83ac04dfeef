// The replacement journal's file calls on Windows: the system's wide file calls, each move written
// through to the disk, the folder locked by a lock file that no one else may open while it is held.

#include "platform/base/journal_files.h"

#include "platform/base/win32_api.h"

#include <utility>

#include "platform/base/win32_text.h"

namespace fendra {

namespace {

// The lock file, "Fendra.apply.lock": opened without sharing, so a second opener is refused until the
// holder closes it, and removed when it is closed, so a program that stopped leaves none behind.
constexpr const char* kLockName = "Fendra.apply.lock";
// How long a refused opener or move waits before it asks again, and how often it asks: a reader's
// read takes moments, so a move refused for a second is refused for good; a holder of the lock may
// spend that second on each of its moves, so the lock is waited for ten.
constexpr DWORD kRetryMilliseconds = 10;
constexpr int kMostRefusedMoves = 100;
constexpr int kLockMostRefusals = 1000;

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool LockFileListed(const std::wstring& path)
{
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return true;
}

} // namespace

JournalFolderLock::JournalFolderLock(const std::string& folder)
{
    const std::wstring path = Wide(folder + "/" + kLockName);
    for (int refused = 0; refused < kLockMostRefusals; ++refused) {
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        // Another holder has the file open, or has just closed it and its file is on its way out
        // (which refuses openers as a folder without rights would, but is still listed): wait for our
        // turn. A folder that refuses us a file that is not there will refuse it for good.
        const DWORD error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION && !(error == ERROR_ACCESS_DENIED && LockFileListed(path)))
            return;
        ::Sleep(kRetryMilliseconds);
    }
}

JournalFolderLock::JournalFolderLock(JournalFolderLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

JournalFolderLock::~JournalFolderLock()
{
    if (handle_ != kNone)
        ::CloseHandle(AsHandle(handle_));
}

std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t largest)
{
    // A link (a reparse point) is opened as itself, and so refused as no regular file.
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> text;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        info.nFileSizeHigh == 0 && info.nFileSizeLow <= largest) {
        std::string bytes(info.nFileSizeLow, '\0');
        DWORD got = 0;
        if (::ReadFile(file, bytes.data(), info.nFileSizeLow, &got, nullptr) && got == info.nFileSizeLow)
            text = std::move(bytes);
    }
    ::CloseHandle(file);
    return text;
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Wide(folder + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(Utf8(found.cFileName));
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

bool PathTaken(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsRegularFile(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool RenameOver(const std::string& from, const std::string& to)
{
    const std::wstring source = Wide(from), target = Wide(to);
    // A program reading the old file (the saver its picture) holds it without leave to remove it, and
    // the system refuses the move while it does; such a read lasts moments, so the move is asked again.
    for (int refused = 0;; ++refused) {
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || refused == kMostRefusedMoves)
            return false;
        ::Sleep(kRetryMilliseconds);
    }
}

void RemoveFile(const std::string& path) { ::DeleteFileW(Wide(path).c_str()); }

// Every move was written through as it was made; a removal needs no more than the system gives it.
void SyncFolder(const std::string&) {}

NewFileResult WriteNewFileFlushed(const std::string& path, const std::string& text)
{
    const std::wstring wide = Wide(path);
    const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS ? NewFileResult::Taken
                                                                                                 : NewFileResult::Failed;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size() && ::FlushFileBuffers(file);
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (ok)
        return NewFileResult::Written;
    ::DeleteFileW(wide.c_str());
    ::SetLastError(error);
    return NewFileResult::Failed;
}

} // namespace fendra
