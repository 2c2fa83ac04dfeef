#include "platform/system/linux_system.h"

#include "platform/error.h"

namespace fendra {

bool LinuxSystem::QueryPerformanceFrequency(std::int64_t&) { Fail("QueryPerformanceFrequency", "not available yet"); }
bool LinuxSystem::QueryPerformanceCounter(std::int64_t&) { Fail("QueryPerformanceCounter", "not available yet"); }
std::uint32_t LinuxSystem::GetTickCount() { Fail("GetTickCount", "not available yet"); }

} // namespace fendra
