#pragma once
// Asking the processor for memory ahead of its use. The saver sleeps between frames, and by the next
// one what it touched last is back in main memory; rows of pixels fetched one after the other each
// wait the whole way, while rows asked for ahead arrive together.

#include <cstddef>
#include <cstdint>

namespace fendra {

// Every cache line of `rows` rows of `rowBytes` bytes from `first`, `stride` bytes apart.
inline void PrefetchRows(const void* first, std::ptrdiff_t stride, int rows, std::size_t rowBytes)
{
    constexpr std::size_t kLine = 64;
    const auto* row = static_cast<const std::uint8_t*>(first);
    for (int r = 0; r < rows; ++r, row += stride) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(row) & ~std::uintptr_t{kLine - 1};
        for (std::uintptr_t at = start; at < reinterpret_cast<std::uintptr_t>(row) + rowBytes; at += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(at));
    }
}

// The same for memory about to be written.
inline void PrefetchRowsToWrite(void* first, std::ptrdiff_t stride, int rows, std::size_t rowBytes)
{
    constexpr std::size_t kLine = 64;
    auto* row = static_cast<std::uint8_t*>(first);
    for (int r = 0; r < rows; ++r, row += stride) {
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(row) & ~std::uintptr_t{kLine - 1};
        for (std::uintptr_t at = start; at < reinterpret_cast<std::uintptr_t>(row) + rowBytes; at += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
    }
}

} // namespace fendra
