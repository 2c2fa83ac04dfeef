// The tests' view of the toolkit's windows over Win32: windows read back through the system's own
// calls, drawn into memory with WM_PRINTCLIENT, and the messages a user's mouse and keys would send.
// (The still window's look-up and state are in win32_still_window.cpp, beside the window.)

#include "platform/toolkit/probe.h"

#include "platform/base/win32_api.h"

#include <algorithm>
#include <vector>

#include "platform/base/win32_handle.h"
#include "platform/base/win32_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/win32_controls.h"

namespace fendra::probe {

namespace {

HWND WindowOf(const Control& control) { return control.Native().Window(); }

// A 32-bit top-down bitmap of `width` x `height` selected into a memory device context.
class MemoryBitmap {
public:
    MemoryBitmap(int width, int height) : width_(width), height_(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = ::CreateCompatibleDC(nullptr);
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = ::SelectObject(dc_, bitmap_);
    }
    ~MemoryBitmap()
    {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    HDC Dc() const { return dc_; }
    Image Take() const
    {
        ::GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits_);
        std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        return Image(width_, height_, false, std::move(pixels));
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

// Draws `window` at `origin` of the device context, then its shown children from the bottom of their
// order up, as the screen would show them.
void PrintTree(HWND window, HDC dc, ::POINT origin)
{
    ::POINT previous{};
    ::SetViewportOrgEx(dc, origin.x, origin.y, &previous);
    ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    const HWND top = ::GetWindow(window, GW_CHILD);
    for (HWND child = top ? ::GetWindow(top, GW_HWNDLAST) : nullptr; child; child = ::GetWindow(child, GW_HWNDPREV)) {
        if (!(::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        ::RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<::POINT*>(&r), 1);
        PrintTree(child, dc, {origin.x + r.left, origin.y + r.top});
    }
}

// Whether input reaches the window: neither it nor a window it lies in is disabled.
bool TakesInput(HWND window)
{
    for (HWND w = window; w && (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD); w = ::GetParent(w))
        if (!::IsWindowEnabled(w))
            return false;
    return ::IsWindowEnabled(window) != 0;
}

UINT ButtonMessage(int button, bool down)
{
    switch (button) {
    case vbRightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case vbMiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

WPARAM ButtonKeys(int button)
{
    switch (button) {
    case vbRightButton: return MK_RBUTTON;
    case vbMiddleButton: return MK_MBUTTON;
    default: return MK_LBUTTON;
    }
}

void SendButton(HWND window, int button, bool down, int x, int y)
{
    // The system gives a disabled window no mouse input.
    if (!TakesInput(window))
        return;
    ::SendMessageW(window, ButtonMessage(button, down), down ? ButtonKeys(button) : 0, MAKELPARAM(x, y));
}

// The width and the line height of `text` in `font`, as a label fits itself to it.
Size ExtentIn(HFONT font, const std::string& text)
{
    const SIZE extent = fendra::TextExtent(font, Wide(text));
    return {extent.cx, extent.cy};
}

} // namespace

Image GrabShown(Hwnd window)
{
    const HWND hwnd = ToHwnd(window);
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::RECT client{};
    ::GetClientRect(hwnd, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return {};
    MemoryBitmap bitmap(client.right, client.bottom);
    const HDC dc = ::GetDC(hwnd);
    ::BitBlt(bitmap.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, dc);
    return bitmap.Take();
}

bool LiesIn(const Control& control, Container& container)
{
    return ::GetParent(WindowOf(control)) == container.ClientNative().Window();
}

RECT ClientArea(Container& container)
{
    // The client window's rectangle in the container's own window.
    const HWND window = container.ClientNative().Window();
    ::RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetAncestor(window, GA_PARENT), reinterpret_cast<::POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

bool Hidden(const Control& control) { return !(::GetWindowLongW(WindowOf(control), GWL_STYLE) & WS_VISIBLE); }

Font ShownFont(const Control& control)
{
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(WindowOf(control), WM_GETFONT, 0, 0));
    if (!font)
        return {};
    LOGFONTW asked{};
    ::GetObjectW(font, sizeof(asked), &asked);
    // The face the system found for the font, which may stand in for the one asked.
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return Font{Utf8(face), asked.lfHeight < 0 ? -asked.lfHeight : asked.lfHeight, asked.lfUnderline != 0};
}

std::string ShownText(const Control& control) { return Utf8(WindowText(WindowOf(control))); }

Size TextExtent(const Font& font, const std::string& text) { return ExtentIn(ToolkitFont(font), text); }

Size ShownTextExtent(const Control& control, const std::string& text)
{
    // A control given no font draws with the system's default one, which the toolkit's TextExtent
    // takes for none.
    return ExtentIn(reinterpret_cast<HFONT>(::SendMessageW(WindowOf(control), WM_GETFONT, 0, 0)), text);
}

PointerState ShownPointer(const Control& control)
{
    // The pointer the window sets as the mouse comes over its client area.
    const HWND window = WindowOf(control);
    ::SetCursor(nullptr);
    ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HCURSOR cursor = ::GetCursor();
    PointerState state;
    if (!cursor || cursor == ::LoadCursorW(nullptr, IDC_ARROW) || cursor == ::LoadCursorW(nullptr, IDC_HAND))
        return state;
    ICONINFO info{};
    if (::GetIconInfo(cursor, &info)) {
        state.ownPicture = true;
        state.hotSpotX = static_cast<int>(info.xHotspot);
        state.hotSpotY = static_cast<int>(info.yHotspot);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
    return state;
}

Image Drawn(const Control& control, std::uint32_t background)
{
    const HWND window = WindowOf(control);
    ::RECT client{};
    ::GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return {};
    MemoryBitmap bitmap(client.right, client.bottom);
    const HBRUSH brush = ::CreateSolidBrush(ToColorRef(background));
    ::FillRect(bitmap.Dc(), &client, brush);
    ::DeleteObject(brush);
    PrintTree(window, bitmap.Dc(), {0, 0});
    return bitmap.Take();
}

std::uint32_t FaceColor(const Control& button)
{
    // The face as the button draws it: inside its 2-pixel bevel, left of any centred caption.
    const Image drawn = Drawn(button, 0x000000);
    return drawn.IsNull() ? 0 : drawn.Pixel(3, drawn.Height() / 2) & 0xFFFFFFu;
}

FormState StateOf(Form& form)
{
    const HWND window = form.ClientNative().Window();
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    ::RECT client{};
    ::GetClientRect(window, &client);
    FormState state;
    state.title = Utf8(WindowText(window));
    state.client = {client.right, client.bottom};
    state.visible = ::IsWindowVisible(window) != 0;
    state.fixedSize = !(style & WS_THICKFRAME);
    state.minMaxButtons = (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    state.hasIcon = ::SendMessageW(window, WM_GETICON, ICON_BIG, 0) != 0;
    ::POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    state.clientOrigin = {origin.x, origin.y};
    return state;
}

void Show(Form& form) { ::ShowWindow(form.ClientNative().Window(), SW_SHOW); }

void PressCloseBox(Form& form) { ::SendMessageW(form.ClientNative().Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }

void QueueCloseBox(Form& form) { ::PostMessageW(form.ClientNative().Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }

void PressMouse(Control& control, int button, int x, int y) { SendButton(WindowOf(control), button, true, x, y); }

void ReleaseMouse(Control& control, int button, int x, int y) { SendButton(WindowOf(control), button, false, x, y); }

void ClickAt(Control& control, int x, int y)
{
    const HWND window = WindowOf(control);
    if (!TakesInput(window))
        return;
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (::lstrcmpiW(className, L"ScrollBar") != 0) {
        // Both at once, with nothing of the window system's between them (a change of focus would
        // take the press back).
        ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        return;
    }
    // The system's scroll bar follows a press in a loop of its own until the button is released: the
    // release waits in the queue before the press is sent, and whatever is left of it afterwards is
    // handled before the call returns.
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    MSG message{};
    while (::PeekMessageW(&message, window, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&message);
}

void Click(Control& control) { ClickAt(control, control.Width() / 2, control.Height() / 2); }

POINT ArrowCentre(ScrollBar& bar, bool upper)
{
    // The system's vertical bar: its arrows are as high as the bar is wide, or share a bar too short
    // for that (and for a thumb) half and half.
    const int width = bar.Width(), height = bar.Height();
    const int arrow = std::min(width, height / 2);
    return {width / 2, upper ? arrow / 2 : height - arrow + arrow / 2};
}

int ShownPosition(const ScrollBar& bar) { return ::GetScrollPos(WindowOf(bar), SB_CTL); }

void PressEscape(Control* control, Form& form)
{
    const HWND window = control ? WindowOf(*control) : form.ClientNative().Window();
    ::SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    ::SendMessageW(window, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

// GDI says nothing of what it is asked to draw.
ToolkitWarnings::ToolkitWarnings() = default;
ToolkitWarnings::~ToolkitWarnings() = default;
std::string ToolkitWarnings::Text() const { return {}; }

} // namespace fendra::probe
