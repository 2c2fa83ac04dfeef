/*
 * Checks how FramePages shares one page between picture-sized blocks. Take gives a slot or null,
 * where null means that the caller should use the general allocator; Give takes a slot back and
 * tells whether the memory was the page's. One test fills the page, compares the slots' addresses
 * and reuses a freed slot, and the other tries sizes at the limits of what a slot accepts.
 */
#include "platform/base/frame_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace fendra {
namespace {

// 614,400 bytes, so the three pictures need 1,843,200 bytes of the page.
constexpr std::size_t kPicture = 640 * 480 * 2;
// The page starts on the boundary the system maps it at: its own size (a huge page) on Linux, the
// 64 KB of every allocation on Windows.
#if defined(_WIN32)
constexpr std::uintptr_t kPageBoundary = 64 * 1024;
#else
constexpr std::uintptr_t kPageBoundary = FramePages::kPageBytes;
#endif

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(FramePages, ThreePicturesShareOneAlignedPageAndAFreedSlotIsTakenAgain)
{
    FramePages pages;
    void* slots[3];
    for (void*& slot : slots) {
        slot = pages.Take(kPicture);
        ASSERT_NE(slot, nullptr);
        std::memset(slot, 0x5a, kPicture); // each slot holds a whole picture
    }
    // Clearing the low bits rounds the address down to the boundary, which works only because the
    // boundary is a power of two.
    const std::uintptr_t page = Address(slots[0]) & ~(kPageBoundary - 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Address(slots[i]) % 64, 0u) << "slot " << i << " starts on a cache line";
        EXPECT_GE(Address(slots[i]), page);
        EXPECT_LE(Address(slots[i]) + kPicture, page + FramePages::kPageBytes) << "slot " << i << " lies in the page";
        if (i > 0) {
            EXPECT_GE(Address(slots[i]), Address(slots[i - 1]) + kPicture) << "slot " << i << " overlaps the one before";
        }
    }
    EXPECT_EQ(pages.Take(kPicture), nullptr) << "a fourth picture goes to the general allocator";

    EXPECT_TRUE(pages.Give(slots[1]));
    EXPECT_EQ(pages.Take(kPicture), slots[1]) << "the freed slot is taken again";
    int elsewhere = 0;
    EXPECT_FALSE(pages.Give(&elsewhere)) << "memory that is not the page's is not taken back";
}

TEST(FramePages, LeavesOtherSizesToTheGeneralAllocator)
{
    FramePages pages;
    // One byte below kSmallestBlock and one above kSlotBytes pin the two limits of the accepted
    // sizes.
    for (const std::size_t bytes : {std::size_t{64} << 10, FramePages::kSmallestBlock - 1, FramePages::kSlotBytes + 1,
                                    FramePages::kPageBytes})
        EXPECT_EQ(pages.Take(bytes), nullptr) << bytes << " bytes";
    EXPECT_NE(pages.Take(FramePages::kSlotBytes), nullptr) << "a block the size of a slot fits";
}

} // namespace
} // namespace fendra
