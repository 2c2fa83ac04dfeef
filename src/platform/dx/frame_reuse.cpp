#include "platform/dx/frame_reuse.h"

#include <algorithm>
#include <utility>

#include "platform/dx/dx_detail.h"

namespace fendra::dx_detail {

namespace {

bool keepUnchangedBase = true;

long long Area(const RECT& r) { return static_cast<long long>(r.right - r.left) * (r.bottom - r.top); }

RECT Union(const RECT& a, const RECT& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Boxes are kept up to this many (a band of rows of each of a few dozen sprites); more are held as
// the one box around them all.
constexpr std::size_t kMostBoxes = 1024;

// Redrawing the base only inside the boxes drawn over it pays while they cover less than this share
// of the surface.
bool FewBoxes(const std::vector<RECT>& boxes, int width, int height)
{
    long long area = 0;
    for (const RECT& box : boxes)
        area += Area(box);
    return 2 * area < static_cast<long long>(width) * height;
}

} // namespace

void KeepUnchangedBase(bool keep) { keepUnchangedBase = keep; }

void Contents::Reset(std::uint16_t withFill, const BaseBlit* withBlit)
{
    known = true;
    fill = withFill;
    blitted = withBlit != nullptr;
    blit = withBlit ? *withBlit : BaseBlit{};
    drawn.clear();
}

bool Contents::SameBase(const Contents& other) const
{
    return known && other.known && fill == other.fill && blitted == other.blitted && (!blitted || blit == other.blit);
}

void FrameReuse::NoteDrawn(const RECT& box)
{
    if (!held_.known)
        return;
    std::vector<RECT>& drawn = held_.drawn;
    // A box that overlaps the last one enough (a sprite's second triangle) joins it.
    if (!drawn.empty() && Area(Union(drawn.back(), box)) <= Area(drawn.back()) + Area(box)) {
        drawn.back() = Union(drawn.back(), box);
        return;
    }
    if (drawn.size() < kMostBoxes) {
        drawn.push_back(box);
        return;
    }
    RECT all = box;
    for (const RECT& r : drawn)
        all = Union(all, r);
    drawn.assign(1, all);
}

const std::vector<RECT>* FrameReuse::BoxesToFillAgain(std::uint16_t fill, int width, int height)
{
    // Pixels that already hold this very fill keep it; only what was drawn over it is filled again.
    const bool sameFill = keepUnchangedBase && held_.known && !held_.blitted && held_.fill == fill;
    const std::vector<RECT>* drawn = sameFill ? &disjoint_.Of(held_.drawn) : nullptr;
    return drawn && FewBoxes(*drawn, width, height) ? drawn : nullptr;
}

const std::vector<RECT>* FrameReuse::BoxesToBlitAgain(const BaseBlit& blit, std::uint16_t fill, int width, int height)
{
    const bool sameBase =
        keepUnchangedBase && held_.known && held_.fill == fill && held_.blitted && held_.blit == blit;
    const std::vector<RECT>* drawn = sameBase ? &disjoint_.Of(held_.drawn) : nullptr;
    return drawn && FewBoxes(*drawn, width, height) ? drawn : nullptr;
}

const CacheLineVector<std::uint16_t>* FrameReuse::BaseCopy(const BaseBlit& blit, std::uint16_t fill) const
{
    return hasBaseCopy_ && baseCopyBlit_ == blit && baseCopyFill_ == fill ? &baseCopy_ : nullptr;
}

void FrameReuse::KeepBaseCopy(const std::uint16_t* pixels, std::size_t count, const BaseBlit& blit,
                              std::uint16_t fill)
{
    if (!keepUnchangedBase)
        return;
    baseCopy_.assign(pixels, pixels + count);
    baseCopyBlit_ = blit;
    baseCopyFill_ = fill;
    hasBaseCopy_ = true;
}

void FrameReuse::TradeHeld(FrameReuse& other)
{
    std::swap(held_, other.held_);
}

bool FrameReuse::NotePresented(bool filled, std::uint16_t fill)
{
    // Built on the same base as the frame shown last, the new one differs from it only inside the
    // boxes drawn over the base in either.
    const Contents fillOnly{true, fill, false, {}, {}};
    const Contents& shown = filled ? fillOnly : held_;
    const bool sameBase = keepUnchangedBase && presented_.SameBase(shown);
    if (sameBase) {
        changes_ = presented_.drawn;
        changes_.insert(changes_.end(), shown.drawn.begin(), shown.drawn.end());
    }
    presented_ = shown;
    return sameBase;
}

const std::vector<RECT>& FrameReuse::ChangedBoxes()
{
    return disjoint_.Of(changes_);
}

} // namespace fendra::dx_detail
