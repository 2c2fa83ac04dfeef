/*
 * Gives GDI a memory device context whose drawing lands directly in an array the program can read:
 * the constructor makes and fills it, callers draw through the context, and Pixels() copies the
 * result out.
 */
#include "platform/pictures/win32_dib.h"

#include <algorithm>

#include "platform/pictures/picture_loader.h"

namespace fendra {

Win32Dib::Win32Dib(Size size, std::uint32_t ground, const std::string& name) : size_(size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    if (dc_)
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) {
        // The destructor does not run for a constructor that fails, so the context is freed here.
        if (dc_)
            ::DeleteDC(dc_);
        RefusePicture(name, "there is no memory for the picture");
    }
    bits_ = static_cast<std::uint32_t*>(bits);
    old_ = ::SelectObject(dc_, bitmap_);
    // Rows of 32-bit pixels need no padding, so the bitmap is one unbroken run: 3 x 2 fills 6
    // values.
    std::fill(bits_, bits_ + static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), ground);
}

// GDI will not delete a bitmap still selected into a context, so the old one goes back first.
Win32Dib::~Win32Dib()
{
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
}

// GDI may batch drawing calls, so they are flushed before the memory is read.
std::vector<std::uint32_t> Win32Dib::Pixels() const
{
    ::GdiFlush();
    return {bits_, bits_ + static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height)};
}

} // namespace fendra
