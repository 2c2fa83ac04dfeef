// The still window over Win32: a borderless black popup that paints its one picture with GDI.

#include "platform/toolkit/still_window.h"

#include "platform/base/win32_api.h"

#include <map>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/win32_handle.h"
#include "platform/base/win32_text.h"
#include "platform/toolkit/probe.h"
#include "platform/toolkit/win32_controls.h"
#include "platform/toolkit/win32_picture_paint.h"

namespace fendra {

namespace {

constexpr wchar_t kWindowClass[] = L"Fendra_Still";

class Win32StillWindow;
// The still windows that live, for the tests' look-up by name.
std::vector<Win32StillWindow*> liveWindows;
LRESULT CALLBACK StillWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registration runs once, on the first still window, and its outcome is kept in the static: after
// a failure each later call fails too, without another try.
void RegisterStillClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = StillWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = kWindowClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        Fail("CreateWindowEx", "the still window's class cannot be registered");
}

// The object and its window live and die together, whichever goes first: WM_NCDESTROY deletes the
// object, and the destructor destroys a window that is still there. It must therefore be made with
// new, as MakeStillWindow does.
class Win32StillWindow final : public StillWindow {
public:
    explicit Win32StillWindow(const StillWindowDesign& design)
        : name_(design.name), pictureName_(design.pictureName), picture_(design.picture), box_(design.pictureBox)
    {
        // CreateWindowExW finds the class by name, so it has to be registered first.
        RegisterStillClass();
        // A popup that takes no focus and keeps out of the task bar until someone gives it a parent.
        window_ = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kWindowClass, Wide(design.title).c_str(),
                                    WS_POPUP | WS_CLIPCHILDREN, 0, 0, design.width, design.height, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), this);
        if (!window_)
            Fail("CreateWindowEx", "the still window cannot be made");
        liveWindows.push_back(this);
    }

    // Clearing the user data before DestroyWindow makes StillWindowProc pass the final messages to
    // DefWindowProcW. Without that, WM_DESTROY would run Closed and WM_NCDESTROY would delete this
    // object a second time.
    ~Win32StillWindow() override
    {
        std::erase(liveWindows, this);
        // Deleted by whoever holds it rather than by its window's going: the window goes too, quietly.
        if (window_) {
            ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            ::DestroyWindow(window_);
        }
    }

    const std::string& Name() const { return name_; }
    const std::string& PictureName() const { return pictureName_; }
    const Image& Picture() const { return picture_; }
    const RECT& PictureBox() const { return box_; }
    HWND Window() const { return window_; }

    Hwnd Handle() override { return FromHwnd(window_); }

    void SetGeometry(int left, int top, int width, int height) override
    {
        ::SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void PlacePicture(int left, int top, int width, int height) override
    {
        // The box holds edges, not a size: left 10, top 20, width 300 and height 200 give {10, 20,
        // 310, 220}.
        box_ = {left, top, left + width, top + height};
        ::InvalidateRect(window_, nullptr, TRUE);
    }

    // SW_SHOWNA shows the window without activating it.
    void Show() override { ::ShowWindow(window_, SW_SHOWNA); }

    void Every(int milliseconds, std::function<void()> tick) override
    {
        // Each call takes a fresh id, since SetTimer with an id already in use on this window
        // would replace that timer. WM_TIMER brings the id back in wParam, which is how Dispatch
        // finds the tick.
        const UINT_PTR id = nextTimer_++;
        ticks_[id] = std::move(tick);
        ::SetTimer(window_, id, static_cast<UINT>(milliseconds), nullptr);
    }

    // The companion is held until this object is destroyed.
    void Keep(std::shared_ptr<void> companion) override { kept_.push_back(std::move(companion)); }

    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        // BeginPaint also validates the update region; without it the system would keep sending
        // WM_PAINT.
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = ::BeginPaint(window, &paint);
            PaintPicture(dc, picture_, box_);
            ::EndPaint(window, &paint);
            return 0;
        }
        case WM_TIMER: {
            const auto it = ticks_.find(wParam);
            if (it != ticks_.end())
                it->second();
            return 0;
        }
        // Closed runs while the window still exists. DestroyWindow then sends WM_DESTROY, where
        // closed_ stops a second run, and WM_NCDESTROY, which deletes this object; so no member
        // may be used after that call.
        case WM_CLOSE:
            RunClosed();
            ::DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // A parent that goes takes its child windows with it, those of another program too: the
            // preview then goes as if it had been closed.
            RunClosed();
            return 0;
        case WM_NCDESTROY:
            // The toolkit owns the window object; it goes with its window.
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            // With the handle null, the destructor does not destroy the window again.
            window_ = nullptr;
            delete this;
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }

private:
    void RunClosed()
    {
        if (closed_)
            return;
        // Set before the call, so that a handler which closes the window again does not re-enter
        // itself.
        closed_ = true;
        if (Closed)
            Closed();
    }

    HWND window_ = nullptr;
    bool closed_ = false;
    std::string name_;
    std::string pictureName_;
    Image picture_;
    RECT box_;
    std::map<UINT_PTR, std::function<void()>> ticks_;
    UINT_PTR nextTimer_ = 1;
    std::vector<std::shared_ptr<void>> kept_;
};

LRESULT CALLBACK StillWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The constructor passed this as the creation parameter, and it is stored here for the
    // messages that follow. Any message that comes earlier finds no object and gets the default
    // handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* still = reinterpret_cast<Win32StillWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!still)
        return ::DefWindowProcW(window, message, wParam, lParam);
    return still->Dispatch(window, message, wParam, lParam);
}

} // namespace

// The caller gets a reference to an object that deletes itself with its window, so it must not be
// used after that.
StillWindow& MakeStillWindow(const StillWindowDesign& design) { return *new Win32StillWindow(design); }

// With several windows of one name, the one made first is found; null means that none lives.
StillWindow* probe::FindStillWindow(const std::string& name)
{
    for (Win32StillWindow* window : liveWindows)
        if (window->Name() == name)
            return window;
    return nullptr;
}

probe::StillWindowState probe::StateOf(StillWindow& window)
{
    // The cast throws std::bad_cast for any other kind of StillWindow.
    const auto& still = dynamic_cast<const Win32StillWindow&>(window);
    const HWND hwnd = still.Window();
    probe::StillWindowState state;
    state.title = Utf8(WindowText(hwnd));
    ::RECT r{};
    ::GetWindowRect(hwnd, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<::POINT*>(&r), 2);
    // The edges are now relative to the parent's client area: a window at 500 on the screen, in a
    // parent whose client area starts at 480, reports 20. Without a parent they stay screen
    // coordinates.
    state.geometry = {r.left, r.top, r.right, r.bottom};
    state.visible = ::IsWindowVisible(hwnd) != 0;
    state.framed = (::GetWindowLongW(hwnd, GWL_STYLE) & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0;
    state.pictureName = still.PictureName();
    state.pictureBox = still.PictureBox();
    // GDI scales the picture as it paints: the window keeps the picture itself.
    state.heldStill = still.Picture();
    return state;
}

} // namespace fendra
