#include "platform/dx/disjoint_boxes.h"

#include <algorithm>

namespace fendra::dx_detail {

const std::vector<RECT>& DisjointBoxes::Of(const std::vector<RECT>& boxes)
{
    result_.clear();
    // Between two successive top or bottom edges every box either covers all rows or none: such a
    // slab of rows is the union of the column ranges of the boxes across it.
    edges_.clear();
    for (const RECT& box : boxes)
        if (box.left < box.right && box.top < box.bottom) {
            edges_.push_back(box.top);
            edges_.push_back(box.bottom);
        }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    // The boxes that end where the current slab begins, left to right: a range equal to one of them
    // grows it downwards instead of starting a box of its own.
    open_.clear();
    for (std::size_t e = 0; e + 1 < edges_.size(); ++e) {
        const int top = edges_[e], bottom = edges_[e + 1];
        ranges_.clear();
        for (const RECT& box : boxes)
            if (box.left < box.right && box.top <= top && box.bottom >= bottom)
                ranges_.emplace_back(box.left, box.right);
        std::sort(ranges_.begin(), ranges_.end());
        nextOpen_.clear();
        std::size_t above = 0;
        for (std::size_t i = 0; i < ranges_.size();) {
            const int left = ranges_[i].first;
            int right = ranges_[i].second;
            for (++i; i < ranges_.size() && ranges_[i].first <= right; ++i)
                right = std::max(right, ranges_[i].second);
            while (above < open_.size() && result_[open_[above]].left < left)
                ++above;
            if (above < open_.size() && result_[open_[above]].left == left && result_[open_[above]].right == right) {
                result_[open_[above]].bottom = bottom;
                nextOpen_.push_back(open_[above]);
            } else {
                nextOpen_.push_back(result_.size());
                result_.push_back(RECT{left, top, right, bottom});
            }
        }
        open_.swap(nextOpen_);
    }
    return result_;
}

} // namespace fendra::dx_detail
