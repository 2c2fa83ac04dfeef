// The two built-in objects: a glass skull and a glowing hand, each on a pure black surround. The
// saver keys black out, so the surround must be exactly black and the object's own pixels clearly
// not: the objects are drawn four times larger, then each output pixel is either wholly object
// (at least half covered, its colour the average of what covered it) or wholly black.

#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QTransform>

#include <algorithm>

namespace fendra::art {

namespace {

constexpr int kSize = 64;
constexpr int kScale = 4;

QImage Supersampled()
{
    QImage big(kSize * kScale, kSize * kScale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    return big;
}

QImage KeyedDown(const QImage& big)
{
    QImage out(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kScale; ++sy) {
                const auto* line = reinterpret_cast<const QRgb*>(big.constScanLine(y * kScale + sy));
                for (int sx = 0; sx < kScale; ++sx) {
                    const QRgb p = line[x * kScale + sx];
                    r += qRed(p), g += qGreen(p), b += qBlue(p), a += qAlpha(p);
                }
            }
            if (a * 2 < 255 * kScale * kScale) {
                out.setPixel(x, y, qRgb(0, 0, 0));
                continue;
            }
            // Undo the premultiplication: the pixel shows the object's own colour, fully opaque.
            r = std::min(255, (r * 255 + a / 2) / a);
            g = std::min(255, (g * 255 + a / 2) / a);
            b = std::min(255, (b * 255 + a / 2) / a);
            // Even the darkest part of the object stays well clear of the transparent black, also
            // once the saver has dropped the colour to 16 bits.
            out.setPixel(x, y, qRgb(std::max(r, 16), std::max(g, 16), std::max(b, 16)));
        }
    return out;
}

QPainterPath SkullOutline()
{
    QPainterPath cranium;
    cranium.addEllipse(QRectF(10.5, 4.5, 43.0, 41.0));
    QPainterPath cheeks;
    cheeks.moveTo(15.0, 30.0);
    cheeks.cubicTo(14.0, 40.0, 18.0, 45.0, 22.0, 46.0);
    cheeks.lineTo(42.0, 46.0);
    cheeks.cubicTo(46.0, 45.0, 50.0, 40.0, 49.0, 30.0);
    cheeks.closeSubpath();
    QPainterPath jaw;
    jaw.addRoundedRect(QRectF(21.5, 40.0, 21.0, 18.0), 5.0, 5.0);
    return cranium.united(cheeks).united(jaw).simplified();
}

void Socket(QPainter& p, const QRectF& box, double angle)
{
    QPainterPath socket;
    socket.addEllipse(box);
    const QPointF c = box.center();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(angle);
    turn.translate(-c.x(), -c.y());
    socket = turn.map(socket);
    QRadialGradient depth(c + QPointF(0.0, -1.5), box.width() * 0.7);
    depth.setColorAt(0.0, QColor(12, 34, 78));
    depth.setColorAt(0.7, QColor(24, 62, 120));
    depth.setColorAt(1.0, QColor(110, 190, 245));
    p.fillPath(socket, depth);
    // Light bent through the glass gathers at the lower rim of each hollow.
    p.setPen(QPen(QColor(150, 220, 255, 170), 0.9));
    p.drawArc(box.adjusted(1.0, 1.0, -1.0, -1.0), 200 * 16, 140 * 16);
}

} // namespace

void PaintGlassSkull(QPainter& p)
{
    const QPainterPath outline = SkullOutline();

    QRadialGradient body(QPointF(26.0, 20.0), 38.0);
    body.setColorAt(0.0, QColor(205, 240, 255));
    body.setColorAt(0.35, QColor(95, 170, 225));
    body.setColorAt(0.75, QColor(38, 98, 170));
    body.setColorAt(1.0, QColor(60, 130, 205));
    p.fillPath(outline, body);

    // Glass is brightest where it is seen edge-on: a light rim just inside the outline.
    p.save();
    p.setClipPath(outline);
    p.setPen(QPen(QColor(175, 230, 255, 200), 3.0));
    p.drawPath(outline);
    p.restore();

    Socket(p, QRectF(16.5, 25.0, 13.0, 11.5), 12.0);
    Socket(p, QRectF(34.5, 25.0, 13.0, 11.5), -12.0);

    QPainterPath nose;
    nose.moveTo(32.0, 35.5);
    nose.cubicTo(29.0, 39.0, 28.5, 42.0, 30.0, 43.0);
    nose.lineTo(34.0, 43.0);
    nose.cubicTo(35.5, 42.0, 35.0, 39.0, 32.0, 35.5);
    p.fillPath(nose, QColor(22, 58, 112));

    // Teeth: a row of rounded blocks with dark gaps between them.
    p.setPen(QPen(QColor(28, 70, 128), 0.9));
    for (int i = 0; i < 6; ++i) {
        const double x = 23.0 + i * 3.1;
        p.setBrush(QColor(150 + i % 2 * 20, 210, 245));
        p.drawRoundedRect(QRectF(x, 47.0, 3.0, 5.2), 1.2, 1.2);
    }
    p.drawLine(QPointF(22.5, 52.8), QPointF(41.5, 52.8));

    // A soft specular highlight on the dome, and a small sharp glint.
    QRadialGradient shine(QPointF(22.0, 13.0), 9.0);
    shine.setColorAt(0.0, QColor(255, 255, 255, 230));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(22.0, 13.0), 10.0, 6.5);
    p.setBrush(QColor(255, 255, 255, 240));
    p.drawEllipse(QPointF(42.0, 12.0), 1.6, 1.2);
}

QImage GlassSkull()
{
    QImage big = Supersampled();
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    PaintGlassSkull(p);
    p.end();
    return KeyedDown(big);
}

namespace {

QPainterPath Capsule(QPointF base, double length, double width, double angle)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(-width / 2.0, -length, width, length + width / 2.0), width / 2.0, width / 2.0);
    QTransform place;
    place.translate(base.x(), base.y());
    place.rotate(angle);
    return place.map(path);
}

void SkinFill(QPainter& p, const QPainterPath& part)
{
    const QRectF box = part.boundingRect();
    QLinearGradient across(box.topLeft(), box.topRight());
    across.setColorAt(0.0, QColor(178, 92, 40));
    across.setColorAt(0.4, QColor(255, 196, 120));
    across.setColorAt(1.0, QColor(196, 108, 48));
    p.fillPath(part, across);
    p.setPen(QPen(QColor(122, 58, 22), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(part);
}

} // namespace

QImage GlowingHand()
{
    QImage big = Supersampled();
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);

    // An open right hand, palm towards the viewer, fingers a little spread.
    SkinFill(p, Capsule({21.0, 48.0}, 19.0, 8.0, -50.0)); // thumb
    QPainterPath palm;
    palm.moveTo(19.0, 32.0);
    palm.cubicTo(26.0, 29.0, 40.0, 29.0, 47.5, 32.5);
    palm.cubicTo(49.0, 41.0, 46.0, 52.0, 41.0, 57.5);
    palm.lineTo(25.0, 58.0);
    palm.cubicTo(20.0, 52.0, 17.0, 41.0, 19.0, 32.0);
    palm.closeSubpath();
    const QPainterPath fingers[] = {
        Capsule({23.0, 33.0}, 22.0, 7.2, -8.0),
        Capsule({30.5, 32.0}, 25.0, 7.4, -1.0),
        Capsule({38.0, 32.5}, 23.0, 7.0, 6.0),
        Capsule({44.5, 35.0}, 18.0, 6.2, 15.0),
    };
    for (const QPainterPath& finger : fingers)
        SkinFill(p, finger);
    SkinFill(p, palm);

    // The creases of the palm and of the finger joints.
    p.setPen(QPen(QColor(160, 80, 34, 120), 0.8));
    QPainterPath heart;
    heart.moveTo(46.0, 37.0);
    heart.cubicTo(40.0, 41.0, 31.0, 40.0, 25.0, 37.5);
    QPainterPath life;
    life.moveTo(27.0, 38.5);
    life.cubicTo(24.0, 44.0, 25.0, 50.0, 29.0, 55.0);
    p.drawPath(heart);
    p.drawPath(life);
    const QPointF joints[] = {{21.0, 22.5}, {30.2, 18.5}, {39.2, 20.5}, {47.0, 26.0}};
    for (const QPointF& j : joints)
        p.drawLine(j - QPointF(2.0, 0.0), j + QPointF(2.0, 0.0));

    // A warm glow from within, strongest at the heart of the palm.
    QRadialGradient glow(QPointF(33.0, 42.0), 20.0);
    glow.setColorAt(0.0, QColor(255, 240, 190, 150));
    glow.setColorAt(1.0, QColor(255, 240, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    QPainterPath whole = palm;
    for (const QPainterPath& finger : fingers)
        whole = whole.united(finger);
    p.setClipPath(whole);
    p.drawEllipse(QPointF(33.0, 42.0), 20.0, 20.0);
    p.end();
    return KeyedDown(big);
}

} // namespace fendra::art
