/*
 * Draws a picture into a rectangle of a device context, doing nothing for a null picture or an
 * empty or reversed box.
 */
#include "platform/toolkit/win32_picture_paint.h"

namespace fendra {

void PaintPicture(HDC dc, const Image& picture, const RECT& box)
{
    if (picture.IsNull() || box.right <= box.left || box.bottom <= box.top)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -picture.Height(); // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // HALFTONE averages source pixels when scaling and needs the brush origin set after it. Both
    // settings remain in the device context afterwards.
    const bool ownSize = width == picture.Width() && height == picture.Height();
    ::SetStretchBltMode(dc, ownSize ? COLORONCOLOR : HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchDIBits(dc, box.left, box.top, width, height, 0, 0, picture.Width(), picture.Height(), picture.Pixels(),
                    &info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace fendra
