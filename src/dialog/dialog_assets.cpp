#include "dialog/dialog_assets.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace fendra {

namespace {

// Stand-ins drawn in code, sized as the built-in pictures are.
QImage StandIn(const char* name)
{
    auto is = [&](const char* n) { return std::strcmp(name, n) == 0; };
    if (is("object1.bmp") || is("object2.bmp")) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(is("object1.bmp") ? QColor(120, 200, 255) : QColor(255, 190, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(8, 8, 48, 48));
        return image;
    }
    if (std::strncmp(name, "background", 10) == 0) {
        QImage image(512, 384, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 512, 384);
        const int k = name[10] - '0';
        g.setColorAt(0, QColor(10 * k, 0, 40 * k));
        g.setColorAt(1, QColor(0, 20 * k, 60));
        p.fillRect(image.rect(), g);
        return image;
    }
    if (is("panel.bmp")) {
        QImage image(563, 21, QImage::Format_RGB32);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 563; ++x) {
                const int v = 200 + ((x * 7 + y * 13) % 23);
                image.setPixel(x, y, qRgb(v, v, v - 8));
            }
        return image;
    }
    if (is("marker_on.jpg") || is("marker_off.jpg")) {
        QImage image(13, 13, QImage::Format_RGB32);
        image.fill(QColor(192, 192, 192));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(64, 64, 64));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
        if (is("marker_on.jpg")) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 160));
            p.drawEllipse(QRectF(4, 4, 5, 5));
        }
        return image;
    }
    return {};
}

} // namespace

QImage DialogPicture(const char* name)
{
    return StandIn(name);
}

QCursor DialogPointer()
{
    return QCursor(Qt::PointingHandCursor);
}

QIcon DialogIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(4, 4, 24, 24);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace fendra
