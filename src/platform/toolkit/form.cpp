#include "platform/toolkit/form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/toolkit/fixed_frame.h"
#include "platform/toolkit/toolkit.h"
#include "platform/base/x11_connection.h"

namespace fendra {

namespace {

int ToPixels(int twips, int twipsPerPixel)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / std::max(1, twipsPerPixel)));
}

} // namespace

Form::Form(Toolkit& toolkit) : QDialog(nullptr), toolkit_(toolkit)
{
    // A fixed dialog frame: caption and close box, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
}

int Form::Left() const { return left_ * toolkit_.TwipsPerPixelX(); }
int Form::Top() const { return top_ * toolkit_.TwipsPerPixelY(); }
int Form::Width() const { return width_ * toolkit_.TwipsPerPixelX(); }
int Form::Height() const { return height_ * toolkit_.TwipsPerPixelY(); }

void Form::SetLeft(int twips)
{
    left_ = ToPixels(twips, toolkit_.TwipsPerPixelX());
    ApplyGeometry();
}

void Form::SetTop(int twips)
{
    top_ = ToPixels(twips, toolkit_.TwipsPerPixelY());
    ApplyGeometry();
}

void Form::SetWidth(int twips)
{
    width_ = ToPixels(twips, toolkit_.TwipsPerPixelX());
    ApplyGeometry();
}

void Form::SetHeight(int twips)
{
    height_ = ToPixels(twips, toolkit_.TwipsPerPixelY());
    ApplyGeometry();
}

void Form::ApplyGeometry()
{
    // The client area sits inside the classic frame; the window manager's own frame goes around it,
    // so the outer rectangle lands where the program put it give or take that frame's difference.
    const int w = std::max(1, width_ - 2 * kFrameBorder);
    const int h = std::max(1, height_ - 2 * kFrameBorder - kCaptionHeight);
    setFixedSize(w, h);
    setGeometry(left_ + kFrameBorder, top_ + kFrameBorder + kCaptionHeight, w, h);
}

void Form::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

Hwnd Form::hWnd()
{
    return static_cast<Hwnd>(winId());
}

void Form::ShowModal()
{
    unloaded_ = false;
    Form_Load();
    if (unloaded_)
        return;
    AskForAFixedFrame(static_cast<xcb_window_t>(winId()));
    if (!showInTaskbar_)
        SkipTaskbar();
    exec();
}

void Form::Close(int unloadMode)
{
    // A second request while the query still runs (it may process events) is the same close.
    if (unloaded_ || querying_)
        return;
    bool cancel = false;
    querying_ = true;
    Form_QueryUnload(cancel, unloadMode);
    querying_ = false;
    if (cancel)
        return;
    unloaded_ = true;
    Form_Unload();
    done(0);
}

void Form::closeEvent(QCloseEvent* event)
{
    // The window goes only through Close, which asks the query first.
    event->ignore();
    Close(vbFormControlMenu);
}

void Form::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The form has no minimise button and no task-bar entry, so a minimised form could not be found
    // again; a window manager that minimises it anyway gets it straight back.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Qt::WindowMinimized); }, Qt::QueuedConnection);
}

void Form::reject()
{
    // The Escape key closes nothing: a form closes by its own buttons or by its close box.
}

void Form::SkipTaskbar()
{
    xcb_connection_t* connection = ToolkitXConnection();
    if (!connection)
        return;
    const xcb_window_t window = static_cast<xcb_window_t>(winId());
    // Set on the unmapped window, the window manager reads the states when it first maps it; Qt keeps
    // states it does not manage itself.
    SetAtomList(connection, window, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"},
                true);
    xcb_flush(connection);
}

} // namespace fendra
