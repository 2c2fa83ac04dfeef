// The form over Win32: a top-level window with the fixed dialog frame (caption and close box), its
// client area in the classic face colour, shown modally by a message loop of its own.

#include "platform/toolkit/form.h"

#include <algorithm>
#include <cmath>

#include "platform/base/win32_text.h"
#include "platform/toolkit/toolkit.h"
#include "platform/toolkit/win32_controls.h"

namespace fendra {

namespace {

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

class FormNative final : public NativeControl {
public:
    explicit FormNative(Form& form) : form_(form)
    {
        // Owned by the toolkit's hidden window, so that the form keeps out of the task bar when asked.
        Create(nullptr, kFormStyle, kFormExStyle, nullptr);
    }

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_CLOSE:
            // The window goes only through Close, which asks the query first.
            form_.Close(vbFormControlMenu);
            return true;
        case WM_ERASEBKGND: {
            ::RECT r{};
            ::GetClientRect(window_, &r);
            ::FillRect(reinterpret_cast<HDC>(wParam), &r, FaceBrush());
            result = 1;
            return true;
        }
        case WM_CTLCOLORSCROLLBAR:
            result = reinterpret_cast<LRESULT>(FaceBrush());
            return true;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE && ::IsChild(window_, ::GetFocus()))
                focused_ = ::GetFocus();
            return NativeControl::Message(message, wParam, lParam, result);
        case WM_SETFOCUS: {
            // As a dialog's: the focus is on a button, the first one at the start and the one that
            // had it when the window comes back, so that Space presses it and Tab goes on from it.
            HWND target = ::IsChild(window_, focused_) ? focused_ : static_cast<HWND>(::GetPropW(window_, kFirstFocusProperty));
            if (!::IsChild(window_, target))
                target = ::GetNextDlgTabItem(window_, nullptr, FALSE);
            if (target)
                ::SetFocus(target);
            return true;
        }
        default:
            return NativeControl::Message(message, wParam, lParam, result);
        }
    }

    void SetIcon(HICON icon)
    {
        if (icon_)
            ::DestroyIcon(icon_);
        icon_ = icon;
        ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }

    ~FormNative() override
    {
        if (icon_)
            ::DestroyIcon(icon_);
    }

private:
    Form& form_;
    HWND focused_ = nullptr; // the control that had the focus when the window was last left
    HICON icon_ = nullptr;
};

} // namespace

Form::Form(Toolkit& toolkit) : toolkit_(toolkit), native_(new FormNative(*this)) {}

Form::~Form() = default;

void Form::ApplyGeometry()
{
    // The client area is the classic frame's: 3 pixels in from each side and below a 19-pixel caption,
    // wherever the system's own frame lies around it, so every control sits where it does on Linux.
    const int w = std::max(1, width_ - 2 * kFrameBorder);
    const int h = std::max(1, height_ - 2 * kFrameBorder - kCaptionHeight);
    ::RECT frame{0, 0, w, h};
    ::AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    const int x = left_ + kFrameBorder + frame.left;
    const int y = top_ + kFrameBorder + kCaptionHeight + frame.top;
    ::SetWindowPos(native_->Window(), nullptr, x, y, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetCaption(const std::string& caption) { ::SetWindowTextW(native_->Window(), Wide(caption).c_str()); }

void Form::SetIcon(const Image& icon)
{
    static_cast<FormNative&>(*native_).SetIcon(IconFromPicture(icon, false, 0, 0));
}

// The classic face colour is the form's own background already.
void Form::ApplyClassicLook() { ::InvalidateRect(native_->Window(), nullptr, TRUE); }

Hwnd Form::hWnd() { return static_cast<Hwnd>(reinterpret_cast<std::intptr_t>(native_->Window())); }

void Form::ShowModal()
{
    unloaded_ = false;
    Form_Load();
    if (unloaded_)
        return;
    const HWND window = native_->Window();
    if (showInTaskbar_)
        ::SetWindowLongPtrW(window, GWL_EXSTYLE, ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    MSG message{};
    while (!unloaded_) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit request belongs to the event dispatch around the dialog, if any.
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // The dialog's keys: Tab and Shift+Tab move between the buttons, Space presses the one that
        // has the focus. Escape and Enter ask the form for commands it does not have: the form
        // closes only by its buttons or its close box.
        if (::IsDialogMessageW(window, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::ShowWindow(window, SW_HIDE);
}

// The window goes from the screen at once, as it is unloaded; the form's message loop, woken, sees
// the form unloaded.
void Form::EndModal()
{
    ::ShowWindow(native_->Window(), SW_HIDE);
    ::PostMessageW(native_->Window(), WM_NULL, 0, 0);
}

} // namespace fendra
