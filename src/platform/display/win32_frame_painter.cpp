/*
 * Keeps a private copy of the latest frame and draws it with GDI, so the window can be repainted
 * at any time without the caller's buffer. Configure must come first: it fixes the frame's place
 * and sizes the buffer that Take fills. PaintFrame then stretches that copy into place, and
 * Repaint adds the black bars around it.
 */
#include "platform/display/win32_frame_painter.h"

#include <algorithm>
#include <cstring>

#include "platform/display/window_scaler.h"

namespace fendra {

namespace {

// A top-down 16-bit picture with the 565 masks, as the frames are kept.
struct Bitmap565Info {
    // For BI_BITFIELDS, GDI reads the three masks straight after the header, so they must stay
    // adjacent and in red, green, blue order.
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

Bitmap565Info Info565(int width, int height)
{
    Bitmap565Info info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A negative height means the first row is the top one; a positive one would turn the picture
    // upside down.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    return info;
}

void FillBlack(HDC dc, const RECT& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const ::RECT area{r.left, r.top, r.right, r.bottom};
    ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

} // namespace

void FramePainter::Configure(int width, int height, const RECT& window, const RECT& screen)
{
    width_ = width;
    height_ = height;
    window_ = window;
    // The fit is worked out from a corner at 0,0 and then moved to the screen's corner:
    // screen.left 1280 and fit.left 240 put the frame's left edge at 1520.
    const RECT fit = FitRect(screen.right - screen.left, screen.bottom - screen.top, width, height);
    frame_ = {screen.left + fit.left, screen.top + fit.top, screen.left + fit.right, screen.top + fit.bottom};
    // Zero is black in 565, so a repaint before the first Take shows a black frame.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

void FramePainter::Take(const std::uint16_t* pixels, int pitch)
{
    // Rows are copied singly because the source pitch, counted in pixels, may exceed the width,
    // while the copy is packed.
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                    pixels + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::size_t>(width_) * 2);
}

void FramePainter::PaintFrame(HDC dc) const
{
    if (pixels_.empty())
        return;
    const Bitmap565Info info = Info565(width_, height_);
    // Nearest neighbour, as the Linux scaler does: each screen pixel shows one frame pixel.
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchDIBits(dc, frame_.left, frame_.top, frame_.right - frame_.left, frame_.bottom - frame_.top, 0, 0, width_,
                    height_, pixels_.data(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

void FramePainter::Repaint(HDC dc) const
{
    // The top and bottom bars span the window's width and the side bars only the frame's height,
    // so no bar paints over the frame.
    FillBlack(dc, {window_.left, window_.top, window_.right, frame_.top});
    FillBlack(dc, {window_.left, frame_.bottom, window_.right, window_.bottom});
    FillBlack(dc, {window_.left, frame_.top, frame_.left, frame_.bottom});
    FillBlack(dc, {frame_.right, frame_.top, window_.right, frame_.bottom});
    PaintFrame(dc);
}

} // namespace fendra
