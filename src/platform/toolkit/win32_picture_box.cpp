// The picture box over Win32: a window with the classic sunken border if asked, and inside it a
// client window that shows the persistent image, on which the box's controls sit.

#include "platform/toolkit/picture_box.h"

#include <algorithm>

#include "platform/toolkit/win32_controls.h"
#include "platform/toolkit/win32_gdi.h"

namespace fendra {

namespace {

// Shifts the plane so that its pixel at `origin` lands on the device context's (0, 0): for a child
// at (10, 20) the image starts at (-10, -20) and the context clips the rest.
void PaintPlane(HDC dc, const PixelPlane& plane, ::POINT origin, SIZE size)
{
    if (plane.width <= 0 || plane.height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = plane.width;
    // A negative height tells GDI that the rows run from the top, as PixelPlane keeps them; a
    // positive one would turn the image upside down.
    info.bmiHeader.biHeight = -plane.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetDIBitsToDevice(dc, -origin.x, -origin.y, static_cast<DWORD>(plane.width), static_cast<DWORD>(plane.height), 0,
                        0, 0, static_cast<UINT>(plane.height), plane.pixels.data(), &info, DIB_RGB_COLORS);
    (void)size;
}

// A picture box holds controls: the dialog's keys (Tab, the arrows) look for them inside it too.
constexpr DWORD kContainerExStyle = WS_EX_CONTROLPARENT;

// The client area: it paints the persistent image, and what lies behind its transparent controls.
class ImageArea final : public NativeControl {
public:
    ImageArea(HWND parent, const PixelPlane& plane) : plane_(plane)
    {
        Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, kContainerExStyle, parent);
    }

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_ERASEBKGND) {
            // Claims the erasing as done: WM_PAINT covers the area with the image, and a fill in
            // between would only flicker.
            result = 1;
            return true;
        }
        if (message == WM_PAINT) {
            PAINTSTRUCT paint{};
            const HDC dc = ::BeginPaint(window_, &paint);
            PaintPlane(dc, plane_, {0, 0}, {plane_.width, plane_.height});
            ::EndPaint(window_, &paint);
            return true;
        }
        // Here the caller brings the device context in wParam, so there is no BeginPaint and no
        // update region.
        if (message == WM_PRINTCLIENT) {
            PaintPlane(reinterpret_cast<HDC>(wParam), plane_, {0, 0}, {plane_.width, plane_.height});
            return true;
        }
        return NativeControl::Message(message, wParam, lParam, result);
    }

    void PaintBackground(HDC dc, ::POINT origin, SIZE size) override { PaintPlane(dc, plane_, origin, size); }

private:
    // Refers to the plane of the BoxNative that owns this window, so a resized image shows without
    // being handed over again.
    const PixelPlane& plane_;
};

// The outer window draws only the border; the pixels live in plane_, which the inner window paints
// and surface_ opens to the drawing calls. FitImage keeps the inner window and the plane at the
// same size.
class BoxNative final : public NativeControl {
public:
    explicit BoxNative(Container* container)
    {
        Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, kContainerExStyle, ParentWindow(container));
        // Comes after Create, since the outer window is the parent. The plane is still empty then
        // and gets its size from a later FitImage.
        client_ = std::make_unique<ImageArea>(window_, plane_);
        surface_.plane = &plane_;
    }

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = ::BeginPaint(window_, &paint);
            PaintBorder(dc);
            ::EndPaint(window_, &paint);
            return true;
        }
        case WM_PRINTCLIENT:
            PaintBorder(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_SIZE:
            FitImage();
            return true;
        default:
            return NativeControl::Message(message, wParam, lParam, result);
        }
    }

    void PaintBorder(HDC dc) const
    {
        if (border_ != BoxBorder::Sunken3D)
            return;
        ::RECT r{};
        ::GetClientRect(window_, &r);
        DrawClassicSunkenBorder(dc, r.right, r.bottom);
    }

    void SetBorder(BoxBorder border)
    {
        // Set before FitImage, which reads the border's width: a box 100 pixels wide keeps 96 for
        // the image once sunken, and the columns beyond that are cut off.
        border_ = border;
        FitImage();
        ::InvalidateRect(window_, nullptr, TRUE);
    }

    void SetBackColor(std::uint32_t color)
    {
        // Kept as well as painted, because FitImage fills newly gained area with it and Draw
        // blends against it.
        backColor_ = color;
        // Setting the colour clears the whole image to it, whatever was drawn before.
        std::fill(plane_.pixels.begin(), plane_.pixels.end(), 0xFF000000u | color);
        Refresh();
    }

    // Draws from the top left corner and cuts the picture to the plane; pixels outside a smaller
    // picture keep what was there before.
    void Draw(const Image& picture)
    {
        // A picture with transparent parts shows the box's back colour through them.
        const int w = std::min(picture.Width(), plane_.width), h = std::min(picture.Height(), plane_.height);
        const std::uint32_t back = 0xFF000000u | backColor_;
        for (int y = 0; y < h; ++y) {
            std::uint32_t* out = plane_.Row(y);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = picture.Pixel(x, y);
                const std::uint32_t a = p >> 24;
                if (a == 255) {
                    out[x] = p;
                    continue;
                }
                // Blends one channel by the picture's alpha, with 127 added to round to the
                // nearest value: 200 over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 =
                // 150. Alpha 0 gives back the background exactly.
                auto mix = [&](int shift) {
                    const std::uint32_t s = (p >> shift) & 0xFF, b = (back >> shift) & 0xFF;
                    return ((s * a + b * (255 - a) + 127) / 255) << shift;
                };
                out[x] = 0xFF000000u | mix(16) | mix(8) | mix(0);
            }
        }
        Refresh();
    }

    void FitImage()
    {
        // The window's first size comes while it is made, before its client area exists.
        if (!client_)
            return;
        ::RECT r{};
        ::GetClientRect(window_, &r);
        const int b = BorderWidth();
        // Clamped because a box narrower than its borders would go negative: 3 - 2 * 2 is -1 and
        // becomes 0. PaintPlane skips such an empty plane.
        const int width = std::max(0, static_cast<int>(r.right) - 2 * b);
        const int height = std::max(0, static_cast<int>(r.bottom) - 2 * b);
        ::MoveWindow(client_->Window(), b, b, width, height, TRUE);
        // Equal sizes leave the drawn pixels untouched, so repeated calls for the same size are
        // harmless to the image.
        if (plane_.width == width && plane_.height == height)
            return;
        PixelPlane grown;
        grown.width = width;
        grown.height = height;
        grown.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u | backColor_);
        // Keeps the part that the old and new sizes share, row by row since the row lengths
        // differ; the rest stays in the back colour.
        for (int y = 0; y < std::min(height, plane_.height); ++y)
            std::copy_n(plane_.Row(y), std::min(width, plane_.width), grown.Row(y));
        // Assigned into the same member, so the inner window's reference and surface_.plane stay
        // valid. The pixel buffer itself is replaced, so a PixelView taken earlier must not be
        // used after a resize.
        plane_ = std::move(grown);
        Refresh();
    }

    // Only marks the windows for painting, which happens when WM_PAINT is handled. The child
    // controls are included because transparent ones show the image behind them.
    void Refresh() { ::RedrawWindow(client_->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); }

    int BorderWidth() const { return border_ == BoxBorder::Sunken3D ? 2 : 0; }
    const PixelPlane& Plane() const { return plane_; }
    DrawingSurface& Surface() { return surface_; }
    NativeControl& Client() { return *client_; }

private:
    // Declared before client_, so it is destroyed after the window that refers to it.
    PixelPlane plane_;
    std::unique_ptr<ImageArea> client_;
    DrawingSurface surface_;
    BoxBorder border_ = BoxBorder::None;
    std::uint32_t backColor_ = kColor3DFace;
};

// The cast holds because the PictureBox constructor makes its native control a BoxNative.
BoxNative& NativeOf(const PictureBox& box) { return static_cast<BoxNative&>(box.Native()); }

} // namespace

PictureBox::PictureBox(Container* container) : Control(container, NativeControlPtr(new BoxNative(container))) {}

void PictureBox::Place(int left, int top, int width, int height)
{
    Control::Place(left, top, width, height);
    // If WM_SIZE has already fitted the image, this call finds equal sizes and changes no pixels.
    NativeOf(*this).FitImage();
}

void PictureBox::SetBorder(BoxBorder border) { NativeOf(*this).SetBorder(border); }

void PictureBox::SetBackColor(std::uint32_t color) { NativeOf(*this).SetBackColor(color); }

void PictureBox::SetPicture(const fendra::Image& picture)
{
    // Resizing comes before drawing, since Draw cuts the picture to the plane. With a sunken
    // border a 32 x 16 picture makes the box 36 x 20, which leaves exactly 32 x 16 inside.
    if (autoSize_)
        Resize(picture.Width() + 2 * NativeOf(*this).BorderWidth(), picture.Height() + 2 * NativeOf(*this).BorderWidth());
    NativeOf(*this).Draw(picture);
}

void PictureBox::Resize(int width, int height)
{
    ::SetWindowPos(Native().Window(), nullptr, 0, 0, std::max(0, width), std::max(0, height),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    NativeOf(*this).FitImage();
}

// Measures the image inside the border, in pixels, not the outer box.
double PictureBox::ScaleWidth() const { return NativeOf(*this).Plane().width; }
double PictureBox::ScaleHeight() const { return NativeOf(*this).Plane().height; }

// The handle points into the native control, so it stays the same across resizes and must not
// outlive the box.
Hdc PictureBox::hDC() { return &NativeOf(*this).Surface(); }

fendra::Image PictureBox::Image() const
{
    const PixelPlane& plane = NativeOf(*this).Plane();
    return fendra::Image(plane.width, plane.height, false, plane.pixels);
}

void PictureBox::Refresh() { NativeOf(*this).Refresh(); }

// The inner window, so that positions of the box's controls count from inside the border.
NativeControl& PictureBox::ClientNative() { return NativeOf(*this).Client(); }

} // namespace fendra
