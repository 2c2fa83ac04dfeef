// Files replaced as one set on Windows: each new content is written whole beside its target under a
// name of its own and flushed; the commit then moves every new file over its target, in the order
// prepared, each move written through to the disk. Windows has no journal of the renames yet: a crash
// between two moves leaves the files moved so far new and the others old, and the new files not yet
// moved behind. Links are not followed and permissions are the folder's, as for any new file there.

#include "platform/base/file_replacement.h"

#include "platform/base/win32_api.h"

#include <random>

#include "platform/base/error.h"
#include "platform/base/win32_text.h"

namespace fendra {

struct FileReplacements::Pending {
    std::string target;     // the file replaced
    std::wstring temporary; // the new file beside it
};

namespace {

[[noreturn]] void ReplaceFailed(const std::string& path, const std::string& what)
{
    Fail("Replace", path + ": " + what + " (error " + std::to_string(::GetLastError()) + ")");
}

// A fresh name beside the target: a dot, its name, a dot and six random letters or digits.
std::wstring FreshName(const std::string& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::size_t slash = target.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = folder + "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    for (int i = 0; i < 6; ++i)
        name += kLetters[pick(random)];
    return Wide(name);
}

// Writes `content` whole to a new file, flushed to the disk; false (the file removed) when it cannot.
bool WriteNewFile(const std::wstring& path, std::string_view content)
{
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
                    written == content.size() && ::FlushFileBuffers(file);
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (!ok) {
        ::DeleteFileW(path.c_str());
        ::SetLastError(error);
    }
    return ok;
}

} // namespace

FileReplacements::FileReplacements(Writer write) : write_(std::move(write)) {}

FileReplacements::~FileReplacements() { Discard(); }

std::string FileReplacements::FileReplacedFor(const std::string& target, ReplacementRules) { return target; }

void FileReplacements::Prepare(const std::string& target, std::string_view content, ReplacementRules)
{
    Pending file{target, FreshName(target)};
    for (int attempt = 0; attempt < 100 && ::GetFileAttributesW(file.temporary.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++attempt)
        file.temporary = FreshName(target);
    if (!WriteNewFile(file.temporary, content))
        ReplaceFailed(target, "cannot be written");
    pending_.push_back(std::move(file));
}

void FileReplacements::Commit()
{
    std::vector<Pending> files = std::move(pending_);
    pending_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (::MoveFileExW(files[i].temporary.c_str(), Wide(files[i].target).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            continue;
        const DWORD error = ::GetLastError();
        for (std::size_t rest = i; rest < files.size(); ++rest)
            ::DeleteFileW(files[rest].temporary.c_str());
        ::SetLastError(error);
        ReplaceFailed(files[i].target, "cannot replace the old file");
    }
}

void FileReplacements::Discard()
{
    for (const Pending& file : pending_)
        ::DeleteFileW(file.temporary.c_str());
    pending_.clear();
}

} // namespace fendra
