#include "platform/pixels/disjoint_boxes.h"

#include <algorithm>

namespace fendra::dx_detail {

namespace {

// Up to this many rows from the highest edge to the lowest, edges and tops are counted row by row.
constexpr long long kCountedRows = 4096;

} // namespace

const std::vector<RECT>& DisjointBoxes::Of(const std::vector<RECT>& boxes)
{
    result_.clear();
    // Between two successive top or bottom edges every box either covers all rows or none: such a
    // slab of rows is the union of the column ranges of the boxes across it.
    edges_.clear();
    byTop_.clear();
    int low = 0, high = -1;
    for (const RECT& box : boxes)
        if (box.left < box.right && box.top < box.bottom) {
            low = byTop_.empty() ? box.top : std::min(low, box.top);
            high = byTop_.empty() ? box.bottom : std::max(high, box.bottom);
            byTop_.push_back(&box);
        }
    // The edges in order, each once, and the boxes by their tops: counted row by row when the boxes
    // lie within a picture's height of rows, as they do, else sorted.
    if (!byTop_.empty() && static_cast<long long>(high) - low <= kCountedRows) {
        const auto row = [low](int y) { return static_cast<std::size_t>(y - low); };
        isEdge_.assign(row(high) + 1, 0);
        firstOfRow_.assign(row(high) + 2, 0);
        for (const RECT* box : byTop_) {
            isEdge_[row(box->top)] = isEdge_[row(box->bottom)] = 1;
            ++firstOfRow_[row(box->top) + 1];
        }
        for (std::size_t r = 1; r < firstOfRow_.size(); ++r)
            firstOfRow_[r] += firstOfRow_[r - 1];
        sorted_.resize(byTop_.size());
        for (const RECT* box : byTop_)
            sorted_[firstOfRow_[row(box->top)]++] = box;
        byTop_.swap(sorted_);
        for (std::size_t r = 0; r < isEdge_.size(); ++r)
            if (isEdge_[r])
                edges_.push_back(low + static_cast<int>(r));
    } else {
        for (const RECT* box : byTop_) {
            edges_.push_back(box->top);
            edges_.push_back(box->bottom);
        }
        std::sort(edges_.begin(), edges_.end());
        edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
        std::sort(byTop_.begin(), byTop_.end(), [](const RECT* a, const RECT* b) { return a->top < b->top; });
    }
    // The slabs are walked top down with the boxes across the current one at hand: a box joins them
    // at its top edge and leaves at its bottom, so each slab looks only at its own few.
    std::size_t joining = 0;
    across_.clear();
    // The boxes that end where the current slab begins, left to right: a range equal to one of them
    // grows it downwards instead of starting a box of its own.
    open_.clear();
    for (std::size_t e = 0; e + 1 < edges_.size(); ++e) {
        const int top = edges_[e], bottom = edges_[e + 1];
        std::erase_if(across_, [top](const RECT* box) { return box->bottom <= top; });
        for (; joining < byTop_.size() && byTop_[joining]->top <= top; ++joining)
            across_.push_back(byTop_[joining]);
        ranges_.clear();
        for (const RECT* box : across_)
            ranges_.emplace_back(box->left, box->right);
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
