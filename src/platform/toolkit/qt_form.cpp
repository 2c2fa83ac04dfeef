#include "platform/toolkit/form.h"

#include <QDialog>
#include <QIcon>
#include <QPixmap>

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/qt_image.h"
#include "platform/toolkit/fixed_frame.h"
#include "platform/toolkit/qt_classic_look.h"
#include "platform/toolkit/qt_controls.h"
#include "platform/toolkit/toolkit.h"
#include "platform/base/x11_connection.h"

namespace fendra {

namespace {

// The form's window: a fixed dialog frame whose closing goes through the form's close query.
class QtFormWindow final : public QDialog {
public:
    explicit QtFormWindow(Form& form) : QDialog(nullptr), form_(form)
    {
        // A fixed dialog frame: caption and close box, no minimise or maximise.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
        setModal(true);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The window goes only through Close, which asks the query first.
        event->ignore();
        form_.Close(vbFormControlMenu);
    }

    void changeEvent(QEvent* event) override
    {
        QDialog::changeEvent(event);
        // The form has no minimise button and no task-bar entry, so a minimised form could not be
        // found again; a window manager that minimises it anyway gets it straight back.
        if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
            QMetaObject::invokeMethod(
                this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); }, Qt::QueuedConnection);
    }

    // The Escape key closes nothing: a form closes by its own buttons or by its close box.
    void reject() override {}

private:
    Form& form_;
};

QDialog& Window(const NativeControlPtr& native) { return static_cast<QDialog&>(*native->Widget()); }

// Set on the unmapped window, the window manager reads the states when it first maps it; Qt keeps
// states it does not manage itself.
void SkipTaskbar(QWidget& window)
{
    xcb_connection_t* connection = ToolkitXConnection();
    if (!connection)
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
    SetAtomList(connection, id, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true);
    xcb_flush(connection);
}

} // namespace

Form::Form(Toolkit& toolkit) : toolkit_(toolkit), native_(new NativeControl(new QtFormWindow(*this))) {}

Form::~Form() = default;

QDialog* QtDialog(Form& form) { return static_cast<QDialog*>(form.ClientNative().Widget()); }

void Form::ApplyGeometry()
{
    // The client area sits inside the classic frame; the window manager's own frame goes around it,
    // so the outer rectangle lands where the program put it give or take that frame's difference.
    const int w = std::max(1, width_ - 2 * kFrameBorder);
    const int h = std::max(1, height_ - 2 * kFrameBorder - kCaptionHeight);
    QDialog& window = Window(native_);
    window.setFixedSize(w, h);
    window.setGeometry(left_ + kFrameBorder, top_ + kFrameBorder + kCaptionHeight, w, h);
}

void Form::SetCaption(const std::string& caption)
{
    Window(native_).setWindowTitle(QString::fromStdString(caption));
}

void Form::SetIcon(const Image& icon)
{
    Window(native_).setWindowIcon(QIcon(QPixmap::fromImage(ToQImage(icon))));
}

void Form::ApplyClassicLook()
{
    fendra::ApplyClassicLook(Window(native_));
}

Hwnd Form::hWnd()
{
    return static_cast<Hwnd>(Window(native_).winId());
}

void Form::ShowModal()
{
    unloaded_ = false;
    Form_Load();
    if (unloaded_)
        return;
    QDialog& window = Window(native_);
    AskForAFixedFrame(static_cast<xcb_window_t>(window.winId()));
    if (!showInTaskbar_)
        SkipTaskbar(window);
    window.exec();
}

void Form::EndModal() { Window(native_).done(0); }

} // namespace fendra
