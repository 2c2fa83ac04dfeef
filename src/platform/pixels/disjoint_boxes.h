#pragma once
// The pixels of a list of boxes that may overlap (the bands of sprites drawn over one another, the
// boxes of two frames), as boxes that do not: whatever walks them then touches each pixel once.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/base/value_types.h"

namespace fendra::dx_detail {

class DisjointBoxes {
public:
    // Boxes that cover exactly the pixels `boxes` cover, none overlapping another, by their top
    // edges and then left to right; empty boxes count for nothing. Valid until the next call; the storage is kept from
    // call to call, so that a frame allocates nothing once the lists have grown.
    const std::vector<RECT>& Of(const std::vector<RECT>& boxes);

private:
    std::vector<int> edges_;
    std::vector<const RECT*> byTop_, sorted_, across_;
    std::vector<unsigned char> isEdge_;
    std::vector<std::size_t> firstOfRow_;
    std::vector<std::pair<int, int>> ranges_;
    std::vector<RECT> result_;
    std::vector<std::size_t> open_, nextOpen_;
};

} // namespace fendra::dx_detail
