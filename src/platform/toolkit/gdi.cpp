// The GDI drawing calls into persistent images, the same on every host: each window toolkit gives
// the pixels through SurfacePixels.

#include "platform/toolkit/gdi.h"

#include <algorithm>
#include <vector>

#include "platform/toolkit/gdi_pixels.h"

namespace fendra {

namespace {

// The source of a copy: the view itself, or, for a copy from a surface onto itself, a copy of its
// pixels taken before anything is written.
class PixelCopy {
public:
    // Two views count as the same surface when their first pixel has the same address. Any other
    // source is read in place, without the cost of a copy.
    PixelCopy(const PixelView& view, const PixelView& destination) : view_(view)
    {
        if (view.pixels != destination.pixels)
            return;
        pixels_.reserve(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
        for (int y = 0; y < view.height; ++y)
            pixels_.insert(pixels_.end(), view.Row(y), view.Row(y) + view.width);
        // The pointer is taken only after the last insert, since a growing vector may move its
        // storage. The copied rows lie packed with no padding, so the stride becomes the width
        // whatever it was in the source.
        view_.pixels = pixels_.data();
        view_.stride = view.width;
    }
    const PixelView& View() const { return view_; }

private:
    std::vector<std::uint32_t> pixels_;
    PixelView view_;
};

// The colour constants are 0xRRGGBB with nothing in the top byte, while surfaces hold 0xAARRGGBB;
// 0x808080 becomes the opaque 0xFF808080.
std::uint32_t Rgb(std::uint32_t color) { return 0xFF000000u | color; }

// Clips each pixel by itself, so Border can be handed a rectangle that lies partly or wholly
// outside the image.
void Plot(const PixelView& plane, int x, int y, std::uint32_t color)
{
    if (x >= 0 && y >= 0 && x < plane.width && y < plane.height)
        plane.Row(y)[x] = color;
}

// One border line of the rectangle: top and left in `topLeft`, bottom and right in `bottomRight`.
// The bottom and right lines run the whole length, so the two far corners take the dark colour.
void Border(const PixelView& plane, const RECT& r, std::uint32_t flags, std::uint32_t topLeft, std::uint32_t bottomRight)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (flags & BF_BOTTOM)
        for (int x = r.left; x < r.right; ++x)
            Plot(plane, x, r.bottom - 1, bottomRight);
    if (flags & BF_RIGHT)
        for (int y = r.top; y < r.bottom; ++y)
            Plot(plane, r.right - 1, y, bottomRight);
    // Top and left stop one pixel short of the far corners. For a rectangle 4 wide and 3 high at
    // 0,0 the top line covers x 0 to 2 and the left line y 0 to 1, leaving 3,0 and 0,2 to the dark
    // lines.
    if (flags & BF_TOP)
        for (int x = r.left; x < r.right - 1; ++x)
            Plot(plane, x, r.top, topLeft);
    if (flags & BF_LEFT)
        for (int y = r.top; y < r.bottom - 1; ++y)
            Plot(plane, r.left, y, topLeft);
}

// Maps step i of n onto a span, rounding down: with n = 4 and span = 2 the steps give 0, 0, 1, 1.
// For i from 0 to n - 1 the result stays below span. The product is formed in 64 bits because it
// can exceed an int; n must not be zero.
int Nearest(int i, int n, int span) { return static_cast<int>((static_cast<long long>(i) * span) / n); }

} // namespace

std::int32_t SetStretchBltMode(Hdc surface, std::int32_t mode)
{
    // The null test has to come first, as SurfaceStretchMode requires a surface. A refused mode
    // leaves the stored one unchanged.
    if (!surface || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    std::int32_t& current = SurfaceStretchMode(surface);
    const std::int32_t previous = current;
    current = mode;
    return previous;
}

bool StretchBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                Hdc source, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh, std::uint32_t rop)
{
    const PixelView dst = SurfacePixels(destination);
    const PixelView from = SurfacePixels(source);
    if (dst.Empty() || from.Empty() || rop != SRCCOPY)
        return false;
    // An empty rectangle is a success that draws nothing; leaving here also keeps a zero divisor
    // out of Nearest.
    if (width == 0 || height == 0 || sw == 0 || sh == 0)
        return true;
    // Signs are compared before they are normalised below: two negative extents cancel out, and
    // only differing signs mirror.
    const bool mirrorX = (width < 0) != (sw < 0);
    const bool mirrorY = (height < 0) != (sh < 0);
    // A negative extent reaches back from its origin: x = 10 with width -4 becomes x = 6 with
    // width 4, covering columns 6 to 9.
    if (width < 0) { x += width; width = -width; }
    if (height < 0) { y += height; height = -height; }
    if (sw < 0) { sx += sw; sw = -sw; }
    if (sh < 0) { sy += sh; sh = -sh; }
    // The source may be the destination itself: read from a copy taken before writing.
    const PixelCopy copy(from, dst);
    const PixelView& src = copy.View();
    // Only the loop bounds are clipped, not x or width, so the scale stays that of the whole
    // rectangle. With x = -2, width 4 and sw 8, the first visible column has j = 2 and reads
    // source column sx + 4.
    const int x0 = std::max(0, x), x1 = std::min(dst.width, x + width);
    const int y0 = std::max(0, y), y1 = std::min(dst.height, y + height);
    for (int dy = y0; dy < y1; ++dy) {
        const int i = dy - y;
        // Mirroring counts from the far end: for height 2 and sh 4 the plain rows are 0 and 2, the
        // mirrored ones 3 and 1.
        const int srcY = sy + (mirrorY ? sh - 1 - Nearest(i, height, sh) : Nearest(i, height, sh));
        if (srcY < 0 || srcY >= src.height)
            continue;
        const std::uint32_t* in = src.Row(srcY);
        std::uint32_t* out = dst.Row(dy);
        for (int dx = x0; dx < x1; ++dx) {
            const int j = dx - x;
            const int srcX = sx + (mirrorX ? sw - 1 - Nearest(j, width, sw) : Nearest(j, width, sw));
            if (srcX >= 0 && srcX < src.width)
                out[dx] = 0xFF000000u | in[srcX];
        }
    }
    return true;
}

bool BitBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            Hdc source, std::int32_t sx, std::int32_t sy, std::uint32_t rop)
{
    const PixelView dst = SurfacePixels(destination);
    const PixelView from = SurfacePixels(source);
    if (dst.Empty() || from.Empty() || rop != SRCCOPY)
        return false;
    // Unlike StretchBlt, a negative extent does not mirror here; it draws nothing and still
    // succeeds.
    if (width <= 0 || height <= 0)
        return true;
    const PixelCopy copy(from, dst);
    const PixelView& src = copy.View();
    // These bounds are offsets within the rectangle, valid in both images at once, and 64-bit so
    // the subtractions cannot overflow. With x = -2, sx = 1, width 10, a source 6 wide and a
    // destination 20 wide, left is 2 and right is 5: source columns 3 to 5 land on 0 to 2.
    // Rectangles that miss an image give an empty range.
    long long left = 0, top = 0, right = width, bottom = height;
    left = std::max({left, -static_cast<long long>(sx), -static_cast<long long>(x)});
    top = std::max({top, -static_cast<long long>(sy), -static_cast<long long>(y)});
    right = std::min({right, static_cast<long long>(src.width) - sx, static_cast<long long>(dst.width) - x});
    bottom = std::min({bottom, static_cast<long long>(src.height) - sy, static_cast<long long>(dst.height) - y});
    for (long long row = top; row < bottom; ++row) {
        const std::uint32_t* in = src.Row(static_cast<int>(sy + row));
        std::uint32_t* out = dst.Row(static_cast<int>(y + row));
        for (long long col = left; col < right; ++col)
            out[x + col] = 0xFF000000u | in[sx + col];
    }
    return true;
}

bool DrawEdge(Hdc surface, RECT& rect, std::uint32_t edge, std::uint32_t flags)
{
    const PixelView plane = SurfacePixels(surface);
    if (plane.Empty())
        return false;
    const RECT outer = rect;
    // The inner border moves in only on the flagged sides. With BF_TOP alone, 0,0,10,10 becomes
    // 0,1,10,10, so the second line keeps the full width.
    const RECT inner{rect.left + ((flags & BF_LEFT) ? 1 : 0), rect.top + ((flags & BF_TOP) ? 1 : 0),
                     rect.right - ((flags & BF_RIGHT) ? 1 : 0), rect.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
    // Outer and inner borders are chosen independently, so an edge may have either, both or
    // neither. Where both raised and sunken bits are set, raised wins.
    if (edge & BDR_RAISEDOUTER)
        Border(plane, outer, flags, Rgb(kColor3DLight), Rgb(kColor3DDarkShadow));
    else if (edge & BDR_SUNKENOUTER)
        Border(plane, outer, flags, Rgb(kColor3DShadow), Rgb(kColor3DHighlight));
    if (edge & BDR_RAISEDINNER)
        Border(plane, inner, flags, Rgb(kColor3DHighlight), Rgb(kColor3DShadow));
    else if (edge & BDR_SUNKENINNER)
        Border(plane, inner, flags, Rgb(kColor3DDarkShadow), Rgb(kColor3DLight));
    return true;
}

} // namespace fendra
