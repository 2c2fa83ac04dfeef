// Reading a profile file through the system's file calls: only a regular file (no folder, no device)
// counts, read up to one byte beyond the limit to tell a file that is too large from one that fits.
// The system's profile calls keep a file in UTF-16 once it starts with the byte-order mark; the
// program's profile text is UTF-8 both ways.

#include "platform/system/profile_file.h"

#include "platform/base/win32_api.h"

#include <cstring>

#include "platform/base/win32_text.h"

namespace fendra {

ProfileFileText ReadProfileFile(const std::string& path)
{
    ProfileFileText result;
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        result.state = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ProfileFileText::State::Missing
                                                                                      : ProfileFileText::State::Unreadable;
        return result;
    }
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        result.state = ProfileFileText::State::Unreadable;
        return result;
    }
    result = ReadProfileBytes([file](char* into, std::size_t size) -> long long {
        DWORD n = 0;
        return ::ReadFile(file, into, static_cast<DWORD>(size), &n, nullptr) ? static_cast<long long>(n) : -1;
    });
    ::CloseHandle(file);
    if (result.state == ProfileFileText::State::Read && result.text.starts_with("\xFF\xFE")) {
        std::wstring wide((result.text.size() - 2) / 2, L'\0');
        std::memcpy(wide.data(), result.text.data() + 2, wide.size() * sizeof(wchar_t));
        result.text = Utf8(wide);
    }
    return result;
}

std::string ProfileFileBytes(std::string_view text)
{
    const std::wstring wide = Wide(text);
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    return bytes;
}

} // namespace fendra
