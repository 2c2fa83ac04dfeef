#include "dialog/dressing.h"

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/system/system.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/toolkit.h"
#include "process/context.h"

namespace fendra {

namespace {

// The zero-size rectangle at the zoom point, each coordinate widened with its sign.
RECT ZoomPoint(const Context& ctx)
{
    const std::int32_t x = ctx.CursorX, y = ctx.CursorY;
    return RECT{x, y, x, y};
}

RECT WindowRect(const Host& host, Hwnd window)
{
    RECT rect;
    if (!host.system.GetWindowRect(window, rect))
        Fail("GetWindowRect", "no rectangle for the window");
    return rect;
}

} // namespace

void ZoomOpen(const Context& ctx, Hwnd window)
{
    RECT from, to;
    bool haveTo = false;
    Skip([&] { from = ZoomPoint(ctx); });
    haveTo = Skip([&] { to = WindowRect(ctx, window); });
    // Without the window's rectangle there is nowhere to zoom to; the old platform would have drawn
    // from the point to an empty rectangle, which shows nothing either.
    if (haveTo)
        Skip([&] { ctx.system.DrawAnimatedRects(window, IDANI_CAPTION, from, to); });
}

void ZoomClose(const Context& ctx, Hwnd window)
{
    RECT from, to;
    bool haveFrom = false;
    haveFrom = Skip([&] { from = WindowRect(ctx, window); });
    Skip([&] { to = ZoomPoint(ctx); });
    if (haveFrom)
        Skip([&] { ctx.system.DrawAnimatedRects(window, IDANI_CAPTION, from, to); });
}

void DrawFrameEdge(PictureBox& box, std::int32_t edge)
{
    RECT rect;
    // Right and bottom are the scale width and height themselves: with the origin at 0, 0 this is the
    // whole client area.
    Skip([&] {
        rect.left = CInt32(box.ScaleLeft());
        rect.top = CInt32(box.ScaleTop());
        rect.right = CInt32(box.ScaleWidth());
        rect.bottom = CInt32(box.ScaleHeight());
    });
    Skip([&] { DrawEdge(box.hDC(), rect, static_cast<std::uint32_t>(edge), BF_RECT); });
}

void TileTexture(PictureBox& box, PictureBox& strip, const BitBltCall& blit)
{
    const double stripWidth = strip.Width();
    const double stripHeight = strip.Height();
    // A strip of no size would never move on; there is nothing to tile with.
    if (stripWidth <= 0 || stripHeight <= 0)
        return;
    double x = 0, y = 0;
    for (;;) {
        // Every position tested gets a copy, so the last strip of each column starts below the box and
        // the last column to its right; the copy is clipped to the image.
        Skip([&] {
            blit(box.hDC(), CInt32(x), CInt32(y), CInt32(stripWidth), CInt32(stripHeight), strip.hDC(), 0, 0,
                 SRCCOPY);
        });
        if (y > box.Height()) {
            if (x > box.Width())
                break;
            x += stripWidth;
            y = 0;
        } else {
            y += stripHeight;
        }
    }
}

void OpenLink(const Host& host, Hwnd owner, const std::string& address)
{
    Skip([&] { host.toolkit.SetScreenPointer(ScreenPointer::Wait); });
    Skip([&] { host.system.ShellExecuteA(owner, "open", address, "", "", SW_SHOWNORMAL); });
    Skip([&] { host.toolkit.SetScreenPointer(ScreenPointer::Default); });
}

} // namespace fendra
