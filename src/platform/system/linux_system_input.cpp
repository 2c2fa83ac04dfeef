#include "platform/system/linux_system.h"

#include "platform/error.h"

namespace fendra {

std::int32_t LinuxSystem::ShowCursor(bool) { Fail("ShowCursor", "not available yet"); }
bool LinuxSystem::SystemParametersInfoA(std::uint32_t, std::uint32_t, void*, std::uint32_t)
{
    Fail("SystemParametersInfoA", "not available yet");
}
std::int32_t LinuxSystem::PwdChangePasswordA(const char*, Hwnd, std::uint32_t, std::uint32_t)
{
    Fail("PwdChangePasswordA", "not available yet");
}
std::int32_t LinuxSystem::VerifyScreenSavePwd(Hwnd) { Fail("VerifyScreenSavePwd", "not available yet"); }

} // namespace fendra
