#pragma once
// The forms toolkit's controls over Win32: the native window every control has. Our own controls
// (labels, image controls, picture boxes, the form) are windows of the toolkit's own class that hand
// their messages to their NativeControl; buttons and scroll bars are the system's controls, whose
// notifications reach their parent and are handed on to theirs.

#include "platform/base/win32_api.h"

#include <functional>
#include <string>

#include "platform/toolkit/appearance.h"
#include "platform/toolkit/control.h"

namespace fendra {

// The property of a form that names its first button, which takes the focus when the form is shown.
inline constexpr const wchar_t* kFirstFocusProperty = L"Fendra.FirstFocus";

class NativeControl {
public:
    virtual ~NativeControl();
    HWND Window() const { return window_; }
    // A message for the window; false leaves it to the default handling.
    virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // A notification of a system control (WM_COMMAND, WM_HSCROLL, WM_VSCROLL), sent to its parent.
    virtual void Notify(UINT message, WPARAM wParam) { (void)message, (void)wParam; }
    // Paints what a transparent child at `origin` (this window's client coordinates) shows behind it.
    virtual void PaintBackground(HDC dc, ::POINT origin, SIZE size);
    void SetPointer(const Pointer& pointer);
    // Sets the control's own pointer for a WM_SETCURSOR over its client area; false where it has none.
    bool ShowPointer(LPARAM hitTest);

protected:
    // Makes the window: of the toolkit's own class when `systemClass` is null.
    void Create(const wchar_t* systemClass, DWORD style, DWORD exStyle, HWND parent, const wchar_t* text = L"");
    HWND window_ = nullptr;
    HCURSOR cursor_ = nullptr;
    bool ownCursor_ = false;
};

// The window that a container's controls are made in; the hidden owner window without a container.
HWND ParentWindow(Container* container);
// The toolkit's number for a mouse message's button, and for its shift state.
int ToolkitButton(UINT message);
int ToolkitShift(WPARAM keys);
// A GDI font for the toolkit's font, made once for each face, size and underline; the dialog's face
// becomes the system's own Japanese dialog font where the system has it.
HFONT ToolkitFont(const Font& font);
COLORREF ToColorRef(std::uint32_t rgb);
// The classic face colour's brush.
HBRUSH FaceBrush();
// The classic sunken border, 2 pixels wide, along the edges of `width` x `height`.
void DrawClassicSunkenBorder(HDC dc, int width, int height);
// The width of `text` in `font` (the GUI font for none) and the font's line height, in pixels.
SIZE TextExtent(HFONT font, const std::wstring& text);
// The window's text, as the system keeps it.
std::wstring WindowText(HWND window);
// A system icon or cursor drawn from a picture with alpha; null for a null picture.
HICON IconFromPicture(const Image& picture, bool cursor, int hotSpotX, int hotSpotY);

} // namespace fendra
