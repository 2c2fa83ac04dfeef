#include "platform/system/linux_system.h"

#include "platform/error.h"

namespace fendra {

std::int32_t LinuxSystem::GetVersionExA(OSVERSIONINFO&) { Fail("GetVersionExA", "not available yet"); }
std::uint32_t LinuxSystem::GetPrivateProfileStringA(std::string_view, std::string_view, std::string_view, char*,
                                                    std::uint32_t, std::string_view)
{
    Fail("GetPrivateProfileStringA", "not available yet");
}
bool LinuxSystem::WritePrivateProfileStringA(std::string_view, std::string_view, std::string_view, std::string_view)
{
    Fail("WritePrivateProfileStringA", "not available yet");
}
} // namespace fendra
