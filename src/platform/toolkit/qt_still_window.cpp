// The still window over Qt: a frameless black widget with one label holding the picture.

#include "platform/toolkit/still_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "platform/base/qt_image.h"

namespace fendra {

namespace {

class QtStillWindow final : public QWidget, public StillWindow {
public:
    explicit QtStillWindow(const StillWindowDesign& design)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), picture_(QPixmap::fromImage(ToQImage(design.picture)))
    {
        setObjectName(QString::fromStdString(design.name));
        setWindowTitle(QString::fromStdString(design.title));
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
        resize(design.width, design.height);
        label_ = new QLabel(this);
        label_->setObjectName(QString::fromStdString(design.pictureName));
        const RECT& box = design.pictureBox;
        label_->setGeometry(box.left, box.top, box.right - box.left, box.bottom - box.top);
        label_->setPixmap(picture_);
    }

    Hwnd Handle() override { return static_cast<Hwnd>(winId()); }

    void SetGeometry(int left, int top, int width, int height) override { setGeometry(left, top, width, height); }

    void PlacePicture(int left, int top, int width, int height) override
    {
        const QRect box(left, top, width, height);
        label_->setGeometry(box);
        // At the picture's own size it is shown pixel for pixel.
        if (box.size() == picture_.size() || box.isEmpty())
            label_->setPixmap(picture_);
        else
            label_->setPixmap(picture_.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    void Show() override { show(); }

    void Every(int milliseconds, std::function<void()> tick) override
    {
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, std::move(tick));
        timer->start(milliseconds);
    }

    void Keep(std::shared_ptr<void> companion) override { kept_.push_back(std::move(companion)); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (Closed)
            Closed();
    }

private:
    QPixmap picture_;
    QLabel* label_ = nullptr;
    std::vector<std::shared_ptr<void>> kept_;
};

} // namespace

StillWindow& MakeStillWindow(const StillWindowDesign& design) { return *new QtStillWindow(design); }

} // namespace fendra
