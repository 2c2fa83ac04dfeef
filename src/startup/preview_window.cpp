// Fendra_R over Qt: a frameless black widget with one label holding the still picture.

#include "startup/preview_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cmath>

#include "assets/builtin_assets.h"
#include "platform/base/error.h"
#include "platform/host.h"
#include "platform/toolkit/toolkit.h"

namespace fendra {

namespace {

// How often the preview looks whether the window that holds it is still there.
constexpr int kHostCheckMilliseconds = 100;

int Pixels(double value) { return static_cast<int>(std::lround(value)); }

class Fendra_R final : public QWidget, public PreviewWindow {
public:
    explicit Fendra_R(const Host& host) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), host_(host)
    {
        setObjectName("Fendra_R");
        setWindowTitle("Preview Window");
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        // Design size 168 x 128 pixels; ShowPreview replaces it.
        resize(168, 128);
        picture_ = QPixmap::fromImage(BuiltinImage("preview.jpg"));
        Img_Prev = new QLabel(this);
        Img_Prev->setObjectName("Img_Prev");
        Img_Prev->setGeometry(0, 0, 152, 112);
        Img_Prev->setPixmap(picture_);
    }

    Hwnd Handle() override { return static_cast<Hwnd>(winId()); }

    void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override
    {
        const double x = host_.toolkit.TwipsPerPixelX();
        const double y = host_.toolkit.TwipsPerPixelY();
        setGeometry(Pixels(left / x), Pixels(top / y), Pixels(width / x), Pixels(height / y));
    }

    void SizePicture(float left, float top, float width, float height) override
    {
        const QRect box(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
        Img_Prev->setGeometry(box);
        // The still fills the control whatever the host's size, scaled smoothly; at the usual
        // 152 x 112 it is shown pixel for pixel.
        if (box.size() == picture_.size() || box.isEmpty())
            Img_Prev->setPixmap(picture_);
        else
            Img_Prev->setPixmap(picture_.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    void Show() override { show(); }

    void WatchHost(Hwnd host) override
    {
        // The host does not tell its preview that it is going; the preview looks for it instead and,
        // once it has gone, closes itself as the host would have closed it.
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this, host] {
            RECT rect;
            bool alive = false;
            Skip([&] { alive = host_.system.GetWindowRect(host, rect); });
            if (!alive)
                Skip([&] { host_.system.PostMessageA(Handle(), WM_CLOSE, 0, 0); });
        });
        timer->start(kHostCheckMilliseconds);
    }

    void Unload() override
    {
        // No window of the program remains: the program ends. Nothing is posted on the way out, as
        // the window is already closing.
        host_.toolkit.End();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        Unload();
    }

private:
    Host host_;
    QPixmap picture_;
    QLabel* Img_Prev = nullptr;
};

} // namespace

PreviewWindow& LoadPreviewWindow(const Host& host) { return *new Fendra_R(host); }

} // namespace fendra
