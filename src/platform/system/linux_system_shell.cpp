#include "platform/system/linux_system.h"

#include "platform/error.h"

namespace fendra {

bool LinuxSystem::GetCursorPos(POINT&) { Fail("GetCursorPos", "not available yet"); }
bool LinuxSystem::DrawAnimatedRects(Hwnd, std::int32_t, const RECT&, const RECT&)
{
    Fail("DrawAnimatedRects", "not available yet");
}
std::intptr_t LinuxSystem::ShellExecuteA(Hwnd, std::string_view, std::string_view, std::string_view,
                                         std::string_view, std::int32_t)
{
    Fail("ShellExecuteA", "not available yet");
}

} // namespace fendra
