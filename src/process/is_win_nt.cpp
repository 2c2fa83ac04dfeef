/*
 * Tells the platform family from the version record that the host's system fills in.
 */
#include "process/is_win_nt.h"

#include "platform/base/error.h"
#include "platform/host.h"
#include "platform/system/system.h"

namespace fendra {

bool IsWinNT(const Host& host)
{
    bool nt = false;
    Skip([&] {
        OSVERSIONINFO info{};
        // GetVersionExA needs the record's size set beforehand, or it fails.
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
        nt = host.system.GetVersionExA(info) == 1 && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
    });
    return nt;
}

} // namespace fendra
