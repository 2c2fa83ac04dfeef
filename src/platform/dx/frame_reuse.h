#pragma once
// What a surface knows of the frame its pixels hold, so that a frame built on the same base as the
// one before is drawn again, and shown, only where the two differ: the base the pixels hold (a fill,
// maybe with one blit over all of it) and the boxes drawn over it since; the last whole base a blit
// wrote, kept to be copied back rather than stretched again; and on a primary surface what was
// presented last and where the frame presented now changed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/cache_line_vector.h"
#include "platform/base/value_types.h"
#include "platform/pixels/disjoint_boxes.h"

namespace fendra::dx_detail {

// One blit over the whole surface onto a fill: what the saver's background is. `source` is the
// source's content stamp at the time.
struct BaseBlit {
    std::uint64_t source = 0;
    RECT destRect;
    RECT srcRect;
    bool keyed = false;
    std::uint16_t key = 0;
    friend bool operator==(const BaseBlit&, const BaseBlit&) = default;
};

// What the pixels hold, when known: a base (a fill, maybe with one blit over it) and the boxes
// drawn over the base since.
struct Contents {
    bool known = false;
    std::uint16_t fill = 0;
    bool blitted = false;
    BaseBlit blit;
    std::vector<RECT> drawn;
    // A new base; the boxes' storage is kept for the next frame's.
    void Reset(std::uint16_t withFill, const BaseBlit* withBlit);
    bool SameBase(const Contents& other) const;
};

class FrameReuse {
public:
    // The pixels now hold what nobody keeps track of (they were written through a raw pointer).
    void Forget() { held_.known = false; }
    // The pixels now hold a new base: `fill`, with `blit` over it when there is one.
    void NewBase(std::uint16_t fill, const BaseBlit* blit) { held_.Reset(fill, blit); }
    // The pixels inside `box` (already clipped) changed.
    void NoteDrawn(const RECT& box);

    // For a fill of the whole surface with `fill`: the boxes to fill again, when the pixels still
    // hold that very fill and the boxes drawn over it cover little of the surface; else null, and
    // every pixel is filled.
    const std::vector<RECT>* BoxesToFillAgain(std::uint16_t fill, int width, int height);
    // For `blit` over the whole surface onto `fill`: the boxes to blit again, likewise.
    const std::vector<RECT>* BoxesToBlitAgain(const BaseBlit& blit, std::uint16_t fill, int width, int height);
    // The whole base that `blit` onto `fill` wrote, when it was kept; else null.
    const CacheLineVector<std::uint16_t>* BaseCopy(const BaseBlit& blit, std::uint16_t fill) const;
    // Keeps the whole base just written, `count` pixels, for the frames drawn on it later. It does
    // not depend on the buffer, so it stays across flips.
    void KeepBaseCopy(const std::uint16_t* pixels, std::size_t count, const BaseBlit& blit, std::uint16_t fill);

    // A flip: two buffers of a chain trade what their pixels hold.
    void TradeHeld(FrameReuse& other);
    // On the primary surface, the frame about to be presented: a fill of `fill` alone while `filled`,
    // else what the pixels hold. True when it stands on the same base as the frame presented before;
    // it then differs from it only inside ChangedBoxes(), which are valid until the next call here.
    bool NotePresented(bool filled, std::uint16_t fill);
    const std::vector<RECT>& ChangedBoxes();

private:
    Contents held_;
    Contents presented_;
    std::vector<RECT> changes_;
    CacheLineVector<std::uint16_t> baseCopy_;
    BaseBlit baseCopyBlit_;
    std::uint16_t baseCopyFill_ = 0;
    bool hasBaseCopy_ = false;
    // The drawn boxes or the changes without their overlaps, for walking each pixel once.
    DisjointBoxes disjoint_;
};

} // namespace fendra::dx_detail
