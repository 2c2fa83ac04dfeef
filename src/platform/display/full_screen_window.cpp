#include "platform/display/full_screen_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

#include "platform/base/error.h"
#include "platform/display/display_fault.h"
#include "platform/display/frame_trace.h"
#include "platform/display/monitors.h"
#include "platform/display/refresh_pacer.h"
#include "platform/display/stop_signals.h"
#include "platform/display/window_scaler.h"
#include "platform/display/x_presenter.h"
#include "platform/base/x11_connection.h"

namespace fendra {

namespace {

// Keeps the window out of the task bar and the pager. Set before the window is first mapped, the
// toolkit keeps these states and adds its own (full screen, above the others).
void SkipTaskBar(WId window)
{
    xcb_connection_t* c = ToolkitXConnection();
    if (!c)
        return;
    SetAtomList(c, static_cast<xcb_window_t>(window), "_NET_WM_STATE",
                {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    xcb_flush(c);
}

// The toolkit's rectangles become the program's at this edge, and back.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Black over the parts of the desktop that no monitor's window shows. It lies beside the saver's
// windows, never under them, so it keeps out of the window manager's hands (a tiling one would fit it
// into its layout) and stands wherever it is stacked.
class BlackWindow : public QWidget {
public:
    explicit BlackWindow(const QRegion& parts)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::X11BypassWindowManagerHint)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        const QRect area = parts.boundingRect();
        setGeometry(area);
        setMask(parts.translated(-area.topLeft()));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
    }
};

} // namespace

// The saver's window. It draws itself straight into its X window (the frame through XPresenter, the
// bars in black), so no toolkit backing store copies every frame once more. The window of the first
// monitor is the window manager's full-screen window; each other monitor's keeps out of the window
// manager's hands (a tiling one would fit it into its layout), placed and sized by the saver itself.
class SaverWidget : public QWidget {
public:
    SaverWidget(const QString& title, FullScreenWindow::Input input, bool managed = true)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               (managed ? Qt::WindowFlags() : Qt::X11BypassWindowManagerHint)),
          input_(std::move(input))
    {
        setWindowTitle(title);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    QPaintEngine* paintEngine() const override { return nullptr; }

    bool closeRequested = false;
    // The first monitor's window, in whose pixels every monitor's window reports the pointer's
    // positions; none in the first monitor's window itself.
    const QWidget* firstMonitor = nullptr;
    XPresenter presenter;
    WindowScaler scaler;
    QRect frameRect;

    // Puts the part `r` of the scaled frame on screen, scaled from the last frame shown.
    void PutFrame(const RECT& r)
    {
        presenter.Put(r, frameRect.x(), frameRect.y(),
                      [this](const RECT& part, std::uint8_t* out, int stride) { scaler.Scale(part, out, stride); });
    }

    // Puts the parts of the window in `region` on screen again: bars black, the frame from the last one.
    void Redraw(const QRegion& region)
    {
        if (!presenter.IsOpen())
            return;
        for (const QRect& r : region.subtracted(frameRect))
            presenter.FillBlack(ToRect(r));
        for (const QRect& r : region.intersected(frameRect))
            PutFrame(ToRect(r.translated(-frameRect.topLeft())));
        presenter.Flush();
    }

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        if (input_.keyDown)
            input_.keyDown();
    }
    void mousePressEvent(QMouseEvent*) override
    {
        if (input_.mouseDown)
            input_.mouseDown();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (input_.mouseMove) {
            // Taken from the position on the screen, which the X server reports also while the
            // pointer is on another screen of the display, where the window's own position is 0, 0.
            const QWidget* first = firstMonitor ? firstMonitor : this;
            const QPointF at = event->globalPosition() - QPointF(first->mapToGlobal(QPoint(0, 0)));
            input_.mouseMove(static_cast<float>(at.x()), static_cast<float>(at.y()));
        }
    }
    // The window manager closing the window asks the saver to stop; the frame loop ends it cleanly.
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        closeRequested = true;
    }
    void paintEvent(QPaintEvent* event) override { Redraw(event->region()); }

private:
    FullScreenWindow::Input input_;
};

struct FullScreenWindow::Impl {
    std::unique_ptr<SaverWidget> widget;
    // The windows of the other monitors, each showing the same frames at its own size; made when the
    // saver goes full screen, closed when it leaves.
    std::vector<std::unique_ptr<SaverWidget>> others;
    std::unique_ptr<BlackWindow> backdrop;
    // Every monitor of the display, and where the first window was last laid out.
    std::vector<Monitor> monitors;
    QRect laidOut;
    QString title;
    Input input;
    DisplayMode mode;
    bool fullScreen = false;
    bool keyboardGrabbed = false;
    bool mouseGrabbed = false;
    RefreshPacer pacer;
    // What the measuring scripts are told of the frames put on screen.
    FrameTrace trace;

    QScreen* MainScreen() const { return widget->screen() ? widget->screen() : QGuiApplication::primaryScreen(); }

    // Fits the frame in `area`, readies `w`'s presenter and scaler for it and, when `place` says so,
    // puts `w` over `area`.
    void LayOut(SaverWidget& w, const QRect& area, bool place = true)
    {
        if (place)
            w.setGeometry(area);
        const RECT fit = FitRect(area.width(), area.height(), mode.width, mode.height);
        w.frameRect = ToQRect(fit);
        const int width = fit.right - fit.left;
        const int height = fit.bottom - fit.top;
        XPresenter& p = w.presenter;
        if (!p.Open(ToolkitXConnection(), static_cast<xcb_window_t>(w.winId()), width, height))
            Fail("SetDisplayMode", "the screen's pixel format is neither 16-bit 565 nor 24-bit true colour");
        w.scaler.Configure(mode.width, mode.height, width, height, p.Format(), nullptr, 0);
    }

    // The frames are paced by the first monitor's refresh: one frame is drawn for all of them.
    void Layout()
    {
        QScreen* screen = MainScreen();
        LayOut(*widget, screen ? screen->geometry() : QRect(0, 0, mode.width, mode.height));
        pacer.Start(screen ? screen->refreshRate() : 60.0);
    }

    // Takes the frame into every window's scaler and puts what changed on screen.
    void ShowFrame(SaverWidget& w, const std::uint16_t* pixels, int pitch, const std::vector<RECT>* changed)
    {
        if (!w.presenter.IsOpen())
            return;
        for (const RECT& r : w.scaler.Update(pixels, pitch, changed))
            w.PutFrame(r);
        w.presenter.Flush();
    }

    // The saver takes all keys and pointer events while it runs, wherever the pointer is. A window
    // manager maps the window a little later, and a grab needs a mapped window, so the frames try
    // again until both grabs hold.
    void TakeInput()
    {
        QWindow* window = widget->windowHandle();
        if (!window || !widget->isVisible())
            return;
        // The widget grabs route the toolkit's key and mouse events to the window whichever window has
        // the focus; the window grabs, which report whether they hold, take them at the X server.
        if (!keyboardGrabbed) {
            widget->grabKeyboard();
            keyboardGrabbed = window->setKeyboardGrabEnabled(true);
        }
        if (!mouseGrabbed) {
            widget->grabMouse();
            mouseGrabbed = window->setMouseGrabEnabled(true);
        }

    }

    void ReleaseInput()
    {
        widget->releaseKeyboard();
        widget->releaseMouse();
        keyboardGrabbed = mouseGrabbed = false;
    }

    // Every other monitor (another head of the same desktop, or a screen of its own on the same X
    // display) gets a saver window of its own, which shows the same frames scaled to it. Whatever of
    // the desktop no monitor shows goes black, where neither RandR nor Xinerama tells of a monitor
    // (the X server's root is the whole desktop).
    void CoverOtherScreens()
    {
        others.clear();
        backdrop.reset();
        monitors = DisplayMonitors(MainScreen(), ToolkitXConnection());
        QRect desktop = widget->geometry();
        QRegion shown(desktop);
        for (const Monitor& m : monitors) {
            if (m.onFirstDesktop) {
                desktop |= ToQRect(m.area);
                shown += ToQRect(m.area);
            }
        }
        if (xcb_connection_t* c = ToolkitXConnection()) {
            const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            if (root)
                desktop |= QRect(0, 0, root->width_in_pixels, root->height_in_pixels);
        }
        const QRegion unshown = QRegion(desktop).subtracted(shown);
        if (!unshown.isEmpty()) {
            backdrop = std::make_unique<BlackWindow>(unshown);
            SkipTaskBar(backdrop->winId());
            backdrop->show();
        }
        CoverMonitorsBesideTheFirst();
    }

    // A window for every monitor that the first window does not cover whole.
    void CoverMonitorsBesideTheFirst()
    {
        others.clear();
        laidOut = widget->geometry();
        for (const Monitor& m : monitors) {
            const QRect area = ToQRect(m.area);
            if (m.onFirstDesktop && laidOut.contains(area))
                continue;
            auto w = std::make_unique<SaverWidget>(title, input, false);
            if (m.screen)
                w->setScreen(m.screen);
            w->firstMonitor = widget.get();
            SkipTaskBar(w->winId());
            LayOut(*w, area);
            w->show();
            others.push_back(std::move(w));
        }
    }

    // A window manager may put the first window on another monitor than the one it was laid out for
    // (a tiling one puts it where the focus is, and may tile it there before it goes full screen): it
    // is laid out again where it went, left where the window manager put it, and the other windows
    // cover every monitor it does not.
    void FollowTheFirstWindow()
    {
        if (others.empty() || widget->geometry() == laidOut || widget->geometry().isEmpty())
            return;
        LayOut(*widget, widget->geometry(), false);
        CoverMonitorsBesideTheFirst();
        widget->update();
    }
};

FullScreenWindow::FullScreenWindow(const std::string& title, const DisplayMode& mode, Input input)
    : impl_(std::make_unique<Impl>())
{
    impl_->mode = mode;
    impl_->title = QString::fromStdString(title);
    impl_->input = input;
    impl_->widget = std::make_unique<SaverWidget>(impl_->title, std::move(input));
}

FullScreenWindow::~FullScreenWindow() = default;

Hwnd FullScreenWindow::Create()
{
    const WId id = impl_->widget->winId();
    SkipTaskBar(id);
    impl_->Layout();
    return static_cast<Hwnd>(id);
}

void FullScreenWindow::Show()
{
    // Only a saver on the screen has anything to give back when it is asked to stop; before that
    // (while the message about missing pictures waits, say) a stop signal ends the program at once.
    InstallStopSignals();
    SaverWidget& w = *impl_->widget;
    if (!w.isVisible())
        w.showFullScreen();
    w.raise();
    w.activateWindow();
    w.setFocus();
    impl_->TakeInput();
}

bool FullScreenWindow::StopRequested() { return StopSignalled() || impl_->widget->closeRequested; }

void FullScreenWindow::Close()
{
    SaverWidget& w = *impl_->widget;
    impl_->trace.Report();
    impl_->ReleaseInput();
    LeaveFullScreen();
    w.hide();
    if (xcb_connection_t* c = ToolkitXConnection())
        xcb_flush(c);
}

std::vector<DisplayMode> FullScreenWindow::Modes() { return {impl_->mode}; }

bool FullScreenWindow::HasHardwareDevice() { return true; }

std::size_t FullScreenWindow::VideoMemoryBytes() { return kScreenVideoMemoryBytes; }

void FullScreenWindow::EnterFullScreen(Hwnd)
{
    if (impl_->fullScreen)
        return;
    impl_->fullScreen = true;
    impl_->Layout();
    impl_->CoverOtherScreens();
    Show();
}

void FullScreenWindow::LeaveFullScreen()
{
    if (!impl_->fullScreen)
        return;
    impl_->fullScreen = false;
    impl_->others.clear();
    impl_->backdrop.reset();
    impl_->widget->showNormal();
    impl_->widget->hide();
}

// The desktop's real mode never changes: the window scales the picture of its one mode to the screen.
void FullScreenWindow::SetMode(const DisplayMode&) {}

void FullScreenWindow::RestoreMode() {}

void FullScreenWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch,
                               const std::vector<RECT>* changed)
{
    if (width != impl_->mode.width || height != impl_->mode.height || !pixels)
        Fail("Flip", "the front buffer is not the size of the display mode");
    SaverWidget& w = *impl_->widget;
    if (!w.presenter.IsOpen())
        return;
    impl_->FollowTheFirstWindow();
    impl_->ShowFrame(w, pixels, pitch, changed);
    for (const auto& other : impl_->others)
        impl_->ShowFrame(*other, pixels, pitch, changed);
    // Nothing would reach the screen any more, and the saver would hold the keyboard and the pointer
    // in front of a still picture: it says so and ends, and the X server takes its window and its
    // grabs away with its other connection.
    if (w.presenter.ConnectionLost())
        DisplayFault(FramesConnectionLost());
    if (!impl_->keyboardGrabbed || !impl_->mouseGrabbed)
        impl_->TakeInput();
    if (w.isVisible())
        impl_->trace.Shown();
}

void FullScreenWindow::WaitForRefresh() { impl_->pacer.WaitForRefresh(); }

bool FullScreenWindow::SurfacesLost() { return false; }

} // namespace fendra
