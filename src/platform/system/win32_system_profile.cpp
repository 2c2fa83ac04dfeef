// The settings file through the system's own profile calls.

#include "platform/base/win32_api.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/system/win32_system.h"
#include "platform/base/win32_text.h"

namespace fendra {

namespace {

// The calls take C strings: whatever follows a NUL is not part of the text.
std::wstring CWide(std::string_view text) { return Wide(text.substr(0, text.find('\0'))); }

// The profile calls write a file they create in the ANSI code page, which cannot hold every path a
// user may choose. A file that starts with the UTF-16 byte-order mark is written in UTF-16, so a new
// settings file is begun as an empty one of those.
void BeginUnicodeProfile(const std::wstring& file)
{
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    const unsigned char mark[2] = {0xFF, 0xFE};
    DWORD written = 0;
    ::WriteFile(handle, mark, sizeof(mark), &written, nullptr);
    ::CloseHandle(handle);
}

} // namespace

std::uint32_t Win32System::GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                                    std::string_view defaultValue, char* buffer,
                                                    std::uint32_t size, std::string_view file)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // The value comes back in UTF-16; the caller's buffer holds its UTF-8 bytes, whole characters only.
    std::vector<wchar_t> value(std::size_t{size} + 1);
    const DWORD length = ::GetPrivateProfileStringW(CWide(section).c_str(), CWide(key).c_str(),
                                                    CWide(defaultValue).c_str(), value.data(),
                                                    static_cast<DWORD>(value.size()), CWide(file).c_str());
    const std::string utf8 = Utf8(std::wstring_view(value.data(), length));
    const std::string_view text = Utf8FirstBytes(utf8, size - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<std::uint32_t>(text.size());
}

bool Win32System::WritePrivateProfileStringA(std::string_view section, std::string_view key, std::string_view value,
                                             std::string_view file)
{
    const std::wstring path = CWide(file);
    BeginUnicodeProfile(path);
    return ::WritePrivateProfileStringW(CWide(section).c_str(), CWide(key).c_str(), CWide(value).c_str(),
                                        path.c_str()) != 0;
}

} // namespace fendra
