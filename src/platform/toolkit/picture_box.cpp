/*
 * Keeps a picture in a QImage and shows it through a child widget that covers the box inside its
 * border. Drawing goes into the image, and the child repaints from it, so content survives any
 * repaint. Placing, resizing and changing the border all end in FitImage, which makes the child
 * and the image match the new client size.
 */
#include "platform/toolkit/picture_box.h"

#include <QPainter>

#include <algorithm>

#include "platform/base/qt_image.h"
#include "platform/toolkit/classic_look.h"

namespace fendra {

namespace {

// The client area shows the persistent image; nothing else is painted there.
class ImageArea final : public QWidget {
public:
    ImageArea(QWidget* parent, const QImage& image) : QWidget(parent), image_(image)
    {
        // Qt skips erasing the background before a paint, which holds up only because FitImage
        // keeps the image exactly as large as this widget.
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

} // namespace

PictureBox::PictureBox(QWidget* container) : QWidget(container)
{
    client_ = new ImageArea(this, image_);
    // The address of image_ stays the same when FitImage assigns a new image, so this pointer and
    // the child's reference keep seeing the current one.
    surface_.image = &image_;
    FitImage();
}

void PictureBox::Place(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    FitImage();
}

void PictureBox::SetBorder(BoxBorder border)
{
    border_ = border;
    FitImage();
    update();
}

void PictureBox::SetBackColor(std::uint32_t color)
{
    backColor_ = color;
    // Setting the colour clears the whole image to it, whatever was drawn before (the dialog blanks a
    // preview this way); a grown image is filled with it too.
    image_.fill(QColor::fromRgb(0xFF000000u | color));
    update();
}

fendra::Image PictureBox::Image() const
{
    return FromQImage(image_);
}

void PictureBox::SetPicture(const fendra::Image& source)
{
    const QImage picture = ToQImage(source);
    // This must happen before a painter opens on image_, because resizing replaces the image. With
    // a border width of 2, a 32 x 32 picture makes the box 36 x 36.
    if (autoSize_)
        Resize(picture.width() + 2 * BorderWidth(), picture.height() + 2 * BorderWidth());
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

void PictureBox::Resize(int width, int height)
{
    resize(std::max(0, width), std::max(0, height));
    // Qt may hold back the resize event of a hidden widget until it is shown, so the image is
    // fitted here at once.
    FitImage();
}

void PictureBox::Refresh()
{
    client_->update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (border_ != BoxBorder::Sunken3D)
        return;
    QPainter painter(this);
    DrawSunkenBorder(painter, width(), height());
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    FitImage();
}

void PictureBox::FitImage()
{
    const int b = BorderWidth();
    const QSize size(std::max(0, width() - 2 * b), std::max(0, height() - 2 * b));
    client_->setGeometry(b, b, size.width(), size.height());
    // Shrinking crops for good: pixels cut off here do not return when the box grows again, and
    // the new area shows the back colour.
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

} // namespace fendra
