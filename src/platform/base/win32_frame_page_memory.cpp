#include "platform/base/frame_page_memory.h"

#include "platform/base/win32_api.h"

namespace fendra {

// Large pages need a privilege that a screen saver's user does not hold; the page is ordinary
// committed memory, which the system hands out on a 64 KB boundary.
char* MapFramePage(std::size_t bytes)
{
    return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void UnmapFramePage(char* page, std::size_t /*bytes*/) { VirtualFree(page, 0, MEM_RELEASE); }

} // namespace fendra
