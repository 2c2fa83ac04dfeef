#pragma once
// Storage for pictures that starts on a cache line. The general allocator hands out large blocks 16
// bytes past a page boundary, so that every other 32-byte vector access of a picture's rows, and
// every 64-byte one, lay across two cache lines; from a line's start, rows of whole lines are read
// and written a line at a time. Whole 640 x 480 pictures take the slots of the frames' huge page
// while there are free ones (see frame_pages.h).

#include <cstddef>
#include <new>
#include <vector>

#include "platform/base/frame_pages.h"

namespace fendra {

inline constexpr std::size_t kCacheLineBytes = 64;

// The address sanitizer watches only the general allocator's blocks: under it every picture comes
// from there, so that a write past a picture's end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define FENDRA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FENDRA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(FENDRA_ADDRESS_SANITIZER)
inline constexpr bool kUseFramePages = false;
#else
inline constexpr bool kUseFramePages = true;
#endif

template <class T>
struct CacheLineAllocator {
    using value_type = T;

    CacheLineAllocator() = default;
    template <class U>
    CacheLineAllocator(const CacheLineAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (kUseFramePages) {
            if (void* slot = FramePages::Process().Take(count * sizeof(T)))
                return static_cast<T*>(slot);
        }
        return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{kCacheLineBytes}));
    }
    void deallocate(T* p, std::size_t) noexcept
    {
        if (kUseFramePages && FramePages::Process().Give(p))
            return;
        ::operator delete(p, std::align_val_t{kCacheLineBytes});
    }

    template <class U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using CacheLineVector = std::vector<T, CacheLineAllocator<T>>;

} // namespace fendra
