// The saver's full-screen window on Windows: a top-most popup over the whole desktop, the frame drawn
// into it by GDI, scaled to the main screen with the aspect kept and black bars.

#include "platform/display/full_screen_window.h"

#include "platform/base/win32_api.h"

#include <dwmapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/win32_handle.h"
#include "platform/base/win32_text.h"
#include "platform/display/frame_trace.h"
#include "platform/display/win32_frame_painter.h"
#include "platform/display/win32_refresh_timer.h"

namespace fendra {

namespace {

constexpr wchar_t kWindowClass[] = L"Fendra_Saver";

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterSaverClass()
{
    // The static runs the registration once in the process and keeps its result, so later windows
    // reuse the class instead of registering the name again, which would fail.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = SaverWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // With no background brush, and WM_ERASEBKGND answered as done, the system never clears
        // the window between paints, which would flicker.
        windowClass.hbrBackground = nullptr;
        windowClass.lpszClassName = kWindowClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        Fail("CreateWindowEx", "the saver's window class cannot be registered");
}

// What the window procedure reaches through the window's user data.
struct SaverState {
    std::wstring title;
    DisplayMode mode;
    FullScreenWindow::Input input;
    // Set during WM_NCCREATE, before CreateWindowExW has returned, and null again after Close.
    HWND window = nullptr;
    bool fullScreen = false;
    bool closeRequested = false;
    FramePainter painter;
    RefreshTimer timer;
    // What the measuring scripts are told of the frames put on screen.
    FrameTrace trace;

    // The window covers every screen; the frame is fitted to the main one, where the system's own
    // coordinates start.
    void Layout()
    {
        // The virtual screen's corner is negative when a monitor lies left of or above the main
        // one. With a 1920-wide monitor to the left, x is -1920, so a 1920x1080 main screen at the
        // same height runs from 1920 to 3840 in client coordinates.
        const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
        const int y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
        const int width = std::max(1, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
        const int height = std::max(1, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
        ::SetWindowPos(window, HWND_TOPMOST, x, y, width, height, SWP_NOACTIVATE | SWP_NOREDRAW);
        const RECT main{-x, -y, -x + ::GetSystemMetrics(SM_CXSCREEN), -y + ::GetSystemMetrics(SM_CYSCREEN)};
        painter.Configure(mode.width, mode.height, {0, 0, width, height}, main);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_KEYDOWN:
        // System keys are handled here and not passed on, so Alt+F4 counts as a key press and does
        // not become a WM_CLOSE.
        case WM_SYSKEYDOWN:
            if (input.keyDown)
                input.keyDown();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (input.mouseDown)
                input.mouseDown();
            return 0;
        case WM_MOUSEMOVE:
            // Each half of lParam is a signed 16-bit coordinate; without the cast to short, 0xFFFF
            // would read as 65535 instead of -1.
            if (input.mouseMove)
                input.mouseMove(static_cast<float>(static_cast<short>(LOWORD(lParam))),
                                static_cast<float>(static_cast<short>(HIWORD(lParam))));
            return 0;
        case WM_CLOSE:
            // Closing the window asks the saver to stop; the frame loop ends it cleanly.
            closeRequested = true;
            // Passing the message on to DefWindowProcW would destroy the window while the frame
            // loop still uses it.
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
            // The bars are painted on this path only, as Present draws just the frame.
            const HDC dc = ::BeginPaint(window, &paint);
            painter.Repaint(dc);
            ::EndPaint(window, &paint);
            return 0;
        }
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }
};

} // namespace

// Deriving from SaverState lets the window procedure, which cannot name the private Impl, work on
// the same object.
struct FullScreenWindow::Impl : SaverState {};

namespace {

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Creation hands the state over through lpCreateParams, and storing it here lets all later
    // messages find it. WM_NCCREATE itself then goes on through Handle to DefWindowProcW, whose
    // answer lets the creation continue.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* state = static_cast<SaverState*>(create->lpCreateParams);
        state->window = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    }
    auto* impl = reinterpret_cast<SaverState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE find no state yet and get the default handling.
    if (!impl || impl->window != window)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return impl->Handle(message, wParam, lParam);
}

} // namespace

FullScreenWindow::FullScreenWindow(const std::string& title, const DisplayMode& mode, Input input)
    : impl_(std::make_unique<Impl>())
{
    impl_->title = Wide(title);
    impl_->mode = mode;
    impl_->input = std::move(input);
}

FullScreenWindow::~FullScreenWindow()
{
    // The state is still alive here, as impl_ is released only after this body, so the messages
    // DestroyWindow sends can reach it.
    if (impl_->window)
        ::DestroyWindow(impl_->window);
}

Hwnd FullScreenWindow::Create()
{
    // A second call returns the existing window. A new one starts hidden at the mode's size, and
    // Layout then stretches it over the whole desktop. The pointer is cast to SaverState because
    // the window procedure casts it back from void to exactly that type.
    if (!impl_->window) {
        RegisterSaverClass();
        // Top-most, and a tool window, so that it keeps out of the task bar.
        impl_->window = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kWindowClass, impl_->title.c_str(), WS_POPUP,
                                          0, 0, impl_->mode.width, impl_->mode.height, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), static_cast<SaverState*>(impl_.get()));
        if (!impl_->window)
            Fail("CreateWindowEx", "the saver's window cannot be made");
        impl_->Layout();
    }
    return FromHwnd(impl_->window);
}

void FullScreenWindow::Show()
{
    HWND window = impl_->window;
    if (!window)
        return;
    // A window that is already visible is not shown again, but it is still raised to the top and
    // given the keyboard focus.
    if (!::IsWindowVisible(window))
        ::ShowWindow(window, SW_SHOW);
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(window);
    ::SetFocus(window);
}

// Only WM_CLOSE sets the flag and nothing clears it, so the answer stays true once given; the
// window's messages must be dispatched for it to change.
bool FullScreenWindow::StopRequested() { return impl_->closeRequested; }

void FullScreenWindow::Close()
{
    impl_->trace.Report();
    // Hiding needs the handle, so it comes before the destruction; clearing the handle afterwards
    // keeps a second Close or the destructor from destroying it twice.
    LeaveFullScreen();
    if (impl_->window) {
        ::DestroyWindow(impl_->window);
        impl_->window = nullptr;
    }
}

std::vector<DisplayMode> FullScreenWindow::Modes() { return {impl_->mode}; }

bool FullScreenWindow::HasHardwareDevice() { return true; }

std::size_t FullScreenWindow::VideoMemoryBytes() { return kScreenVideoMemoryBytes; }

void FullScreenWindow::EnterFullScreen(Hwnd)
{
    // Entering again while full screen neither restarts the timer nor lays the window out anew.
    if (impl_->fullScreen)
        return;
    impl_->fullScreen = true;
    // Screens may have changed since Create, so the layout is worked out again. This also resets
    // the painter's copy to black, so no frame from an earlier showing reappears.
    impl_->Layout();
    impl_->timer.Start();
    Show();
}

void FullScreenWindow::LeaveFullScreen()
{
    if (!impl_->fullScreen)
        return;
    impl_->fullScreen = false;
    // The window is only hidden, so EnterFullScreen can show the same one again.
    if (impl_->window)
        ::ShowWindow(impl_->window, SW_HIDE);
}

// The desktop's real mode never changes: the window scales the picture of its one mode to the screen.
void FullScreenWindow::SetMode(const DisplayMode&) {}

void FullScreenWindow::RestoreMode() {}

void FullScreenWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch,
                               const std::vector<RECT>*)
{
    // Take copies as many pixels as the mode has, whatever size is passed here, so a smaller
    // buffer would be read past its end.
    if (width != impl_->mode.width || height != impl_->mode.height || !pixels)
        Fail("Flip", "the front buffer is not the size of the display mode");
    // The copy is made even while the window is hidden, so the WM_PAINT that follows its showing
    // draws the latest frame. The list of changed parts is ignored: the whole frame is copied and
    // drawn each time.
    impl_->painter.Take(pixels, pitch);
    if (!impl_->window || !::IsWindowVisible(impl_->window))
        return;
    const HDC dc = ::GetDC(impl_->window);
    impl_->painter.PaintFrame(dc);
    ::ReleaseDC(impl_->window, dc);
    impl_->trace.Shown();
}

void FullScreenWindow::WaitForRefresh() { impl_->timer.Wait(); }

// Frames are painted from a copy in ordinary memory, which the system does not take away as it may
// a DirectDraw surface.
bool FullScreenWindow::SurfacesLost() { return false; }

} // namespace fendra
