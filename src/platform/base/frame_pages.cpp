/*
 * Lends out the three fixed slots of one page, mapped at the first fitting request, with a mutex
 * guarding the slot flags. A null from Take or a false from Give leaves the block to another
 * allocator.
 */
#include "platform/base/frame_pages.h"

#include <cstdint>

#include "platform/base/frame_page_memory.h"

namespace fendra {

FramePages::~FramePages()
{
    if (page_)
        UnmapFramePage(page_, kPageBytes);
}

void* FramePages::Take(std::size_t bytes)
{
    if (bytes < kSmallestBlock || bytes > kSlotBytes)
        return nullptr;
    const std::lock_guard lock(mutex_);
    if (!page_ && !unavailable_) {
        page_ = MapFramePage(kPageBytes);
        // A failed mapping is remembered, so later calls return null without asking the system
        // again.
        unavailable_ = !page_;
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
    // The division rounds down to the slot: at 699008 bytes a slot, offset 1398016 gives slot 2.
    taken_[(at - page) / kSlotBytes] = false;
    return true;
}

FramePages& FramePages::Process()
{
    static FramePages* const pages = new FramePages;
    return *pages;
}

} // namespace fendra
