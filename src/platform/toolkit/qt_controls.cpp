/*
 * Implements the toolkit's controls on Qt widgets. Each control owns a native widget made in its
 * constructor under the container's client widget; setters convert the toolkit's fonts, colours,
 * pictures and values and pass them down, while Qt's mouse events and signals come back up through
 * the control's handlers. Labels, pictures and very short scroll bars paint themselves, and
 * buttons use QPushButton. The scroll bar also translates values, since its Min may lie above its
 * Max while Qt needs an ascending range.
 */
#include "platform/toolkit/qt_controls.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

#include "platform/base/error.h"
#include "platform/base/qt_image.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/qt_classic_look.h"
#include "platform/toolkit/gdi.h"

namespace fendra {

namespace {

QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(0xFF000000u | rgb); }

} // namespace

int ToolkitButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    // Extra buttons, such as back and forward, are reported as 0.
    default: return 0;
    }
}

int ToolkitShift(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Shift with Alt gives 1 + 4 = 5. Other modifiers, such as the keypad
    // flag, are dropped.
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

void NativeControlDeleter::operator()(NativeControl* native) const { delete native; }

QWidget* QtWidget(const Control& control) { return control.Native().Widget(); }

// A null container gives a null parent, which in Qt makes the widget a top-level window.
QWidget* QtClientWidget(Container* container) { return container ? container->ClientNative().Widget() : nullptr; }

// ---- Control

void Control::Place(int left, int top, int width, int height) { QtWidget(*this)->setGeometry(left, top, width, height); }
int Control::Left() const { return QtWidget(*this)->x(); }
int Control::Top() const { return QtWidget(*this)->y(); }
int Control::Width() const { return QtWidget(*this)->width(); }
int Control::Height() const { return QtWidget(*this)->height(); }
void Control::SetEnabled(bool enabled) { QtWidget(*this)->setEnabled(enabled); }
// Qt also answers false here while a parent is disabled, whatever was last set on the control
// itself.
bool Control::Enabled() const { return QtWidget(*this)->isEnabled(); }
void Control::SetVisible(bool visible) { QtWidget(*this)->setVisible(visible); }
// This is true only while the parents are shown too, so a control set visible in a window not yet
// shown still answers false.
bool Control::Visible() const { return QtWidget(*this)->isVisible(); }
void Control::SetPointer(const Pointer& pointer) { QtWidget(*this)->setCursor(ToQCursor(pointer)); }

QFont ToQFont(const Font& font)
{
    QFont result(QString::fromStdString(font.face));
    // A size in pixels keeps text the same height whatever the screen's DPI; the style hint below
    // steers Qt to a sans-serif font when the face is not installed.
    result.setPixelSize(font.pixelSize);
    result.setStyleHint(QFont::SansSerif);
    result.setUnderline(font.underline);
    return result;
}

QCursor ToQCursor(const Pointer& pointer)
{
    // A pointer without a picture means the system's pointing hand, and its hot spot is ignored.
    if (pointer.picture.IsNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(QPixmap::fromImage(ToQImage(pointer.picture)), pointer.hotSpotX, pointer.hotSpotY);
}

namespace {

// ---- Label

// Text on a transparent background, etched when disabled, with the classic sunken border if asked.
class QtLabel final : public QWidget {
public:
    QtLabel(Label& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

    void SetAutoSize(bool autoSize)
    {
        autoSize_ = autoSize;
        FitText();
    }
    void SetBorder(LabelBorder border)
    {
        border_ = border;
        FitText();
        update();
    }
    void SetFont(const QFont& font)
    {
        setFont(font);
        FitText();
        update();
    }
    void SetForeColor(std::uint32_t color)
    {
        foreColor_ = color;
        update();
    }
    void SetCaption(const std::string& text)
    {
        caption_ = QString::fromStdString(text);
        FitText();
        update();
    }
    const QString& Caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (border_ == LabelBorder::Sunken3D)
            DrawSunkenBorder(painter, width(), height());
        const int b = BorderWidth();
        const QRect area(b, b, width() - 2 * b, height() - 2 * b);
        // Clipping to the inside of the border keeps long captions, and the etched copy shifted by
        // one pixel, from painting over the frame.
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
    // The base class is not called, so Qt leaves the event accepted and it does not travel on to
    // the parent, even when no handler is set. The handler is looked up at each event and may
    // therefore be assigned at any time after construction.
    void mousePressEvent(QMouseEvent* event) override { Report(owner_.MouseDown, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Report(owner_.MouseUp, event); }

private:
    int BorderWidth() const { return border_ == LabelBorder::Sunken3D ? 2 : 0; }
    // Every setter that affects the text's extent calls this, and without AutoSize the placed size
    // stands. A caption 50 pixels wide in a 14-pixel line, with the sunken border, makes the label
    // 54 x 18; its top-left corner stays put.
    void FitText()
    {
        if (!autoSize_)
            return;
        const QFontMetrics metrics(font());
        resize(metrics.horizontalAdvance(caption_) + 2 * BorderWidth(), metrics.height() + 2 * BorderWidth());
    }

    Label& owner_;
    QString caption_; // what is shown
    LabelBorder border_ = LabelBorder::None;
    std::uint32_t foreColor_ = 0x000000;
    bool autoSize_ = false;
};

// The cast is unchecked; it holds because the Label constructor makes a QtLabel and nothing else.
QtLabel& Widget(const Label& label) { return static_cast<QtLabel&>(*QtWidget(label)); }

} // namespace

QString QtLabelText(const Label& label) { return Widget(label).Caption(); }

namespace {

// ---- ImageControl

class QtImageControl final : public QWidget {
public:
    QtImageControl(ImageControl& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

    void SetPicture(const Image& picture)
    {
        shown_ = ToQImage(picture);
        // An empty picture leaves the control at its last size and paints nothing.
        if (!shown_.isNull())
            resize(shown_.size());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, shown_);
    }
    void mousePressEvent(QMouseEvent* event) override { Report(owner_.MouseDown, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Report(owner_.MouseUp, event); }

private:
    ImageControl& owner_;
    QImage shown_; // the picture's own pixels, as Qt paints them
};

// ---- ScrollBar

// Qt's bar, painted as the classic spin control when it is too short for a thumb.
class SpinScrollBar final : public QScrollBar {
public:
    SpinScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Asked again at each paint, so a bar that is resized switches between the two looks by
        // itself.
        if (!IsSpin()) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        const bool vertical = orientation() == Qt::Vertical;
        // An odd length gives the spare pixel to the second button: 33 splits into 16 and 17.
        const int half = (vertical ? height() : width()) / 2;
        // The first button takes the first half, the second the rest, as the arrows' hit areas do.
        const QRect first = vertical ? QRect(0, 0, width(), half) : QRect(0, 0, half, height());
        const QRect second = vertical ? QRect(0, half, width(), height() - half) : QRect(half, 0, width() - half, height());
        const bool pressed = option.state & QStyle::State_Sunken;
        QPainter painter(this);
        auto button = [&](const QRect& r, bool down, bool towardsStart) {
            painter.fillRect(r, Colour(kColor3DFace));
            const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
            if (down) {
                painter.setPen(Colour(kColor3DShadow));
                // A one-pixel pen draws a rectangle one pixel wider and taller than its size, so
                // it is shrunk to stay inside the button.
                painter.drawRect(r.adjusted(0, 0, -1, -1));
            } else {
                painter.setPen(Colour(kColor3DLight));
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
                // In a 16 x 32 vertical bar each button is 16 x 16 and size is 5. The upper centre
                // is y = 7, so its tip is at 5 and its base at 10; the lower centre is y = 23, so
                // its tip is at 25 and its base at 20.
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
        // A button is drawn down only when the bar is sunken and the active part is its own arrow,
        // so the two never look pressed together.
        button(first, pressed && option.activeSubControls == QStyle::SC_ScrollBarSubLine, true);
        button(second, pressed && option.activeSubControls == QStyle::SC_ScrollBarAddLine, false);
    }

private:
    // Compares the room between the arrows with the shortest thumb the style allows. Two 16-pixel
    // arrows in a 32-pixel bar leave no groove at all, so such a bar is a spin control.
    bool IsSpin() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
        const int length = orientation() == Qt::Vertical ? groove.height() : groove.width();
        return length < style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, this);
    }
};

} // namespace

// The label is passed on before its own construction has finished. That works because QtLabel
// merely stores the reference; its constructor must not use the owner.
Label::Label(Container* container)
    : Control(container, NativeControlPtr(new NativeControl(new QtLabel(*this, QtClientWidget(container)))))
{
}

void Label::SetAutoSize(bool autoSize) { Widget(*this).SetAutoSize(autoSize); }
void Label::SetBorder(LabelBorder border) { Widget(*this).SetBorder(border); }
void Label::SetFont(const Font& font) { Widget(*this).SetFont(ToQFont(font)); }
void Label::SetForeColor(std::uint32_t color) { Widget(*this).SetForeColor(color); }

void Label::SetCaption(const std::string& text)
{
    text_ = text;
    Widget(*this).SetCaption(text);
}

ImageControl::ImageControl(Container* container)
    : Control(container, NativeControlPtr(new NativeControl(new QtImageControl(*this, QtClientWidget(container)))))
{
}

void ImageControl::SetPicture(const Image& picture)
{
    // The control keeps the toolkit's picture as given, while the widget holds the converted
    // pixels it paints and takes their size.
    picture_ = picture;
    static_cast<QtImageControl&>(*QtWidget(*this)).SetPicture(picture);
}

// ---- CommandButton

CommandButton::CommandButton(Container* container)
    : Control(container, NativeControlPtr(new NativeControl(new QPushButton(QtClientWidget(container)))))
{
    QPushButton* button = QtButton(*this);
    // Inside a dialog Qt makes push buttons auto-default, so Enter would press the focused one;
    // this turns that off.
    button->setAutoDefault(false);
    // The lambda holds the control's address, so the control must stay in place while its button
    // lives. Click is read when the signal arrives and may be set or replaced later.
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (Click)
            Click();
    });
}

QPushButton* QtButton(const CommandButton& button) { return static_cast<QPushButton*>(QtWidget(button)); }

void CommandButton::SetCaption(const std::string& text) { QtButton(*this)->setText(QString::fromStdString(text)); }
std::string CommandButton::Caption() const { return QtButton(*this)->text().toStdString(); }
void CommandButton::SetFont(const Font& font) { QtButton(*this)->setFont(ToQFont(font)); }

void CommandButton::SetBackColor(std::uint32_t color)
{
    QPushButton* button = QtButton(*this);
    // Starting from the current palette keeps the other roles. ApplyClassicLook sets a whole
    // palette on every child, so a colour set before it is lost; call this afterwards.
    QPalette p = button->palette();
    p.setColor(QPalette::Button, Colour(color));
    button->setPalette(p);
}

// ---- ScrollBar

ScrollBar::ScrollBar(ScrollOrientation orientation, Container* container)
    : Control(container, NativeControlPtr(new NativeControl(new SpinScrollBar(
                             orientation == ScrollOrientation::Vertical ? Qt::Vertical : Qt::Horizontal,
                             QtClientWidget(container)))))
{
    QScrollBar* bar = QtScrollBar(*this);
    bar->setSingleStep(1);
    // Qt's own default page step is 10; here a click in the groove moves by one until
    // SetLargeChange says otherwise.
    bar->setPageStep(1);
    ApplyRange();
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this] {
        // Qt emits this signal only when the value really differs, and for values set by the
        // program as well as by the user, so SetValue can also lead to Change.
        if (!applying_ && Change)
            Change();
    });
}

QScrollBar* QtScrollBar(const ScrollBar& bar) { return static_cast<QScrollBar*>(QtWidget(bar)); }

// Qt's bar runs from its minimum at the top; where Min lies above Max the values are mirrored, so
// that the top end still shows Min.
int ScrollBar::ToNative(int value) const
{
    // With Min 10 and Max 0, the value 10 maps to 0 at the top and 3 maps to 7. Applying the
    // formula twice gives the value back, which is why Value uses the same one.
    return Inverted() ? min_ + max_ - value : value;
}

int ScrollBar::Value() const
{
    const int value = QtScrollBar(*this)->value();
    return Inverted() ? min_ + max_ - value : value;
}

void ScrollBar::SetMin(int min)
{
    // The value is read before min_ changes, because the mirroring depends on min_ and would
    // otherwise misread Qt's position. It is then clamped: with a range of 0 to 100 at 50, a new
    // Min of 60 gives 60.
    const int kept = Value();
    min_ = min;
    ApplyRange();
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    SetValue(std::clamp(kept, lo, hi));
}

void ScrollBar::SetMax(int max)
{
    // Read under the old range for the same reason as in SetMin. At 80 in a range of 0 to 100, a
    // new Max of 50 gives 50.
    const int kept = Value();
    max_ = max;
    ApplyRange();
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    SetValue(std::clamp(kept, lo, hi));
}

void ScrollBar::SetValue(int value)
{
    // Checked against both ends in either order, since Qt would quietly clamp a value outside the
    // range; here it goes to Fail instead.
    if (value < std::min(min_, max_) || value > std::max(min_, max_))
        Fail("ScrollBar.Value", "invalid property value");
    QtScrollBar(*this)->setValue(ToNative(value));
}

void ScrollBar::SetSmallChange(int step) { QtScrollBar(*this)->setSingleStep(step); }
void ScrollBar::SetLargeChange(int step) { QtScrollBar(*this)->setPageStep(step); }

void ScrollBar::ApplyRange()
{
    // Re-ranging must not report a change of its own; the caller sets the value afterwards.
    applying_ = true;
    // Qt needs the smaller bound first and may move the value to fit. It emits valueChanged during
    // this call, so the flag has to be raised only around it.
    QtScrollBar(*this)->setRange(std::min(min_, max_), std::max(min_, max_));
    applying_ = false;
}

} // namespace fendra

