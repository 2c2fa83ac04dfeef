#include "platform/display/hack_window.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/display/display_fault.h"
#include "platform/display/frame_rate_figures.h"
#include "platform/display/refresh_pacer.h"
#include "platform/display/stop_signals.h"
#include "platform/display/window_scaler.h"
#include "platform/base/x11_connection.h"
#include "platform/display/x_presenter.h"

namespace fendra {

namespace {


// A hack that cannot draw where it was asked to fails its window's creation, saying why; its caller
// tells whoever started it and ends the program.
[[noreturn]] void CannotDraw(const std::string& why)
{
    Fail("HackWindow", why);
}

std::string HexId(xcb_window_t window) { return HexWindowId(window); }

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The processor time the process has used, all its threads together, in seconds.
double ProcessorSeconds()
{
    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The root window of the display's default screen.
xcb_window_t RootWindow(xcb_connection_t* c)
{
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0)
        screenNumber = 0;
    std::free(host);
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    return roots.data ? roots.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

} // namespace

struct HackWindow::Impl final : QAbstractNativeEventFilter {
    std::optional<std::uint32_t> asked;
    DisplayMode mode;
    xcb_connection_t* c = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
    int width = 0;
    int height = 0;
    // The window's size changed since the picture was laid out; it was exposed and shows its
    // background where the picture was; it has been destroyed.
    bool relayout = true;
    bool repaint = true;
    bool destroyed = false;
    bool filtering = false;
    bool showFrameRate = false;
    FrameRateFigures figures;
    RECT frame;
    XPresenter presenter;
    WindowScaler scaler;
    RefreshPacer pacer;

    // The toolkit reads the connection's events; the window's own come by here on their way.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case 0:
            // Drawing that reaches the window after its owner destroyed it fails; its end is taken
            // from its DestroyNotify, and the failed requests are no one's concern.
            return reinterpret_cast<const xcb_generic_error_t*>(event)->resource_id == window;
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (e->window == window && e->event == window && (e->width != width || e->height != height)) {
                width = e->width;
                height = e->height;
                relayout = true;
            }
            break;
        }
        case XCB_EXPOSE:
            if (reinterpret_cast<const xcb_expose_event_t*>(event)->window == window)
                repaint = true;
            break;
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window)
                destroyed = true;
            break;
        default:
            break;
        }
        return false;
    }

    xcb_window_t Target()
    {
        if (asked)
            return *asked;
        // The daemon names its window in the environment of the hacks it starts.
        const char* named = std::getenv("XSCREENSAVER_WINDOW");
        if (named && *named) {
            const auto id = WindowIdNumber(named);
            if (!id)
                CannotDraw(std::string("XSCREENSAVER_WINDOW=\"") + named + "\" is no window id");
            return static_cast<xcb_window_t>(*id);
        }
        return RootWindow(c);
    }

    // Lays the picture out in the window's present size: false when the window's pixels are of a
    // kind the picture cannot be put in. A window too small to show any of it shows nothing.
    bool Layout()
    {
        relayout = false;
        repaint = true;
        frame = FitRect(width, height, mode.width, mode.height);
        const int frameWidth = frame.right - frame.left;
        const int frameHeight = frame.bottom - frame.top;
        if (frameWidth <= 0 || frameHeight <= 0) {
            presenter.Open(c, window, 0, 0);
            return true;
        }
        if (!presenter.Open(c, window, frameWidth, frameHeight))
            return false;
        scaler.Configure(mode.width, mode.height, frameWidth, frameHeight, presenter.Format(), nullptr, 0);
        figures.Place(frameWidth, frameHeight);
        return true;
    }

    void FillBars()
    {
        presenter.FillBlack({0, 0, width, frame.top});
        presenter.FillBlack({0, frame.bottom, width, height});
        presenter.FillBlack({0, frame.top, frame.left, frame.bottom});
        presenter.FillBlack({frame.right, frame.top, width, frame.bottom});
    }
};

HackWindow::HackWindow(std::optional<std::uint32_t> window, const DisplayMode& mode, bool showFrameRate)
    : impl_(std::make_unique<Impl>())
{
    impl_->showFrameRate = showFrameRate;
    impl_->mode = mode;
    impl_->asked = window;
}

HackWindow::~HackWindow() { Close(); }

Hwnd HackWindow::Create()
{
    Impl& w = *impl_;
    if (w.filtering)
        return static_cast<Hwnd>(w.window);
    w.c = ToolkitXConnection();
    if (!w.c)
        CannotDraw("there is no X display to draw on");
    w.window = w.Target();
    RefuseUndrawableTarget(w.c, w.window);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(w.c, xcb_get_geometry(w.c, w.window), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(w.c, xcb_get_window_attributes(w.c, w.window), nullptr);
    const bool found = geometry && attributes;
    if (found) {
        w.width = geometry->width;
        w.height = geometry->height;
    }
    const std::uint32_t heard = attributes ? attributes->your_event_mask : 0;
    std::free(geometry);
    std::free(attributes);
    if (!found)
        CannotDraw("there is no window " + HexId(w.window) + " to draw into");

    // What this connection hears of the window is added to what it heard before (the toolkit listens
    // to the root window too): its size, its exposure and its destruction.
    const std::uint32_t mask = heard | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
    if (xcb_generic_error_t* error =
            xcb_request_check(w.c, xcb_change_window_attributes_checked(w.c, w.window, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        CannotDraw("there is no window " + HexId(w.window) + " to draw into");
    }
    QCoreApplication::instance()->installNativeEventFilter(&w);
    w.filtering = true;
    InstallStopSignals();
    if (!w.Layout())
        CannotDraw("the pixels of window " + HexId(w.window) + " are neither 16-bit 565 nor 24-bit true colour");
    const QScreen* screen = QGuiApplication::primaryScreen();
    w.pacer.Start(screen ? screen->refreshRate() : 60.0);
    xcb_flush(w.c);
    return static_cast<Hwnd>(w.window);
}

bool HackWindow::StopRequested() { return StopSignalled() || impl_->destroyed; }

void HackWindow::Close()
{
    Impl& w = *impl_;
    if (w.filtering) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(&w);
        w.filtering = false;
    }
    if (w.c)
        xcb_flush(w.c);
}

std::vector<DisplayMode> HackWindow::Modes() { return {impl_->mode}; }

bool HackWindow::HasHardwareDevice() { return true; }

std::size_t HackWindow::VideoMemoryBytes() { return kScreenVideoMemoryBytes; }

// The window is the daemon's: full screen and the display mode are its business, not the hack's.
void HackWindow::EnterFullScreen(Hwnd) {}

void HackWindow::LeaveFullScreen() {}

void HackWindow::SetMode(const DisplayMode&) {}

void HackWindow::RestoreMode() {}

void HackWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch,
                         const std::vector<RECT>* changed)
{
    if (width != impl_->mode.width || height != impl_->mode.height || !pixels)
        Fail("Flip", "the front buffer is not the size of the display mode");
    Impl& w = *impl_;
    if (!w.c || w.destroyed)
        return;
    if (w.relayout && !w.Layout())
        Fail("Flip", "the window's pixels are neither 16-bit 565 nor 24-bit true colour");
    if (!w.presenter.IsOpen()) {
        xcb_flush(w.c);
        return;
    }
    if (w.repaint) {
        w.repaint = false;
        w.FillBars();
        w.scaler.Invalidate();
    }
    // The figures go over the scaled picture wherever it is put, and once more when they change.
    const bool figuresChanged = w.showFrameRate && w.figures.Frame(SteadySeconds(), ProcessorSeconds());
    const auto draw = [&w](const RECT& part, std::uint8_t* out, int stride) {
        w.scaler.Scale(part, out, stride);
        if (w.showFrameRate)
            w.figures.Draw(part, out, stride, w.presenter.Format());
    };
    for (const RECT& r : w.scaler.Update(pixels, pitch, changed))
        w.presenter.Put(r, w.frame.left, w.frame.top, draw);
    if (figuresChanged)
        w.presenter.Put(w.figures.Box(), w.frame.left, w.frame.top, draw);
    w.presenter.Flush();
    // Cut off mid-run, the hack can only say so and end: nothing above it could go on drawing.
    if (w.presenter.ConnectionLost())
        DisplayFault(FramesConnectionLost());
}

void HackWindow::WaitForRefresh() { impl_->pacer.WaitForRefresh(); }

bool HackWindow::SurfacesLost() { return false; }

} // namespace fendra
