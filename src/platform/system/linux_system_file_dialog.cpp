#include "platform/system/linux_system.h"

#include "platform/error.h"

namespace fendra {

std::int32_t LinuxSystem::GetOpenFileNameA(OPENFILENAME&) { Fail("GetOpenFileNameA", "not available yet"); }

} // namespace fendra
