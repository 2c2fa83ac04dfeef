#include "platform/toolkit/qt_gdi.h"

#include <algorithm>

namespace fendra {

namespace {

bool Usable(Hdc surface) { return surface && surface->image && !surface->image->isNull(); }

QRgb Rgb(std::uint32_t color) { return 0xFF000000u | color; }

void Plot(QImage& image, int x, int y, QRgb color)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = color;
}

// One border line of the rectangle: top and left in `topLeft`, bottom and right in `bottomRight`.
// The bottom and right lines run the whole length, so the two far corners take the dark colour.
void Border(QImage& image, const RECT& r, std::uint32_t flags, QRgb topLeft, QRgb bottomRight)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (flags & BF_BOTTOM)
        for (int x = r.left; x < r.right; ++x)
            Plot(image, x, r.bottom - 1, bottomRight);
    if (flags & BF_RIGHT)
        for (int y = r.top; y < r.bottom; ++y)
            Plot(image, r.right - 1, y, bottomRight);
    if (flags & BF_TOP)
        for (int x = r.left; x < r.right - 1; ++x)
            Plot(image, x, r.top, topLeft);
    if (flags & BF_LEFT)
        for (int y = r.top; y < r.bottom - 1; ++y)
            Plot(image, r.left, y, topLeft);
}

// Source coordinate for destination step i of n over a source span of `span` (either may be negative).
int Nearest(int i, int n, int span)
{
    // Work with magnitudes; the mirroring is applied by the caller.
    return static_cast<int>((static_cast<long long>(i) * span) / n);
}

} // namespace

std::int32_t SetStretchBltMode(Hdc surface, std::int32_t mode)
{
    if (!surface || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const std::int32_t previous = surface->stretchMode;
    surface->stretchMode = mode;
    return previous;
}

bool StretchBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                Hdc source, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh, std::uint32_t rop)
{
    if (!Usable(destination) || !Usable(source) || rop != SRCCOPY)
        return false;
    if (width == 0 || height == 0 || sw == 0 || sh == 0)
        return true;
    // A negative extent on one side only mirrors; normalise both rectangles to positive extents.
    bool mirrorX = (width < 0) != (sw < 0);
    bool mirrorY = (height < 0) != (sh < 0);
    if (width < 0) { x += width; width = -width; }
    if (height < 0) { y += height; height = -height; }
    if (sw < 0) { sx += sw; sw = -sw; }
    if (sh < 0) { sy += sh; sh = -sh; }

    QImage& dst = *destination->image;
    // The source may be the destination itself: read from a copy taken before writing.
    const QImage src = (destination->image == source->image) ? source->image->copy() : *source->image;
    const int x0 = std::max(0, x), x1 = std::min(dst.width(), x + width);
    const int y0 = std::max(0, y), y1 = std::min(dst.height(), y + height);
    for (int dy = y0; dy < y1; ++dy) {
        const int i = dy - y;
        const int srcY = sy + (mirrorY ? sh - 1 - Nearest(i, height, sh) : Nearest(i, height, sh));
        if (srcY < 0 || srcY >= src.height())
            continue;
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(srcY));
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(dy));
        for (int dx = x0; dx < x1; ++dx) {
            const int j = dx - x;
            const int srcX = sx + (mirrorX ? sw - 1 - Nearest(j, width, sw) : Nearest(j, width, sw));
            if (srcX >= 0 && srcX < src.width())
                out[dx] = 0xFF000000u | in[srcX];
        }
    }
    return true;
}

bool BitBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            Hdc source, std::int32_t sx, std::int32_t sy, std::uint32_t rop)
{
    if (!Usable(destination) || !Usable(source) || rop != SRCCOPY)
        return false;
    if (width <= 0 || height <= 0)
        return true;
    QImage& dst = *destination->image;
    const QImage src = (destination->image == source->image) ? source->image->copy() : *source->image;
    // Clip the copy to the source first, then to the destination, moving both origins together.
    long long left = 0, top = 0, right = width, bottom = height;
    left = std::max({left, -static_cast<long long>(sx), -static_cast<long long>(x)});
    top = std::max({top, -static_cast<long long>(sy), -static_cast<long long>(y)});
    right = std::min({right, static_cast<long long>(src.width()) - sx, static_cast<long long>(dst.width()) - x});
    bottom = std::min({bottom, static_cast<long long>(src.height()) - sy, static_cast<long long>(dst.height()) - y});
    for (long long row = top; row < bottom; ++row) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(sy + row)));
        QRgb* out = reinterpret_cast<QRgb*>(dst.scanLine(static_cast<int>(y + row)));
        for (long long col = left; col < right; ++col)
            out[x + col] = 0xFF000000u | in[sx + col];
    }
    return true;
}

bool DrawEdge(Hdc surface, RECT& rect, std::uint32_t edge, std::uint32_t flags)
{
    if (!Usable(surface))
        return false;
    QImage& image = *surface->image;
    const RECT outer = rect;
    // The inner border moves in only on the sides that carry an edge.
    const RECT inner{rect.left + ((flags & BF_LEFT) ? 1 : 0), rect.top + ((flags & BF_TOP) ? 1 : 0),
                     rect.right - ((flags & BF_RIGHT) ? 1 : 0), rect.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
    if (edge & BDR_RAISEDOUTER)
        Border(image, outer, flags, Rgb(kColor3DLight), Rgb(kColor3DDarkShadow));
    else if (edge & BDR_SUNKENOUTER)
        Border(image, outer, flags, Rgb(kColor3DShadow), Rgb(kColor3DHighlight));
    if (edge & BDR_RAISEDINNER)
        Border(image, inner, flags, Rgb(kColor3DHighlight), Rgb(kColor3DShadow));
    else if (edge & BDR_SUNKENINNER)
        Border(image, inner, flags, Rgb(kColor3DDarkShadow), Rgb(kColor3DLight));
    return true;
}

} // namespace fendra
