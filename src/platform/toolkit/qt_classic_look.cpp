/*
 * Dresses a window in the classic desktop style by giving it and its descendants one shared style
 * object and one palette, and draws the matching sunken border for widgets that paint their own
 * frame. Both take their greys from the same colour constants, so frames and standard widgets
 * agree.
 */
#include "platform/toolkit/qt_classic_look.h"

#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include "platform/toolkit/gdi.h"

namespace fendra {

namespace {

QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(0xFF000000u | rgb); }

QPalette ClassicPalette()
{
    QPalette p;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Colour(kColor3DFace));
        p.setColor(group, QPalette::Button, Colour(kColor3DFace));
        p.setColor(group, QPalette::Light, Colour(kColor3DHighlight));
        p.setColor(group, QPalette::Midlight, Colour(kColor3DLight));
        p.setColor(group, QPalette::Mid, Colour(kColor3DShadow));
        p.setColor(group, QPalette::Dark, Colour(kColor3DShadow));
        p.setColor(group, QPalette::Shadow, Colour(kColor3DDarkShadow));
        p.setColor(group, QPalette::Base, Colour(kColorWindow));
        p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        // Disabled text takes the shadow grey; the active and inactive groups differ in nothing.
        const QColor text = group == QPalette::Disabled ? Colour(kColor3DShadow) : QColor(Qt::black);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Text, text);
    }
    return p;
}

} // namespace

void ApplyClassicLook(QWidget& window)
{
    // One style object for the window, owned by it; a missing style leaves the default look.
    QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    // QWidget::setStyle does not take ownership, so the window is made the parent; the style then
    // lives as long as the widgets below it.
    if (style)
        style->setParent(&window);
    const QPalette palette = ClassicPalette();
    auto dress = [&](QWidget* widget) {
        if (style)
            widget->setStyle(style);
        widget->setPalette(palette);
    };
    dress(&window);
    for (QWidget* child : window.findChildren<QWidget*>())
        dress(child);
}

void DrawSunkenBorder(QPainter& painter, int w, int h)
{
    auto line = [&](std::uint32_t color, int x1, int y1, int x2, int y2) {
        painter.setPen(Colour(color));
        painter.drawLine(x1, y1, x2, y2);
    };
    // The lines stop short so that the light edges own the shared corners. At w = 10 the top
    // shadow covers x 0 to 8 and the highlight column takes x 9; one pixel in, the dark line
    // covers 1 to 7 and the light column takes 8. The painter keeps the last pen set here.
    line(kColor3DShadow, 0, 0, w - 2, 0);
    line(kColor3DShadow, 0, 0, 0, h - 2);
    line(kColor3DHighlight, 0, h - 1, w - 1, h - 1);
    line(kColor3DHighlight, w - 1, 0, w - 1, h - 1);
    line(kColor3DDarkShadow, 1, 1, w - 3, 1);
    line(kColor3DDarkShadow, 1, 1, 1, h - 3);
    line(kColor3DLight, 1, h - 2, w - 2, h - 2);
    line(kColor3DLight, w - 2, 1, w - 2, h - 2);
}

} // namespace fendra
