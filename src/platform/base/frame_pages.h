#pragma once
// One 2 MB page for the pictures read and written in every frame. Whole 640 x 480 pictures, 600 KB
// each, fit three to the page, and the first three made take it: in the saver these are the window
// scaler's copy of the last frame and the flip chain's two pictures, made at the start before any
// other. The page is asked of the kernel as a huge one. While the saver sleeps between frames the
// processor forgets where the 150 small pages of each picture lie, and finding them again after
// every sleep is a good part of what a frame costs; one huge page is found again at once. Where the
// system gives no huge pages the slots are ordinary memory, as the general allocator's would be.

#include <cstddef>
#include <mutex>

namespace fendra {

class FramePages {
public:
    static constexpr std::size_t kPageBytes = std::size_t{2} << 20;
    static constexpr int kSlots = 3;
    // Each slot starts on a cache line.
    static constexpr std::size_t kSlotBytes = kPageBytes / kSlots / 64 * 64;
    // Smaller blocks (pictures that are not read every frame, the drawing code's tables) are left to
    // the general allocator, so that they never take a slot from a whole picture.
    static constexpr std::size_t kSmallestBlock = std::size_t{512} << 10;

    FramePages() = default;
    FramePages(const FramePages&) = delete;
    FramePages& operator=(const FramePages&) = delete;
    ~FramePages();

    // A free slot for a block of `bytes`, or null: for a block smaller than kSmallestBlock or larger
    // than a slot, when every slot is taken, or when the page cannot be mapped.
    void* Take(std::size_t bytes);
    // Frees the slot `p` starts, and says whether it was one of this page's.
    bool Give(void* p);

    // The process's page, which lives as long as the process, so that pictures freed at exit can still
    // be given back.
    static FramePages& Process();

private:
    std::mutex mutex_;
    char* page_ = nullptr;
    bool unavailable_ = false;
    bool taken_[kSlots] = {};
};

} // namespace fendra
