// The shell-side calls of the settings dialog: the pointer position, the caption zoom and opening a
// web address with the desktop's browser.

#include "platform/system/linux_system.h"

#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QElapsedTimer>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/error.h"

namespace fendra {

namespace {

// ShellExecuteA's answers: above 32 is success.
constexpr std::intptr_t kShellOk = 42;
constexpr std::intptr_t kErrorFileNotFound = 2;
constexpr std::intptr_t kShellNoAssociation = 31;

// A caption bar in the classic active-caption colours, drawn on top of everything while it moves.
class CaptionBar final : public QWidget {
public:
    CaptionBar(const QString& title, const QIcon& icon)
        : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus | Qt::ToolTip),
          title_(title), icon_(icon)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor(0, 0, 128));
        gradient.setColorAt(1, QColor(16, 132, 208));
        painter.fillRect(rect(), gradient);
        // The window's icon and title, as its own caption shows them, cut off where the bar is short.
        int x = 2;
        if (!icon_.isNull()) {
            icon_.paint(&painter, QRect(x, 1, 16, 16));
            x += 18;
        }
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(x, 0, width() - x - 2, height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
    }

private:
    QString title_;
    QIcon icon_;
};

// The program's own window with that handle, if the handle names one that already exists.
QWidget* OwnWindow(Hwnd window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (window != 0 && widget->testAttribute(Qt::WA_WState_Created) && static_cast<Hwnd>(widget->winId()) == window)
            return widget;
    return nullptr;
}

constexpr int kCaptionHeight = 18;
constexpr int kZoomSteps = 10;
// About a sixth of a second in all: long enough to be seen, short enough not to hold the dialog up.
constexpr int kZoomMilliseconds = 150;

int Between(int a, int b, int step) { return a + (b - a) * step / kZoomSteps; }

// The caption's rectangle at one step: the top edge and the width move from one rectangle to the
// other; the bar keeps a caption's height.
QRect CaptionAt(const RECT& from, const RECT& to, int step)
{
    const int left = Between(from.left, to.left, step);
    const int right = Between(from.right, to.right, step);
    const int top = Between(from.top, to.top, step);
    return QRect(left, top, std::max(1, right - left), kCaptionHeight);
}

bool IsWebAddress(std::string_view file)
{
    auto startsWith = [&](std::string_view prefix) {
        if (file.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(file[i])) != prefix[i])
                return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    // Control characters have no place in an address.
    for (char c : file)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// The desktop's URL opener, found on PATH as the shell would find it, but without a shell.
std::string FindOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    const std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = dirs.find(':', start);
        const std::string_view dir = dirs.substr(start, colon == std::string_view::npos ? dirs.npos : colon - start);
        std::string candidate(dir.empty() ? std::string_view(".") : dir);
        candidate.append("/").append(name);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        start = colon + 1;
    }
}

// The pointer's position on the first screen's root window.
bool PointerPosition(xcb_connection_t* connection, POINT& point)
{
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!it.rem)
        return false;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, it.data->root), nullptr);
    if (!reply)
        return false;
    point.x = reply->root_x;
    point.y = reply->root_y;
    std::free(reply);
    return true;
}

} // namespace

bool LinuxSystem::GetCursorPos(POINT& point)
{
    // The pointer is asked of the first screen's root; every root of a display reports the same
    // pointer.
    xcb_connection_t* connection = Connection();
    return connection && PointerPosition(connection, point);
}

bool LinuxSystem::DrawAnimatedRects(Hwnd window, std::int32_t animation, const RECT& from, const RECT& to)
{
    if (animation != IDANI_CAPTION || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QWidget* owner = OwnWindow(window);
    CaptionBar bar(owner ? owner->windowTitle() : QString(), owner ? owner->windowIcon() : QIcon());
    bar.setGeometry(CaptionAt(from, to, 0));
    bar.show();
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; step <= kZoomSteps; ++step) {
        bar.setGeometry(CaptionAt(from, to, step));
        bar.repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const qint64 due = static_cast<qint64>(kZoomMilliseconds) * step / kZoomSteps;
        const qint64 wait = due - clock.elapsed();
        if (wait > 0)
            QThread::msleep(static_cast<unsigned long>(wait));
    }
    bar.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

std::intptr_t LinuxSystem::ShellExecuteA(Hwnd, std::string_view operation, std::string_view file,
                                         std::string_view, std::string_view, std::int32_t)
{
    // Only web addresses are opened, and only with "open": nothing the address holds can turn into a
    // command, since the opener is started directly with the address as its one argument.
    if (operation != "open" || !IsWebAddress(file))
        return kShellNoAssociation;
    const std::string opener = FindOnPath("xdg-open");
    if (opener.empty())
        return kErrorFileNotFound;
    const QStringList arguments{QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()))};
    if (!QProcess::startDetached(QString::fromStdString(opener), arguments))
        return kErrorFileNotFound;
    return kShellOk;
}

} // namespace fendra
