/*
 * Shows a picture box as two nested widgets over one retained image: the outer one paints the
 * border, the inner one copies the image to the screen. Pictures, the back colour and GDI calls
 * through hDC all change the image, so a repaint needs nothing from the caller. Size and border
 * changes end in FitImage, which keeps the image as large as the client area. The image object is
 * reassigned in place, because the client area holds a reference to it and the drawing surface a
 * pointer.
 */
#include "platform/toolkit/picture_box.h"

#include <QPainter>

#include <algorithm>

#include "platform/base/qt_image.h"
#include "platform/toolkit/qt_classic_look.h"
#include "platform/toolkit/qt_controls.h"
#include "platform/toolkit/qt_gdi.h"

namespace fendra {

namespace {

// The client area shows the persistent image; nothing else is painted there.
class ImageArea final : public QWidget {
public:
    ImageArea(QWidget* parent, const QImage& image) : QWidget(parent), image_(image)
    {
        // Stops Qt erasing the area before each paint; the image covers all of it, since FitImage
        // gives both the same size.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    const QImage& image_;
};

// The box: its border, the client area inside it and the persistent image that the area shows.
class QtPictureBox final : public QWidget {
public:
    explicit QtPictureBox(QWidget* parent) : QWidget(parent), client_(new ImageArea(this, image_)), clientNative_(client_)
    {
        surface_.image = &image_;
        FitImage();
    }

    void SetBorder(BoxBorder border)
    {
        border_ = border;
        FitImage();
        update();
    }

    void SetBackColor(std::uint32_t color)
    {
        backColor_ = color;
        // Setting the colour clears the whole image to it, whatever was drawn before (the dialog blanks
        // a preview this way); a grown image is filled with it too.
        image_.fill(QColor::fromRgb(0xFF000000u | color));
        update();
    }

    // Draws unscaled from the top left corner: a larger picture is cut off, and around a smaller
    // one the earlier drawing stays.
    void Draw(const QImage& picture)
    {
        // A picture with transparent parts shows the box's back colour through them.
        QPainter painter(&image_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (picture.hasAlphaChannel()) {
            painter.fillRect(picture.rect(), QColor::fromRgb(0xFF000000u | backColor_));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(0, 0, picture);
        } else {
            painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
        }
        painter.end();
        Refresh();
    }

    // A sunken box 100 pixels wide gets a client area of 100 - 2 * 2 = 96. What fits of the old
    // image is kept at the top left, and new space takes the back colour. Shrinking discards the
    // rest for good, and a width or height of 0 discards everything.
    void FitImage()
    {
        const int b = BorderWidth();
        const QSize size(std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
        client_->setGeometry(b, b, size.width(), size.height());
        if (image_.size() == size)
            return;
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(QColor::fromRgb(0xFF000000u | backColor_));
        if (!image_.isNull()) {
            QPainter painter(&grown);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, image_);
        }
        image_ = grown;
        client_->update();
    }

    void Refresh() { client_->update(); }

    int BorderWidth() const { return border_ == BoxBorder::Sunken3D ? 2 : 0; }
    const QImage& Persistent() const { return image_; }
    DrawingSurface& Surface() { return surface_; }
    NativeControl& ClientNative() { return clientNative_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (border_ != BoxBorder::Sunken3D)
            return;
        QPainter painter(this);
        DrawSunkenBorder(painter, width(), height());
    }

    void resizeEvent(QResizeEvent*) override { FitImage(); }

private:
    QImage image_;
    ImageArea* client_;
    // The client area's widget belongs to the box's; this only names it for the controls placed there.
    NativeControl clientNative_;
    DrawingSurface surface_;
    BoxBorder border_ = BoxBorder::None;
    std::uint32_t backColor_ = kColor3DFace;
};

QtPictureBox& Widget(const PictureBox& box) { return static_cast<QtPictureBox&>(*QtWidget(box)); }

} // namespace

PictureBox::PictureBox(Container* container)
    : Control(container, NativeControlPtr(new NativeControl(new QtPictureBox(QtClientWidget(container)))))
{
}

void PictureBox::Place(int left, int top, int width, int height)
{
    Control::Place(left, top, width, height);
    // Qt holds back the resize event of a widget that is not visible, so the image is fitted here
    // for ScaleWidth and hDC to be right before the form shows.
    Widget(*this).FitImage();
}

void PictureBox::SetBorder(BoxBorder border) { Widget(*this).SetBorder(border); }

void PictureBox::SetBackColor(std::uint32_t color) { Widget(*this).SetBackColor(color); }

void PictureBox::SetPicture(const fendra::Image& picture)
{
    // Sizing comes before drawing, or the old image would clip the picture. With a sunken border,
    // a 32 x 32 picture makes the box 36 x 36, which FitImage turns back into a 32 x 32 image.
    if (autoSize_)
        Resize(picture.Width() + 2 * Widget(*this).BorderWidth(), picture.Height() + 2 * Widget(*this).BorderWidth());
    Widget(*this).Draw(ToQImage(picture));
}

void PictureBox::Resize(int width, int height)
{
    QtPictureBox& box = Widget(*this);
    box.resize(std::max(0, width), std::max(0, height));
    box.FitImage();
}

double PictureBox::ScaleWidth() const { return Widget(*this).Persistent().width(); }
double PictureBox::ScaleHeight() const { return Widget(*this).Persistent().height(); }

// Drawing through this handle changes the image but schedules no repaint; Refresh does that.
Hdc PictureBox::hDC() { return &Widget(*this).Surface(); }

fendra::Image PictureBox::Image() const { return FromQImage(Widget(*this).Persistent()); }

void PictureBox::Refresh() { Widget(*this).Refresh(); }

NativeControl& PictureBox::ClientNative() { return Widget(*this).ClientNative(); }

} // namespace fendra
