#include "platform/base/frame_page_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace fendra {

char* MapFramePage(std::size_t bytes)
{
    // Twice the page is reserved, the part on a page boundary kept and the rest given back.
    void* reserved = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = (start + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
    // The boundary lies less than a page past the start, so some of the reservation is always
    // left after the kept page.
    if (aligned > start)
        munmap(reserved, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + bytes), start + bytes - aligned);
    char* page = reinterpret_cast<char*>(aligned);
    // A system without huge pages refuses the advice; the page then works as small ones.
    madvise(page, bytes, MADV_HUGEPAGE);
    return page;
}

void UnmapFramePage(char* page, std::size_t bytes) { munmap(page, bytes); }

} // namespace fendra
