/*
 * Implements a surface of 16-bit pixels with fills, stretched and keyed blits, and flip chains. A
 * fill of the whole surface is only remembered in filled_ and fill_, so pixels_ is out of date
 * until Materialise writes the fill out; code that reads or partly writes pixels_ has to call it
 * first. reuse_ records which base pixels_ holds and the boxes drawn over it, so that a later
 * frame on the same base redraws only those. Changes take a new stamp_, which tells a blit kept as
 * a base that its source has changed. Flip trades pixels and their records along the chain, then
 * presents the front.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dx/dx.h"
#include "platform/dx/dx_detail.h"
#include "platform/pixels/simd.h"
#include "platform/base/error.h"

namespace fendra {

namespace {

// Content stamps: a new one for every change of any surface.
std::uint64_t NewStamp()
{
    static std::uint64_t last = 0;
    // One counter serves every surface, so two surfaces never share a stamp. The first is 1, which
    // leaves the 0 of a default BaseBlit matching none.
    return ++last;
}

} // namespace

DirectDrawSurface7::DirectDrawSurface7(std::shared_ptr<dx_detail::Display> display, int width, int height,
                                       DDSCAPS2 caps, std::size_t videoBytes)
    : display_(std::move(display)), width_(width), height_(height), caps_(caps), videoBytes_(videoBytes),
      pixels_(static_cast<std::size_t>(width) * height + dx_detail::kSurfacePadding, 0)
{
    display_->screen.videoMemoryUsed += videoBytes_;
    // New pixels are all 0: a fill of black.
    reuse_.NewBase(0, nullptr);
    stamp_ = NewStamp();
    // Stretch resizes these three for the span it draws, which is never wider than the surface, so
    // reserving here keeps it from allocating. A width of 640 reserves 640 columns, 81 group bases
    // and 1296 mask bytes.
    columnMap_.reserve(static_cast<std::size_t>(width));
    groupBases_.reserve(static_cast<std::size_t>(width) / 8 + 1);
    groupMasks_.reserve((static_cast<std::size_t>(width) / 8 + 1) * 16);
}

DirectDrawSurface7::~DirectDrawSurface7()
{
    // Gives back exactly what the constructor added; display_ is shared, so the screen's count is
    // still reachable here.
    display_->screen.videoMemoryUsed -= videoBytes_;
}

// Writes a remembered fill into pixels_. It is const because what the surface shows does not
// change, and for the same reason it takes no new stamp: BltColorFill took one when the fill was
// asked for.
void DirectDrawSurface7::Materialise() const
{
    if (!filled_)
        return;
    filled_ = false;
    // reuse_ still describes the old pixels here, not the waiting fill. If they were last filled
    // with the same value, only the boxes drawn since need it again.
    if (const std::vector<RECT>* drawn = reuse_.BoxesToFillAgain(fill_, width_, height_)) {
        for (const RECT& box : *drawn)
            for (int y = box.top; y < box.bottom; ++y)
                std::fill_n(&pixels_[static_cast<std::size_t>(y) * width_ + box.left], box.right - box.left, fill_);
    } else if (fill_ == 0) {
        std::memset(pixels_.data(), 0, static_cast<std::size_t>(width_) * height_ * sizeof(std::uint16_t));
    } else {
        std::fill_n(pixels_.data(), static_cast<std::size_t>(width_) * height_, fill_);
    }
    // The record is reset only after the boxes are used; resetting it earlier would empty the list
    // of what needs filling.
    reuse_.NewBase(fill_, nullptr);
}

// Gives out a raw pointer whose writes cannot be followed, so the surface is treated as changed at
// once and its base as unknown. The next whole fill then writes every pixel. The stamp is taken
// now, not at the write, so ask again for each round of writing.
std::uint16_t* DirectDrawSurface7::Pixels()
{
    Materialise();
    stamp_ = NewStamp();
    reuse_.Forget();
    return pixels_.data();
}

// Like Pixels, but keeps the base known because the caller names where it will draw. Writes must
// stay inside the boxes: a pixel changed elsewhere would survive the next frame's partial redraw.
// Boxes wholly outside the surface are dropped.
std::uint16_t* DirectDrawSurface7::PixelsToDrawIn(const std::vector<RECT>& boxes)
{
    Materialise();
    for (const RECT& box : boxes)
        if (const std::optional<RECT> clipped = Clip(box))
            NoteDrawn(*clipped);
    return pixels_.data();
}

void DirectDrawSurface7::NoteDrawn(const RECT& box) const
{
    // The new stamp also stops blits from this surface from matching a base made of its earlier
    // contents.
    stamp_ = NewStamp();
    reuse_.NoteDrawn(box);
}

std::optional<RECT> DirectDrawSurface7::Clip(const RECT& rect) const
{
    // Right and bottom are exclusive. On a surface 640 wide, columns -10 to 20 become 0 to 20,
    // while 640 to 700 become 640 to 640, which is empty and gives no rectangle.
    const RECT clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width_),
                       std::min(rect.bottom, height_)};
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return std::nullopt;
    return clipped;
}

bool DirectDrawSurface7::IsLost() const
{
    // A surface that takes no display memory is never lost.
    return videoBytes_ != 0 && display_->screen.SurfacesLost();
}

std::shared_ptr<DirectDrawSurface7> DirectDrawSurface7::GetAttachedSurface(const DDSCAPS2& caps)
{
    // The first buffer in chain order that has all the bits asked for wins; it may have more, and
    // asking for none matches the first.
    for (const auto& buffer : backBuffers_)
        if ((buffer->caps_.dwCaps & caps.dwCaps) == caps.dwCaps && (buffer->caps_.dwCaps2 & caps.dwCaps2) == caps.dwCaps2)
            return buffer;
    Fail("DirectDrawSurface7.GetAttachedSurface", "no attached surface has those capabilities (DDERR_NOTFOUND)");
}

void DirectDrawSurface7::SetColorKey(std::uint32_t flags, const DDCOLORKEY& key)
{
    const char* call = "DirectDrawSurface7.SetColorKey";
    if (flags != DDCKEY_SRCBLT)
        Fail(call, "only the source-blit key (DDCKEY_SRCBLT) is offered");
    if (key.dwColorSpaceLowValue != key.dwColorSpaceHighValue)
        Fail(call, "colour key ranges are not offered; low and high must be equal");
    if (key.dwColorSpaceLowValue > 0xFFFF)
        Fail(call, "the key is no 16-bit pixel value");
    // Reached only when every check has passed, so a refused key leaves the old one in place. No
    // new stamp is needed, because BaseBlit carries the key's value itself.
    hasSourceKey_ = true;
    sourceKey_ = static_cast<std::uint16_t>(key.dwColorSpaceLowValue);
}

void DirectDrawSurface7::SetForeColor(std::uint32_t color)
{
    foreColor_ = color;
}

void DirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2& desc) const
{
    desc = DDSURFACEDESC2{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | (hasSourceKey_ ? DDSD_CKSRCBLT : 0);
    desc.dwWidth = static_cast<std::uint32_t>(width_);
    desc.dwHeight = static_cast<std::uint32_t>(height_);
    // This pitch is in bytes, 1280 for a width of 640, whereas the pitch given to Screen::Present
    // counts pixels.
    desc.lPitch = width_ * 2;
    desc.ddsCaps = caps_;
    // Written even when no key was set; DDSD_CKSRCBLT in dwFlags says whether it counts.
    desc.ddckCKSrcBlt = DDCOLORKEY{sourceKey_, sourceKey_};
    if (!backBuffers_.empty()) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = static_cast<std::uint32_t>(backBuffers_.size());
    }
}

std::int32_t DirectDrawSurface7::BltColorFill(const RECT& rect, std::uint32_t color)
{
    if (IsLost())
        return DDERR_SURFACELOST;
    if (rect.right < rect.left || rect.bottom < rect.top || color > 0xFFFF)
        return DDERR_INVALIDPARAMS;
    const std::optional<RECT> clip = Clip(rect);
    if (!clip)
        return DD_OK;
    const auto [left, top, right, bottom] = *clip;
    // The test uses the clipped rectangle, so one that overhangs the surface counts as whole too.
    // No pixel is written: at 640 x 480 that puts off 307200 writes, and a later whole fill or
    // base blit may make them needless.
    if (left == 0 && top == 0 && right == width_ && bottom == height_) {
        filled_ = true;
        fill_ = static_cast<std::uint16_t>(color);
        stamp_ = NewStamp();
        return DD_OK;
    }
    // An earlier whole fill has to be written first, or it would later be written over this box.
    Materialise();
    for (int y = top; y < bottom; ++y)
        std::fill_n(&pixels_[static_cast<std::size_t>(y) * width_ + left], right - left, static_cast<std::uint16_t>(color));
    NoteDrawn({left, top, right, bottom});
    return DD_OK;
}

std::int32_t DirectDrawSurface7::Blt(const RECT& destRect, const std::shared_ptr<DirectDrawSurface7>& source,
                                     const RECT& srcRect, std::uint32_t flags)
{
    if (const std::optional<std::int32_t> done = CheckBlt(destRect, source.get(), srcRect, flags))
        return *done;
    // Each destination pixel takes the source pixel under its centre, measured in the whole destination
    // rectangle, so clipping never shifts the picture.
    const std::optional<RECT> clip = Clip(destRect);
    if (!clip)
        return DD_OK;
    const DirectDrawSurface7& src = *source;
    const bool keyed = (flags & DDBLT_KEYSRC) != 0;
    // Stretch reads the source's pixels_ directly, so a fill still waiting there must be written
    // out first.
    src.Materialise();
    const auto [left, top, right, bottom] = *clip;
    // With a fill waiting and the whole surface covered, the fill need never be written: BlitBase
    // puts its value where the key lets it show.
    if (filled_ && left == 0 && top == 0 && right == width_ && bottom == height_) {
        BlitBase(src, destRect, srcRect, keyed);
        return DD_OK;
    }
    // Here the old picture stays visible around the box and through keyed pixels, so it has to be
    // in pixels_ before the stretch.
    Materialise();
    Stretch(src, destRect, srcRect, keyed, nullptr, left, top, right, bottom);
    NoteDrawn(*clip);
    return DD_OK;
}

// A value is the blit's final answer, which can be DD_OK when there is nothing to draw; no value
// means that Blt should go on.
std::optional<std::int32_t> DirectDrawSurface7::CheckBlt(const RECT& destRect, const DirectDrawSurface7* source,
                                                         const RECT& srcRect, std::uint32_t flags) const
{
    if (!source || (flags & ~(DDBLT_KEYSRC | DDBLT_WAIT)) != 0)
        return DDERR_INVALIDPARAMS;
    if (IsLost() || source->IsLost())
        return DDERR_SURFACELOST;
    const DirectDrawSurface7& src = *source;
    if (srcRect.left < 0 || srcRect.top < 0 || srcRect.right > src.width_ || srcRect.bottom > src.height_ ||
        srcRect.right < srcRect.left || srcRect.bottom < srcRect.top || destRect.right < destRect.left ||
        destRect.bottom < destRect.top)
        return DDERR_INVALIDRECT;
    const std::int64_t srcW = srcRect.right - srcRect.left;
    const std::int64_t srcH = srcRect.bottom - srcRect.top;
    // Destination edges may lie far outside the surface, so they are widened before subtracting:
    // -2000000000 to 2000000000 is 4000000000 wide, too much for 32 bits. Source edges were just
    // checked against the surface.
    const std::int64_t destW = static_cast<std::int64_t>(destRect.right) - destRect.left;
    const std::int64_t destH = static_cast<std::int64_t>(destRect.bottom) - destRect.top;
    // Stretch divides by the destination's width and height, so empty rectangles must end here.
    if (srcW == 0 || srcH == 0 || destW == 0 || destH == 0)
        return DD_OK;
    if ((flags & DDBLT_KEYSRC) && !src.hasSourceKey_)
        return DDERR_INVALIDPARAMS;
    // A stretch within one surface would read pixels it has already written; nothing needs one, so it
    // is refused rather than half done.
    if (&src == this && destRect.left < srcRect.right && srcRect.left < destRect.right &&
        destRect.top < srcRect.bottom && srcRect.top < destRect.bottom)
        return DDERR_INVALIDRECT;
    return std::nullopt;
}

// Onto a surface that holds only a fill, a blit that covers all of it writes every pixel: keyed pixels
// take the fill value without the fill ever being written. When the pixels still hold this very base
// from an earlier frame, only the boxes drawn over it since are drawn again.
void DirectDrawSurface7::BlitBase(const DirectDrawSurface7& src, const RECT& destRect, const RECT& srcRect, bool keyed)
{
    // Everything that decides the base's pixels, apart from the fill, goes into this record.
    // Leaving an input out would let an old base pass for the new one.
    const dx_detail::BaseBlit blit{src.stamp_, destRect, srcRect, keyed, src.sourceKey_};
    filled_ = false;
    // Only the boxes drawn over the base since, while they are few; else the whole surface.
    const std::vector<RECT>* drawn = reuse_.BoxesToBlitAgain(blit, fill_, width_, height_);
    // A base stretched before is copied back rather than stretched again.
    const CacheLineVector<std::uint16_t>* copy = reuse_.BaseCopy(blit, fill_);
    if (copy && !drawn) {
        std::copy(copy->begin(), copy->end(), pixels_.begin()); // the padding after stays
    } else if (copy) {
        for (const RECT& box : *drawn) {
            const auto rowBytes = static_cast<std::size_t>(box.right - box.left) * sizeof(std::uint16_t);
            for (int y = box.top; y < box.bottom; ++y) {
                // The copy has the same row layout as pixels_, without the padding, so one offset
                // serves both.
                const std::size_t at = static_cast<std::size_t>(y) * width_ + box.left;
                std::memcpy(&pixels_[at], &(*copy)[at], rowBytes);
            }
        }
    } else if (drawn) {
        // Stretch measures from destRect, not from the box, so a part drawn alone gets the same
        // pixels as in a whole stretch.
        for (const RECT& box : *drawn)
            Stretch(src, destRect, srcRect, keyed, &fill_, box.left, box.top, box.right, box.bottom);
    } else {
        Stretch(src, destRect, srcRect, keyed, &fill_, 0, 0, width_, height_);
        // Kept now, while pixels_ holds the bare base with nothing drawn over it.
        reuse_.KeepBaseCopy(pixels_.data(), static_cast<std::size_t>(width_) * height_, blit, fill_);
    }
    // Comes after the redraw, since it clears the boxes that said what to redraw.
    reuse_.NewBase(fill_, &blit);
    stamp_ = NewStamp();
}

// Draws the part of the stretch from left, top to right, bottom, which must lie inside both
// destRect and the surface. With fill given, keyed pixels take its value; with null they keep what
// the destination holds.
void DirectDrawSurface7::Stretch(const DirectDrawSurface7& src, const RECT& destRect, const RECT& srcRect, bool keyed,
                                 const std::uint16_t* fill, int left, int top, int right, int bottom)
{
    const std::int64_t srcW = srcRect.right - srcRect.left;
    const std::int64_t srcH = srcRect.bottom - srcRect.top;
    const std::int64_t destW = static_cast<std::int64_t>(destRect.right) - destRect.left;
    const std::int64_t destH = static_cast<std::int64_t>(destRect.bottom) - destRect.top;
    // Holds source columns, indexed from left. Stretching 320 columns to 640, x = 1 gives 3 * 320
    // / 1280 = 0, x = 2 gives 5 * 320 / 1280 = 1, and x = 639 gives 319, still inside the source.
    columnMap_.resize(static_cast<std::size_t>(right - left));
    for (int x = left; x < right; ++x)
        columnMap_[x - left] =
            srcRect.left + static_cast<std::int32_t>(((2 * (x - static_cast<std::int64_t>(destRect.left)) + 1) * srcW) /
                                                     (2 * destW));
    const std::uint16_t key = src.sourceKey_;
    const bool avx2 = dx_detail::HasAvx2();
    // When magnifying, each 8 destination pixels take theirs from 8 neighbouring source pixels, which
    // one byte shuffle picks.
    const bool shuffle = avx2 && destW >= srcW;
    if (shuffle) {
        const int count = right - left;
        // Only whole groups of 8 get a base and masks; a span of 20 has two, and its last 4 pixels
        // have none.
        groupBases_.resize(static_cast<std::size_t>(count) / 8);
        groupMasks_.resize(groupBases_.size() * 16);
        for (std::size_t g = 0; g < groupBases_.size(); ++g) {
            groupBases_[g] = columnMap_[g * 8];
            for (int j = 0; j < 8; ++j) {
                const int offset = columnMap_[g * 8 + j] - groupBases_[g];
                // A pixel is two bytes, so each takes two indices. At double width the offsets 0 0
                // 1 1 2 2 3 3 begin the masks 0 1, 0 1, 2 3, 2 3. When not shrinking, neighbours
                // are at most one source column apart, so the offset stays within 7 and the index
                // within 15.
                groupMasks_[g * 16 + 2 * j] = static_cast<std::uint8_t>(2 * offset);
                groupMasks_[g * 16 + 2 * j + 1] = static_cast<std::uint8_t>(2 * offset + 1);
            }
        }
    }
    const int count = right - left;
    // No source row is negative, so the first row is always stretched and never copied from above
    // the box.
    std::int64_t lastSy = -1;
    for (int y = top; y < bottom; ++y) {
        const std::int64_t sy = srcRect.top + ((2 * (y - static_cast<std::int64_t>(destRect.top)) + 1) * srcH) / (2 * destH);
        std::uint16_t* destRow = &pixels_[static_cast<std::size_t>(y) * width_ + left];
        // A row that shows the same source row as the one above, and writes every pixel, is that row
        // again. The vector code copies it; the portable loops, the plain path, write every row.
        if (avx2 && sy == lastSy && (!keyed || fill)) {
            // An equal source row means this call has already written the row above. Without a
            // fill, keyed pixels would bring along the background of that row instead of keeping
            // their own, hence the condition.
            std::memcpy(destRow, destRow - width_, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
            continue;
        }
        lastSy = sy;
        const std::uint16_t* srcRow = &src.pixels_[static_cast<std::size_t>(sy) * src.width_];
        const std::int32_t* map = columnMap_.data();
        const int done = shuffle ? dx_detail::StretchRowShuffleAvx2(srcRow, groupBases_.data(), groupMasks_.data(),
                                                                    destRow, count, keyed, key, fill)
                         : avx2  ? dx_detail::StretchRowAvx2(srcRow, map, destRow, count, keyed, key, fill)
                                 : 0;
        // Finishes the pixels the vector code left, or does the whole row when done is 0.
        if (keyed) {
            for (int i = done; i < count; ++i) {
                const std::uint16_t p = srcRow[map[i]];
                destRow[i] = p == key ? (fill ? *fill : destRow[i]) : p;
            }
        } else {
            for (int i = done; i < count; ++i)
                destRow[i] = srcRow[map[i]];
        }
    }
}

// Every check comes before AdvanceChain, so a refused flip leaves the chain as it was. A null
// target means the next surface.
void DirectDrawSurface7::Flip(const std::shared_ptr<DirectDrawSurface7>& target, std::uint32_t flags)
{
    const char* call = "DirectDrawSurface7.Flip";
    if (backBuffers_.empty())
        Fail(call, "only the front of a flip chain flips (DDERR_NOTFLIPPABLE)");
    if (target && target != backBuffers_.front())
        Fail(call, "the target is not the next surface of the chain");
    if ((flags & ~DDFLIP_WAIT) != 0)
        Fail(call, "only DDFLIP_WAIT is offered");
    if (IsLost())
        Fail(call, "the surfaces were lost (DDERR_SURFACELOST)");
    AdvanceChain();
    Present(flags);
}

void DirectDrawSurface7::AdvanceChain()
{
    // The front takes the first back buffer's picture, each back buffer the next one's, and the last
    // back buffer what was on screen.
    DirectDrawSurface7* previous = this;
    for (auto& buffer : backBuffers_) {
        // With a front and two back buffers holding A, B and C, the swaps leave B, C and A. The
        // waiting fill and the held record must travel with the pixels they describe. Sizes do not
        // move, so all buffers of a chain must be equally large.
        previous->pixels_.swap(buffer->pixels_);
        std::swap(previous->filled_, buffer->filled_);
        std::swap(previous->fill_, buffer->fill_);
        previous->reuse_.TradeHeld(buffer->reuse_);
        previous->stamp_ = NewStamp();
        buffer->stamp_ = NewStamp();
        previous = buffer.get();
    }
}

void DirectDrawSurface7::Present(std::uint32_t flags)
{
    // A fill still waiting counts as the frame's whole content. If a sprite moved over an
    // unchanged base, both its old and its new box count as changed.
    const bool sameBase = reuse_.NotePresented(filled_, fill_);
    Screen& screen = display_->screen;
    // The pixels first: bringing them up to date may walk the drawn boxes with the same helper.
    const std::uint16_t* pixels = std::as_const(*this).Pixels();
    screen.Present(pixels, width_, height_, width_, sameBase ? &reuse_.ChangedBoxes() : nullptr);
    if (flags & DDFLIP_WAIT)
        screen.WaitForRefresh();
}

} // namespace fendra
