#include "file_system_host.h"

namespace fendra::testing {

std::uint32_t FileSystemHost::GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                                       std::string_view defaultValue, char* buffer,
                                                       std::uint32_t size, std::string_view file)
{
    FakeSystem::GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file);
    return real_.GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file);
}

bool FileSystemHost::WritePrivateProfileStringA(std::string_view section, std::string_view key,
                                                std::string_view value, std::string_view file)
{
    FakeSystem::WritePrivateProfileStringA(section, key, value, file);
    return real_.WritePrivateProfileStringA(section, key, value, file);
}

} // namespace fendra::testing
