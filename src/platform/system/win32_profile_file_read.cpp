// Reading a profile file through the system's file calls: only a regular file (no folder, no device)
// counts, read up to one byte beyond the limit to tell a file that is too large from one that fits.

#include "platform/system/profile_file.h"

#include "platform/base/win32_api.h"

#include <algorithm>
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
    return result;
}

} // namespace fendra
