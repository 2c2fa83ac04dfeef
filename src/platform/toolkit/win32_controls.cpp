#include "platform/toolkit/win32_controls.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/base/error.h"
#include "platform/base/win32_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/gdi.h"
#include "platform/toolkit/win32_picture_paint.h"

namespace fendra {

namespace {

constexpr wchar_t kControlClass[] = L"FendraControl";

NativeControl* NativeOf(HWND window)
{
    return reinterpret_cast<NativeControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Draws a button of ours that its parent was asked to draw; false for any other.
bool DrawOwnedButton(const DRAWITEMSTRUCT& item);

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    NativeControl* native = NativeOf(window);
    // The system's controls tell their parent; the parent hands the news to the control it is about.
    if ((message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL) && lParam != 0) {
        if (NativeControl* child = NativeOf(reinterpret_cast<HWND>(lParam))) {
            child->Notify(message, wParam);
            return 0;
        }
    }
    if (message == WM_DRAWITEM && DrawOwnedButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
        return TRUE;
    // The system's controls ask their parent for the pointer before taking their class's arrow: the
    // parent gives the one the control was given.
    if (message == WM_SETCURSOR && reinterpret_cast<HWND>(wParam) != window) {
        NativeControl* child = NativeOf(reinterpret_cast<HWND>(wParam));
        if (child && ::GetParent(reinterpret_cast<HWND>(wParam)) == window && child->ShowPointer(lParam))
            return TRUE;
    }
    LRESULT result = 0;
    if (native && native->Message(message, wParam, lParam, result))
        return result;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void RegisterControlClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = ControlProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kControlClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        Fail("CreateWindowEx", "the controls' window class cannot be registered");
}

HWND HiddenOwner()
{
    static const HWND owner = [] {
        RegisterControlClass();
        return ::CreateWindowExW(0, kControlClass, L"Fendra", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }();
    return owner;
}

bool FaceInstalled(const std::wstring& face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    const HDC dc = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(
        dc, &wanted, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, dc);
    return found;
}

// The dialog's face on this system: the old platform's own Japanese dialog font where it is
// installed (every Japanese Windows has it), else the face asked for, which Wine finds among the
// host's fonts.
std::wstring SystemFace(const std::string& face)
{
    static const std::wstring kDialogFace = L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF"; // "ＭＳ Ｐゴシック"
    static const bool hasDialogFace = FaceInstalled(kDialogFace);
    if (face == "IPAPGothic" && hasDialogFace)
        return kDialogFace;
    return Wide(face);
}

} // namespace

// ---- NativeControl

NativeControl::~NativeControl()
{
    if (window_ && ::IsWindow(window_)) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    if (ownCursor_ && cursor_)
        ::DestroyCursor(cursor_);
}

void NativeControl::Create(const wchar_t* systemClass, DWORD style, DWORD exStyle, HWND parent, const wchar_t* text)
{
    RegisterControlClass();
    if (!parent)
        parent = HiddenOwner();
    if (!(style & WS_CHILD))
        style |= WS_POPUP;
    window_ = ::CreateWindowExW(exStyle, systemClass ? systemClass : kControlClass, text, style, 0, 0, 0, 0, parent,
                                nullptr, ::GetModuleHandleW(nullptr), systemClass ? nullptr : this);
    if (!window_)
        Fail("CreateWindowEx", "a control's window cannot be made");
    if (systemClass)
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The system puts a new child below its siblings; the toolkit puts the control made last above
    // the others, as the forms' layouts expect (a frame first, the controls inside it after).
    if (style & WS_CHILD)
        ::SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool NativeControl::Message(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (message == WM_SETCURSOR && ShowPointer(lParam)) {
        result = TRUE;
        return true;
    }
    return false;
}

bool NativeControl::ShowPointer(LPARAM hitTest)
{
    if (!cursor_ || LOWORD(hitTest) != HTCLIENT)
        return false;
    ::SetCursor(cursor_);
    return true;
}

void NativeControl::PaintBackground(HDC dc, ::POINT, SIZE size)
{
    const ::RECT area{0, 0, size.cx, size.cy};
    ::FillRect(dc, &area, FaceBrush());
}

void NativeControl::SetPointer(const Pointer& pointer)
{
    if (ownCursor_ && cursor_)
        ::DestroyCursor(cursor_);
    cursor_ = IconFromPicture(pointer.picture, true, pointer.hotSpotX, pointer.hotSpotY);
    ownCursor_ = cursor_ != nullptr;
    if (!cursor_)
        cursor_ = ::LoadCursorW(nullptr, IDC_HAND);
}

void NativeControlDeleter::operator()(NativeControl* native) const { delete native; }

HWND ParentWindow(Container* container) { return container ? container->ClientNative().Window() : nullptr; }

int ToolkitButton(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return vbLeftButton;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return vbRightButton;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return vbMiddleButton;
    default: return 0;
    }
}

int ToolkitShift(WPARAM keys)
{
    return ((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) | ((::GetKeyState(VK_MENU) < 0) ? 4 : 0);
}

HFONT ToolkitFont(const Font& font)
{
    static std::map<std::tuple<std::string, int, bool>, HFONT> fonts;
    const auto key = std::make_tuple(font.face, font.pixelSize, font.underline);
    const auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    // A negative height is the character height in pixels, as a pixel size is.
    const HFONT made = ::CreateFontW(-font.pixelSize, 0, 0, 0, FW_NORMAL, FALSE, font.underline ? TRUE : FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     VARIABLE_PITCH | FF_SWISS, SystemFace(font.face).c_str());
    fonts[key] = made;
    return made;
}

COLORREF ToColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

HBRUSH FaceBrush()
{
    static const HBRUSH brush = ::CreateSolidBrush(ToColorRef(kColor3DFace));
    return brush;
}

namespace {

void Line(HDC dc, std::uint32_t color, int x1, int y1, int x2, int y2)
{
    // The line runs from (x1, y1) to (x2, y2), both ends drawn, as the Linux look's does.
    const HPEN pen = ::CreatePen(PS_SOLID, 1, ToColorRef(color));
    const HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SetPixel(dc, x2, y2, ToColorRef(color));
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// A classic bevel of two rings: each ring's top and left edges in one colour, its bottom and right
// edges (which take the corners they share) in another.
void DrawClassicBevel(HDC dc, int w, int h, std::uint32_t outerTopLeft, std::uint32_t outerBottomRight,
                      std::uint32_t innerTopLeft, std::uint32_t innerBottomRight)
{
    Line(dc, outerTopLeft, 0, 0, w - 2, 0);
    Line(dc, outerTopLeft, 0, 0, 0, h - 2);
    Line(dc, outerBottomRight, 0, h - 1, w - 1, h - 1);
    Line(dc, outerBottomRight, w - 1, 0, w - 1, h - 1);
    Line(dc, innerTopLeft, 1, 1, w - 3, 1);
    Line(dc, innerTopLeft, 1, 1, 1, h - 3);
    Line(dc, innerBottomRight, 1, h - 2, w - 2, h - 2);
    Line(dc, innerBottomRight, w - 2, 1, w - 2, h - 2);
}

} // namespace

void DrawClassicSunkenBorder(HDC dc, int w, int h)
{
    DrawClassicBevel(dc, w, h, kColor3DShadow, kColor3DHighlight, kColor3DDarkShadow, kColor3DLight);
}

namespace {

// The classic push button's face and bevel: raised, or sunken while it is held down.
void DrawClassicButton(HDC dc, int w, int h, std::uint32_t face, bool down)
{
    const HBRUSH brush = ::CreateSolidBrush(ToColorRef(face));
    const ::RECT area{0, 0, w, h};
    ::FillRect(dc, &area, brush);
    ::DeleteObject(brush);
    if (down) {
        Line(dc, kColor3DDarkShadow, 0, 0, w - 1, 0);
        Line(dc, kColor3DDarkShadow, 0, 0, 0, h - 1);
        Line(dc, kColor3DDarkShadow, 0, h - 1, w - 1, h - 1);
        Line(dc, kColor3DDarkShadow, w - 1, 0, w - 1, h - 1);
        Line(dc, kColor3DShadow, 1, 1, w - 2, 1);
        Line(dc, kColor3DShadow, 1, 1, 1, h - 2);
        return;
    }
    DrawClassicBevel(dc, w, h, kColor3DHighlight, kColor3DDarkShadow, kColor3DLight, kColor3DShadow);
}

} // namespace

SIZE TextExtent(HFONT font, const std::wstring& text)
{
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return {extent.cx, metrics.tmHeight};
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

HICON IconFromPicture(const Image& picture, bool cursor, int hotSpotX, int hotSpotY)
{
    if (picture.IsNull())
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = picture.Width();
    header.bV5Height = -picture.Height();
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC dc = ::GetDC(nullptr);
    const HBITMAP colour = ::CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, dc);
    if (!colour)
        return nullptr;
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            out[y * picture.Width() + x] = picture.Pixel(x, y);
    const HBITMAP mask = ::CreateBitmap(picture.Width(), picture.Height(), 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = cursor ? FALSE : TRUE;
    info.xHotspot = static_cast<DWORD>(hotSpotX);
    info.yHotspot = static_cast<DWORD>(hotSpotY);
    info.hbmMask = mask;
    info.hbmColor = colour;
    const HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colour);
    return icon;
}

// ---- Control

namespace {

RECT PlaceOf(HWND window)
{
    ::RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<::POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

void Control::Place(int left, int top, int width, int height)
{
    ::MoveWindow(Native().Window(), left, top, std::max(0, width), std::max(0, height), TRUE);
}
int Control::Left() const { return PlaceOf(Native().Window()).left; }
int Control::Top() const { return PlaceOf(Native().Window()).top; }
int Control::Width() const { const RECT r = PlaceOf(Native().Window()); return r.right - r.left; }
int Control::Height() const { const RECT r = PlaceOf(Native().Window()); return r.bottom - r.top; }
void Control::SetEnabled(bool enabled)
{
    ::EnableWindow(Native().Window(), enabled ? TRUE : FALSE);
    ::InvalidateRect(Native().Window(), nullptr, TRUE);
}
bool Control::Enabled() const { return ::IsWindowEnabled(Native().Window()) != 0; }
void Control::SetVisible(bool visible) { ::ShowWindow(Native().Window(), visible ? SW_SHOWNA : SW_HIDE); }
bool Control::Visible() const { return ::IsWindowVisible(Native().Window()) != 0; }
void Control::SetPointer(const Pointer& pointer) { Native().SetPointer(pointer); }

namespace {

// A control of our own that shows what its parent shows behind it where it draws nothing.
class TransparentNative : public NativeControl {
public:
    MouseHandler* mouseDown = nullptr;
    MouseHandler* mouseUp = nullptr;

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PRINTCLIENT: {
            // Drawn into another's device context: the control alone, over whatever that holds.
            ::RECT client{};
            ::GetClientRect(window_, &client);
            Paint(reinterpret_cast<HDC>(wParam), client);
            return true;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = ::BeginPaint(window_, &paint);
            ::RECT client{};
            ::GetClientRect(window_, &client);
            // Drawn off the screen first, so that the background and the text never flicker apart.
            const HDC memory = ::CreateCompatibleDC(dc);
            const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
            const HGDIOBJ old = ::SelectObject(memory, bitmap);
            const RECT place = PlaceOf(window_);
            if (NativeControl* parent = NativeOf(::GetParent(window_)))
                parent->PaintBackground(memory, {place.left, place.top}, {client.right, client.bottom});
            Paint(memory, client);
            ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteObject(bitmap);
            ::DeleteDC(memory);
            ::EndPaint(window_, &paint);
            return true;
        }
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
            ::SetCapture(window_);
            Report(mouseDown, message, wParam, lParam);
            return true;
        case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
            ::ReleaseCapture();
            Report(mouseUp, message, wParam, lParam);
            return true;
        default:
            return NativeControl::Message(message, wParam, lParam, result);
        }
    }

protected:
    virtual void Paint(HDC dc, const ::RECT& client) = 0;

private:
    static void Report(MouseHandler* handler, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (handler && *handler)
            (*handler)(ToolkitButton(message), ToolkitShift(wParam), static_cast<short>(LOWORD(lParam)),
                       static_cast<short>(HIWORD(lParam)));
    }
};

// ---- Label

class LabelNative final : public TransparentNative {
public:
    explicit LabelNative(Container* container)
    {
        Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, ParentWindow(container));
    }

    void SetAutoSize(bool autoSize)
    {
        autoSize_ = autoSize;
        FitText();
    }
    void SetBorder(LabelBorder border)
    {
        border_ = border;
        FitText();
        ::InvalidateRect(window_, nullptr, TRUE);
    }
    void SetFont(const Font& font)
    {
        font_ = ToolkitFont(font);
        FitText();
        ::InvalidateRect(window_, nullptr, TRUE);
    }
    void SetForeColor(std::uint32_t color)
    {
        foreColor_ = color;
        ::InvalidateRect(window_, nullptr, TRUE);
    }
    void SetCaption(const std::string& text)
    {
        caption_ = Wide(text);
        // The window's text is the caption too, as a system label's is: screen readers read it there.
        ::SetWindowTextW(window_, caption_.c_str());
        FitText();
        ::InvalidateRect(window_, nullptr, TRUE);
    }

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_GETFONT) {
            result = reinterpret_cast<LRESULT>(font_);
            return true;
        }
        return TransparentNative::Message(message, wParam, lParam, result);
    }

protected:
    void Paint(HDC dc, const ::RECT& client) override
    {
        if (border_ == LabelBorder::Sunken3D)
            DrawClassicSunkenBorder(dc, client.right, client.bottom);
        const int b = BorderWidth();
        ::RECT area{client.left + b, client.top + b, client.right - b, client.bottom - b};
        const HGDIOBJ oldFont = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        constexpr UINT kFlags = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
        if (!::IsWindowEnabled(window_)) {
            // Disabled text is etched: a highlight one pixel down and right under the grey text.
            ::RECT etched{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
            ::SetTextColor(dc, ToColorRef(kColor3DHighlight));
            ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &etched, kFlags);
            ::SetTextColor(dc, ToColorRef(kColor3DShadow));
        } else {
            ::SetTextColor(dc, ToColorRef(foreColor_));
        }
        ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &area, kFlags);
        ::SelectObject(dc, oldFont);
    }

private:
    int BorderWidth() const { return border_ == LabelBorder::Sunken3D ? 2 : 0; }
    void FitText()
    {
        if (!autoSize_)
            return;
        const SIZE extent = TextExtent(font_, caption_);
        ::SetWindowPos(window_, nullptr, 0, 0, extent.cx + 2 * BorderWidth(), extent.cy + 2 * BorderWidth(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::wstring caption_;
    HFONT font_ = nullptr;
    LabelBorder border_ = LabelBorder::None;
    std::uint32_t foreColor_ = 0x000000;
    bool autoSize_ = false;
};

LabelNative& NativeOf(const Label& label) { return static_cast<LabelNative&>(label.Native()); }

// ---- ImageControl

class ImageNative final : public TransparentNative {
public:
    explicit ImageNative(Container* container)
    {
        Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, ParentWindow(container));
    }
    void SetPicture(const Image& picture)
    {
        picture_ = picture;
        if (!picture.IsNull())
            ::SetWindowPos(window_, nullptr, 0, 0, picture.Width(), picture.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(window_, nullptr, TRUE);
    }

protected:
    void Paint(HDC dc, const ::RECT&) override
    {
        if (!picture_.IsNull())
            PaintPicture(dc, picture_, {0, 0, picture_.Width(), picture_.Height()});
    }

private:
    Image picture_;
};

// ---- CommandButton

// The system's push button, drawn by us in the classic look (the system's own face follows the
// desktop's theme): its face colour, the bevel, the caption centred.
class ButtonNative final : public NativeControl {
public:
    static constexpr int kFocusInset = 4;

    ButtonNative(Container* container, std::function<void()>& click) : click_(click)
    {
        Create(L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_OWNERDRAW, 0, ParentWindow(container));
        // Tab goes through the buttons in the order they were made, as on Linux: the system's order
        // is that of its windows, where each new one comes first. The first button of a form takes
        // the focus when the form is shown.
        ::SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const HWND form = ::GetAncestor(window_, GA_ROOT);
        if (form && !::GetPropW(form, kFirstFocusProperty))
            ::SetPropW(form, kFirstFocusProperty, window_);
    }
    void Notify(UINT message, WPARAM wParam) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && click_)
            click_();
    }
    void Draw(const DRAWITEMSTRUCT& item)
    {
        const HDC dc = item.hDC;
        const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
        const bool down = item.itemState & ODS_SELECTED;
        DrawClassicButton(dc, w, h, face, down);
        const std::wstring text = WindowText(window_);
        const HGDIOBJ oldFont = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::RECT area{down ? 1 : 0, down ? 1 : 0, w + (down ? 1 : 0), h + (down ? 1 : 0)};
        constexpr UINT kFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        if (item.itemState & ODS_DISABLED) {
            ::RECT etched{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
            ::SetTextColor(dc, ToColorRef(kColor3DHighlight));
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &etched, kFlags);
            ::SetTextColor(dc, ToColorRef(kColor3DShadow));
        } else {
            ::SetTextColor(dc, 0);
        }
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, kFlags);
        ::SelectObject(dc, oldFont);
        // The button that Space would press shows the dotted frame inside its bevel.
        if (item.itemState & ODS_FOCUS) {
            ::RECT focus{kFocusInset, kFocusInset, w - kFocusInset, h - kFocusInset};
            ::DrawFocusRect(dc, &focus);
        }
    }

    std::uint32_t face = kColor3DFace;
    HFONT font = nullptr;

private:
    std::function<void()>& click_;
};

} // namespace

namespace {

bool DrawOwnedButton(const DRAWITEMSTRUCT& item)
{
    if (item.CtlType != ODT_BUTTON)
        return false;
    auto* button = dynamic_cast<ButtonNative*>(NativeOf(item.hwndItem));
    if (!button)
        return false;
    button->Draw(item);
    return true;
}

// ---- ScrollBar

class ScrollNative final : public NativeControl {
public:
    ScrollNative(ScrollOrientation orientation, Container* container, std::function<void(int)> moved)
        : moved_(std::move(moved))
    {
        Create(L"SCROLLBAR", WS_CHILD | WS_VISIBLE | (orientation == ScrollOrientation::Vertical ? SBS_VERT : SBS_HORZ),
               0, ParentWindow(container));
    }
    void Notify(UINT message, WPARAM wParam) override
    {
        if (message != WM_VSCROLL && message != WM_HSCROLL)
            return;
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        ::GetScrollInfo(window_, SB_CTL, &info);
        int position = info.nPos;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: position -= smallChange; break;
        case SB_LINEDOWN: position += smallChange; break;
        case SB_PAGEUP: position -= largeChange; break;
        case SB_PAGEDOWN: position += largeChange; break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_TOP: position = info.nMin; break;
        case SB_BOTTOM: position = info.nMax; break;
        default: return;
        }
        position = std::clamp(position, info.nMin, info.nMax);
        if (position != info.nPos)
            moved_(position);
    }
    int Position() const { return ::GetScrollPos(window_, SB_CTL); }

    int smallChange = 1;
    int largeChange = 1;

private:
    std::function<void(int)> moved_;
};

ScrollNative& NativeOf(const ScrollBar& bar) { return static_cast<ScrollNative&>(bar.Native()); }

} // namespace

Label::Label(Container* container) : Control(container, NativeControlPtr(new LabelNative(container)))
{
    auto& native = static_cast<LabelNative&>(Native());
    native.mouseDown = &MouseDown;
    native.mouseUp = &MouseUp;
}

void Label::SetAutoSize(bool autoSize) { NativeOf(*this).SetAutoSize(autoSize); }
void Label::SetBorder(LabelBorder border) { NativeOf(*this).SetBorder(border); }
void Label::SetFont(const Font& font) { NativeOf(*this).SetFont(font); }
void Label::SetForeColor(std::uint32_t color) { NativeOf(*this).SetForeColor(color); }

void Label::SetCaption(const std::string& text)
{
    text_ = text;
    NativeOf(*this).SetCaption(text);
}

ImageControl::ImageControl(Container* container) : Control(container, NativeControlPtr(new ImageNative(container)))
{
    auto& native = static_cast<ImageNative&>(Native());
    native.mouseDown = &MouseDown;
    native.mouseUp = &MouseUp;
}

void ImageControl::SetPicture(const Image& picture)
{
    picture_ = picture;
    static_cast<ImageNative&>(Native()).SetPicture(picture);
}

CommandButton::CommandButton(Container* container)
    : Control(container, NativeControlPtr(new ButtonNative(container, Click)))
{
}

void CommandButton::SetCaption(const std::string& text) { ::SetWindowTextW(Native().Window(), Wide(text).c_str()); }

std::string CommandButton::Caption() const { return Utf8(WindowText(Native().Window())); }

void CommandButton::SetFont(const Font& font)
{
    static_cast<ButtonNative&>(Native()).font = ToolkitFont(font);
    // The button draws itself with it; the system keeps it too, for whoever asks the button its font.
    ::SendMessageW(Native().Window(), WM_SETFONT, reinterpret_cast<WPARAM>(ToolkitFont(font)), TRUE);
}

void CommandButton::SetBackColor(std::uint32_t color)
{
    static_cast<ButtonNative&>(Native()).face = color;
    ::InvalidateRect(Native().Window(), nullptr, TRUE);
}

ScrollBar::ScrollBar(ScrollOrientation orientation, Container* container)
    : Control(container, NativeControlPtr(new ScrollNative(orientation, container, [this](int position) {
                  ::SetScrollPos(Native().Window(), SB_CTL, position, TRUE);
                  if (!applying_ && Change)
                      Change();
              })))
{
    ApplyRange();
}

// The system's bar runs from its minimum at the top; where Min lies above Max the values are
// mirrored, so that the top end still shows Min.
int ScrollBar::ToNative(int value) const { return Inverted() ? min_ + max_ - value : value; }

int ScrollBar::Value() const
{
    const int value = NativeOf(*this).Position();
    return Inverted() ? min_ + max_ - value : value;
}

void ScrollBar::SetMin(int min)
{
    const int kept = Value();
    min_ = min;
    ApplyRange();
    SetValue(std::clamp(kept, std::min(min_, max_), std::max(min_, max_)));
}

void ScrollBar::SetMax(int max)
{
    const int kept = Value();
    max_ = max;
    ApplyRange();
    SetValue(std::clamp(kept, std::min(min_, max_), std::max(min_, max_)));
}

void ScrollBar::SetValue(int value)
{
    if (value < std::min(min_, max_) || value > std::max(min_, max_))
        Fail("ScrollBar.Value", "invalid property value");
    const int before = Value();
    ::SetScrollPos(Native().Window(), SB_CTL, ToNative(value), TRUE);
    if (value != before && !applying_ && Change)
        Change();
}

void ScrollBar::SetSmallChange(int step) { NativeOf(*this).smallChange = step; }
void ScrollBar::SetLargeChange(int step) { NativeOf(*this).largeChange = step; }

void ScrollBar::ApplyRange()
{
    // Re-ranging must not report a change of its own; the caller sets the value afterwards.
    applying_ = true;
    ::SetScrollRange(Native().Window(), SB_CTL, std::min(min_, max_), std::max(min_, max_), TRUE);
    applying_ = false;
}

} // namespace fendra
