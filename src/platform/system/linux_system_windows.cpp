#include "platform/system/linux_system.h"

#include "platform/error.h"

namespace fendra {

LinuxSystem::LinuxSystem() = default;
LinuxSystem::~LinuxSystem() = default;

bool LinuxSystem::GetWindowRect(Hwnd, RECT&) { Fail("GetWindowRect", "not available yet"); }
std::int32_t LinuxSystem::GetWindowLongA(Hwnd, std::int32_t) { Fail("GetWindowLongA", "not available yet"); }
std::int32_t LinuxSystem::SetWindowLongA(Hwnd, std::int32_t, std::int32_t) { Fail("SetWindowLongA", "not available yet"); }
Hwnd LinuxSystem::SetParent(Hwnd, Hwnd) { Fail("SetParent", "not available yet"); }
Hwnd LinuxSystem::GetWindow(Hwnd, std::uint32_t) { Fail("GetWindow", "not available yet"); }
bool LinuxSystem::PostMessageA(Hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) { Fail("PostMessageA", "not available yet"); }

} // namespace fendra
