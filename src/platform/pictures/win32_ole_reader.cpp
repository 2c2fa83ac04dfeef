#include "platform/pictures/win32_ole_reader.h"

#include "platform/base/win32_api.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstring>
#include <vector>

#include "platform/pictures/picture_loader.h"
#include "platform/pictures/win32_dib.h"

namespace fendra {

namespace {

// The picture the system reads from the bytes, released when it goes.
class OlePicture {
public:
    OlePicture(std::span<const std::uint8_t> bytes, const std::string& name)
    {
        const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (!memory)
            RefusePicture(name, "there is no memory for the file");
        void* at = ::GlobalLock(memory);
        std::memcpy(at, bytes.data(), bytes.size());
        ::GlobalUnlock(memory);
        IStream* stream = nullptr;
        // The stream owns the memory from here on and frees it with itself.
        if (FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
            ::GlobalFree(memory);
            RefusePicture(name, "there is no memory for the file");
        }
        const HRESULT read = ::OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                              reinterpret_cast<void**>(&picture_));
        stream->Release();
        if (FAILED(read) || !picture_)
            RefusePicture(name, "cannot be decoded by the system's picture reader");
    }
    ~OlePicture() { picture_->Release(); }
    OlePicture(const OlePicture&) = delete;
    OlePicture& operator=(const OlePicture&) = delete;

    // The size the reader decoded, in pixels, for a bitmap; empty for anything else.
    Size PixelSize() const
    {
        OLE_HANDLE handle = 0;
        BITMAP bitmap{};
        if (FAILED(picture_->get_Handle(&handle)) ||
            ::GetObjectW(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle)), sizeof bitmap, &bitmap) == 0)
            return {};
        return {bitmap.bmWidth, std::abs(bitmap.bmHeight)};
    }

    // Draws the whole picture over `dc`'s pixels from (x, y), `size` pixels: one for each of its own.
    bool Render(HDC dc, Size size, int x = 0, int y = 0) const
    {
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        picture_->get_Width(&width);
        picture_->get_Height(&height);
        // The source runs up from the picture's bottom edge, in the picture's units.
        return SUCCEEDED(picture_->Render(dc, x, y, size.width, size.height, 0, height, width, -height, nullptr));
    }

private:
    IPicture* picture_ = nullptr;
};

// The picture drawn on black and on white from (x, y) onto a canvas of `canvas`: each pixel as drawn,
// or none (0, transparent) where it differs between the two, as the picture left it undrawn.
std::vector<std::uint32_t> DrawnPixels(const OlePicture& picture, Size size, Size canvas, int x, int y,
                                       const std::string& name)
{
    Win32Dib onBlack(canvas, 0x000000u, name);
    Win32Dib onWhite(canvas, 0xFFFFFFu, name);
    if (!picture.Render(onBlack.Dc(), size, x, y) || !picture.Render(onWhite.Dc(), size, x, y))
        RefusePicture(name, "cannot be drawn by the system's picture reader");
    std::vector<std::uint32_t> pixels = onBlack.Pixels();
    const std::vector<std::uint32_t> white = onWhite.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (pixels[i] & 0xFFFFFFu) == (white[i] & 0xFFFFFFu) ? (0xFF000000u | pixels[i]) : 0u;
    return pixels;
}

} // namespace

Image ReadGifWithOle(std::span<const std::uint8_t> bytes, const GifLayout& layout, const std::string& name)
{
    const OlePicture picture(bytes, name);
    const Size decoded = picture.PixelSize();
    // The system's reader gives the whole screen, or (as Wine's does) the first picture alone, which
    // is then put where the file places it.
    if (decoded == layout.canvas)
        return Image(decoded.width, decoded.height, true, DrawnPixels(picture, decoded, decoded, 0, 0, name));
    if (decoded != layout.picture)
        RefusePicture(name, "the system reads the picture at " + std::to_string(decoded.width) + " x " +
                                std::to_string(decoded.height) + ", not at the size its header gives");
    const Size canvas = layout.canvas;
    std::vector<std::uint32_t> pixels = DrawnPixels(picture, decoded, canvas, layout.left, layout.top, name);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (x < layout.left || x >= layout.left + decoded.width || y < layout.top || y >= layout.top + decoded.height)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) + static_cast<std::size_t>(x)] =
                    layout.ground;
    return Image(canvas.width, canvas.height, true, std::move(pixels));
}

Image ReadPictureWithOle(std::span<const std::uint8_t> bytes, Size size, bool seeThrough, const std::string& name)
{
    const OlePicture picture(bytes, name);
    const Size decoded = picture.PixelSize();
    if (decoded != size)
        RefusePicture(name, "the system reads the picture at " + std::to_string(decoded.width) + " x " +
                                std::to_string(decoded.height) + ", not at the size its header gives");
    // A picture that may leave pixels undrawn is drawn on black and on white: a pixel that differs
    // between the two was left undrawn, which the Linux loader gives as transparent.
    if (seeThrough)
        return Image(size.width, size.height, true, DrawnPixels(picture, size, size, 0, 0, name));
    Win32Dib onBlack(size, 0x000000u, name);
    if (!picture.Render(onBlack.Dc(), size))
        RefusePicture(name, "cannot be drawn by the system's picture reader");
    std::vector<std::uint32_t> pixels = onBlack.Pixels();
    for (std::uint32_t& p : pixels)
        p |= 0xFF000000u;
    return Image(size.width, size.height, false, std::move(pixels));
}

} // namespace fendra
