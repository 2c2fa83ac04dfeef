// Reading a profile file through the system's file calls: only a regular file (no folder, no device)
// counts, read up to one byte beyond the limit to tell a file that is too large from one that fits.
// The system's profile calls keep a file in UTF-16 once it starts with the byte-order mark; the
// program's profile text is UTF-8 both ways.

#include "platform/system/profile_file.h"

#include "platform/base/win32_api.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    result.state = ProfileFileText::State::Read;
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const std::size_t room = kProfileFileLimit - result.text.size();
        const std::size_t want = room == 0 ? 1 : std::min(room, chunk.size());
        DWORD n = 0;
        if (!::ReadFile(file, chunk.data(), static_cast<DWORD>(want), &n, nullptr)) {
            result.state = ProfileFileText::State::Unreadable;
            break;
        }
        if (n == 0)
            break;
        if (room == 0) {
            result.state = ProfileFileText::State::TooLarge;
            break;
        }
        result.text.append(chunk.data(), n);
    }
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
