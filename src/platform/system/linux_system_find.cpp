#include "platform/system/linux_system.h"

#include "platform/error.h"

namespace fendra {

Hwnd LinuxSystem::FindWindowA(const char*, const char*) { Fail("FindWindowA", "not available yet"); }

} // namespace fendra
