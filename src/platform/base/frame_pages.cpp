#include "platform/base/frame_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace fendra {

FramePages::~FramePages()
{
    if (page_)
        munmap(page_, kPageBytes);
}

void* FramePages::Take(std::size_t bytes)
{
    if (bytes < kSmallestBlock || bytes > kSlotBytes)
        return nullptr;
    const std::lock_guard lock(mutex_);
    if (!page_ && !unavailable_) {
        // Twice the page is reserved, the part on a 2 MB boundary kept and the rest given back.
        void* reserved = mmap(nullptr, 2 * kPageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (reserved == MAP_FAILED) {
            unavailable_ = true;
            return nullptr;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(reserved);
        const std::uintptr_t aligned = (start + kPageBytes - 1) & ~(std::uintptr_t{kPageBytes} - 1);
        // The boundary lies less than a page past the start, so some of the reservation is always
        // left after the kept page.
        if (aligned > start)
            munmap(reserved, aligned - start);
        munmap(reinterpret_cast<void*>(aligned + kPageBytes), start + kPageBytes - aligned);
        page_ = reinterpret_cast<char*>(aligned);
        // A system without huge pages refuses the advice; the page then works as small ones.
        madvise(page_, kPageBytes, MADV_HUGEPAGE);
    }
    if (!page_)
        return nullptr;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!taken_[slot]) {
            taken_[slot] = true;
            return page_ + static_cast<std::size_t>(slot) * kSlotBytes;
        }
    }
    return nullptr;
}

bool FramePages::Give(void* p)
{
    const std::lock_guard lock(mutex_);
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto page = reinterpret_cast<std::uintptr_t>(page_);
    if (!page_ || at < page || at >= page + kSlots * kSlotBytes)
        return false;
    taken_[(at - page) / kSlotBytes] = false;
    return true;
}

FramePages& FramePages::Process()
{
    static FramePages* const pages = new FramePages;
    return *pages;
}

} // namespace fendra
