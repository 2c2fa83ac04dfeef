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
bool LinuxSystem::QueryPerformanceFrequency(std::int64_t&) { Fail("QueryPerformanceFrequency", "not available yet"); }
bool LinuxSystem::QueryPerformanceCounter(std::int64_t&) { Fail("QueryPerformanceCounter", "not available yet"); }
std::uint32_t LinuxSystem::GetTickCount() { Fail("GetTickCount", "not available yet"); }

} // namespace fendra
