/*
 * Backs the toolkit's label, picture, button and scroll bar with Qt widgets and turns Qt's events
 * into calls of the toolkit's handlers. Presses and releases on labels and pictures go through one
 * helper that translates button, modifiers and position; clicks and scroll moves call handlers
 * without arguments. Label setters store their value, refit the widget if it sizes itself, and
 * repaint where the look changes. The scroll bar keeps its own Min and Max beside Qt's range and
 * converts the value both ways, so callers must use its Value and SetValue, not Qt's.
 */
#include "platform/toolkit/controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

#include "platform/base/error.h"
#include "platform/base/qt_image.h"
#include "platform/toolkit/classic_look.h"
#include "platform/toolkit/gdi.h"

namespace fendra {

namespace {

// `rgb` is laid out as 0xRRGGBB, so 0xFF0000 is pure red.
QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(0xFF000000u | rgb); }

} // namespace

int ToolkitButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    // A button the toolkit has no name for becomes 0; Report still calls the handler with it.
    default: return 0;
    }
}

int ToolkitShift(Qt::KeyboardModifiers modifiers)
{
    // The modifiers are separate bits that add up: Shift with Alt gives 1 | 4 = 5.
    return ((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0) |
           ((modifiers & Qt::AltModifier) ? 4 : 0);
}

namespace {

// Hands a press or release to the control's handler, when it has one, in the toolkit's terms.
void Report(const MouseHandler& handler, const QMouseEvent* event)
{
    if (handler)
        handler(ToolkitButton(event->button()), ToolkitShift(event->modifiers()), event->position().x(),
                event->position().y());
}

} // namespace

// ---- Label

Label::Label(QWidget* container) : QWidget(container) {}

void Label::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    // Switching autosize off leaves the label at its present size, since FitText then returns at
    // once.
    FitText();
}

void Label::SetBorder(LabelBorder border)
{
    border_ = border;
    FitText();
    update();
}

void Label::SetFont(const QFont& font)
{
    setFont(font);
    FitText();
    update();
}

void Label::SetForeColor(std::uint32_t color)
{
    foreColor_ = color;
    update();
}

void Label::SetCaption(const std::string& text)
{
    text_ = text;
    caption_ = QString::fromStdString(text);
    FitText();
    update();
}

void Label::FitText()
{
    if (!autoSize_)
        return;
    const QFontMetrics metrics(font());
    // The border is counted on both sides because paintEvent insets the text area by the same
    // width; the two must stay in step or the text is clipped.
    resize(metrics.horizontalAdvance(caption_) + 2 * BorderWidth(), metrics.height() + 2 * BorderWidth());
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (border_ == LabelBorder::Sunken3D)
        DrawSunkenBorder(painter, width(), height());
    const int b = BorderWidth();
    const QRect area(b, b, width() - 2 * b, height() - 2 * b);
    // The clip is set only after the border is drawn, as it would cut the border off.
    painter.setClipRect(area);
    painter.setFont(font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (!isEnabled()) {
        // Disabled text is etched: a highlight one pixel down and right under the grey text.
        painter.setPen(Colour(kColor3DHighlight));
        painter.drawText(area.translated(1, 1), flags, caption_);
        painter.setPen(Colour(kColor3DShadow));
    } else {
        painter.setPen(Colour(foreColor_));
    }
    painter.drawText(area, flags, caption_);
}

void Label::mousePressEvent(QMouseEvent* event) { Report(MouseDown, event); }

void Label::mouseReleaseEvent(QMouseEvent* event) { Report(MouseUp, event); }

// ---- ImageControl

ImageControl::ImageControl(QWidget* container) : QWidget(container) {}

void ImageControl::SetPicture(const fendra::Image& picture)
{
    picture_ = picture;
    shown_ = ToQImage(picture);
    // A null picture leaves the control at its former size.
    if (!picture.IsNull())
        resize(picture.Width(), picture.Height());
    // A new picture of the same size causes no resize, so the repaint has to be asked for.
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

void ImageControl::mousePressEvent(QMouseEvent* event) { Report(MouseDown, event); }

void ImageControl::mouseReleaseEvent(QMouseEvent* event) { Report(MouseUp, event); }

// ---- CommandButton

CommandButton::CommandButton(QWidget* container) : QPushButton(container)
{
    // Otherwise Qt makes a push button in a dialog answer the Enter key when it has the focus.
    setAutoDefault(false);
    // Click is looked up at each click, so it may be set or replaced after construction.
    connect(this, &QPushButton::clicked, this, [this] {
        if (Click)
            Click();
    });
}

void CommandButton::SetBackColor(std::uint32_t color)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, Colour(color));
    setPalette(p);
}

// ---- ScrollBar

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* container) : QScrollBar(orientation, container)
{
    setSingleStep(1);
    setPageStep(1);
    ApplyRange();
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (!applying_ && Change)
            Change();
    });
}

// Qt's bar runs from its minimum at the top; where Min lies above Max the values are mirrored, so
// that the top end still shows Min.
int ScrollBar::ToQt(int value) const
{
    // The mirroring is its own inverse, which is why Value uses the same formula. With Min 10 and
    // Max 0 Qt's range is 0 to 10: 10 maps to 0, the top, and 7 maps to 3.
    return Inverted() ? min_ + max_ - value : value;
}

int ScrollBar::Value() const
{
    return Inverted() ? min_ + max_ - value() : value();
}

void ScrollBar::SetMin(int min)
{
    // Read before min_ changes, because a mirrored value depends on it. With Min 10, Max 0 and
    // Value 7, Qt holds 3; read after Min became 12, that would come out as 9.
    const int kept = Value();
    min_ = min;
    ApplyRange();
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    SetValue(std::clamp(kept, lo, hi));
}

void ScrollBar::SetMax(int max)
{
    const int kept = Value();
    max_ = max;
    ApplyRange();
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    SetValue(std::clamp(kept, lo, hi));
}

void ScrollBar::SetValue(int value)
{
    // Both ends are allowed, and Min may be the larger one, so the bounds are sorted first.
    if (value < std::min(min_, max_) || value > std::max(min_, max_))
        Fail("ScrollBar.Value", "invalid property value");
    setValue(ToQt(value));
}

bool ScrollBar::IsSpin() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    const int length = orientation() == Qt::Vertical ? groove.height() : groove.width();
    // With less room between the arrows than the smallest slider needs, the bar is only a pair of
    // buttons; an exact fit still counts as a bar.
    return length < style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, this);
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    if (!IsSpin()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const bool vertical = orientation() == Qt::Vertical;
    const int half = (vertical ? height() : width()) / 2;
    // The first button takes the first half, the second the rest, as the arrows' hit areas do.
    const QRect first = vertical ? QRect(0, 0, width(), half) : QRect(0, 0, half, height());
    // An odd length gives its spare pixel to the second button: 17 splits into 8 and 9.
    const QRect second = vertical ? QRect(0, half, width(), height() - half) : QRect(half, 0, width() - half, height());
    const bool pressed = option.state & QStyle::State_Sunken;
    QPainter painter(this);
    auto button = [&](const QRect& r, bool down, bool towardsStart) {
        painter.fillRect(r, Colour(kColor3DFace));
        const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
        if (down) {
            painter.setPen(Colour(kColor3DShadow));
            // A one-pixel outline reaches one pixel beyond its rectangle's size, hence the
            // shrinking.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            painter.setPen(Colour(kColor3DLight));
            // The light lines stop one pixel short, leaving the top right and bottom left corners
            // to the dark edge.
            painter.drawLine(x0, y0, x1 - 1, y0);
            painter.drawLine(x0, y0, x0, y1 - 1);
            painter.setPen(Colour(kColor3DDarkShadow));
            painter.drawLine(x0, y1, x1, y1);
            painter.drawLine(x1, y0, x1, y1);
            painter.setPen(Colour(kColor3DHighlight));
            painter.drawLine(x0 + 1, y0 + 1, x1 - 2, y0 + 1);
            painter.drawLine(x0 + 1, y0 + 1, x0 + 1, y1 - 2);
            painter.setPen(Colour(kColor3DShadow));
            painter.drawLine(x0 + 1, y1 - 1, x1 - 1, y1 - 1);
            painter.drawLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1);
        }
        // A solid triangle pointing away from the bar's middle, one pixel lower and righter when down.
        const int size = std::max(2, std::min(r.width(), r.height()) / 3);
        const QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint(0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? QColor(Qt::black) : Colour(kColor3DShadow));
        QPolygon arrow;
        if (vertical) {
            // In a first button 16 wide and 8 high, size is 2 and the centre (7, 3): the tip lies
            // at y 2 and the base at y 4, from x 5 to 9.
            const int tip = towardsStart ? c.y() - size / 2 : c.y() + size / 2;
            const int base = towardsStart ? tip + size : tip - size;
            arrow << QPoint(c.x(), tip) << QPoint(c.x() - size, base) << QPoint(c.x() + size, base);
        } else {
            const int tip = towardsStart ? c.x() - size / 2 : c.x() + size / 2;
            const int base = towardsStart ? tip + size : tip - size;
            arrow << QPoint(tip, c.y()) << QPoint(base, c.y() - size) << QPoint(base, c.y() + size);
        }
        painter.drawPolygon(arrow);
    };
    // The sunken state is needed as well, since the active part may merely be under the pointer.
    button(first, pressed && option.activeSubControls == QStyle::SC_ScrollBarSubLine, true);
    button(second, pressed && option.activeSubControls == QStyle::SC_ScrollBarAddLine, false);
}

void ScrollBar::ApplyRange()
{
    // Re-ranging must not report a change of its own; the caller sets the value afterwards.
    applying_ = true;
    // Qt wants the smaller bound first. It also moves a value outside the new range to the nearest
    // end and signals that, which applying_ keeps from reaching Change.
    setRange(std::min(min_, max_), std::max(min_, max_));
    applying_ = false;
}

} // namespace fendra
