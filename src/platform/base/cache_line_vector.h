#pragma once
// Storage for pictures that starts on a cache line. The general allocator hands out large blocks 16
// bytes past a page boundary, so that every other 32-byte vector access of a picture's rows, and
// every 64-byte one, lay across two cache lines; from a line's start, rows of whole lines are read
// and written a line at a time.

#include <cstddef>
#include <new>
#include <vector>

namespace fendra {

inline constexpr std::size_t kCacheLineBytes = 64;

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
        return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t{kCacheLineBytes}));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, std::align_val_t{kCacheLineBytes}); }

    template <class U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using CacheLineVector = std::vector<T, CacheLineAllocator<T>>;

} // namespace fendra
