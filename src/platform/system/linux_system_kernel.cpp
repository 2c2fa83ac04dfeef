#include "platform/system/linux_system.h"

#include <cstdlib>
#include <cstring>
#include <sys/utsname.h>

#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "platform/system/profile_file.h"

namespace fendra {

namespace {

// The calls take C strings: whatever follows a NUL is not part of the text.
std::string_view CText(std::string_view text) { return text.substr(0, text.find('\0')); }

} // namespace

// The desktop's own locker owns passwords here, so the system reports the NT family, whose savers
// leave passwords to the system. The version numbers are the kernel's.
std::int32_t LinuxSystem::GetVersionExA(OSVERSIONINFO& info)
{
    if (info.dwOSVersionInfoSize != sizeof(OSVERSIONINFO))
        return 0;
    info = OSVERSIONINFO{};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
    info.dwPlatformId = VER_PLATFORM_WIN32_NT;
    struct utsname name {};
    if (::uname(&name) == 0) {
        char* end = name.release;
        info.dwMajorVersion = static_cast<std::uint32_t>(std::strtoul(end, &end, 10));
        if (*end == '.')
            info.dwMinorVersion = static_cast<std::uint32_t>(std::strtoul(end + 1, &end, 10));
        if (*end == '.')
            info.dwBuildNumber = static_cast<std::uint32_t>(std::strtoul(end + 1, &end, 10));
    }
    return 1;
}

std::uint32_t LinuxSystem::GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                                    std::string_view defaultValue, char* buffer,
                                                    std::uint32_t size, std::string_view file)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::optional<std::string> value =
        ReadProfileString(std::string(CText(file)), CText(section), CText(key));
    const std::string_view text = Utf8FirstBytes(value ? std::string_view(*value) : CText(defaultValue), size - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<std::uint32_t>(text.size());
}

bool LinuxSystem::WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                             std::string_view value, std::string_view file)
{
    return WriteProfileString(std::string(CText(file)), CText(section), CText(key), CText(value));
}

} // namespace fendra
