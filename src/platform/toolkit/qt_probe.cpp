// The tests' view of the toolkit's windows over Qt: widgets read back, and the events a user's mouse
// and keys would give them.

#include "platform/toolkit/probe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/base/qt_image.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/qt_controls.h"
#include "platform/toolkit/qt_still_window.h"
#include "platform/toolkit/still_window.h"

namespace fendra::probe {

namespace {

// Matches the object name that the still window takes from its design. The cast passes over other
// top-level widgets that carry the same name.
QWidget* StillWidget(const std::string& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QString::fromStdString(name) && dynamic_cast<StillWindow*>(widget))
            return widget;
    return nullptr;
}

// RECT's right and bottom lie one past the last pixel, whereas QRect::right() is the last pixel
// itself. A QRect at 10, 20 of size 30 x 40 becomes {10, 20, 40, 60}; right() would give 39.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

Qt::MouseButton QtButtonOf(int button)
{
    switch (button) {
    case vbRightButton: return Qt::RightButton;
    case vbMiddleButton: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    // Qt reports the buttons held after the event, so a press includes its own button and a
    // release does not.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    // Delivered synchronously and straight to this widget, so its handlers have run when the call
    // returns.
    QApplication::sendEvent(widget, &event);
}

// The width and the line height of `text` in `font`, as a label fits itself to it.
Size ExtentIn(const QFont& font, const std::string& text)
{
    const QFontMetrics metrics(font);
    // The height is that of one line whatever the text, so an empty text measures 0 wide but still
    // a line high.
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void SendKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

StillWindow* FindStillWindow(const std::string& name) { return dynamic_cast<StillWindow*>(StillWidget(name)); }

StillWindowState StateOf(StillWindow& window)
{
    // The window interface, QWidget and QtStillView are separate bases of one object, so these
    // casts go sideways. On a window that lacks either base they throw std::bad_cast.
    auto& widget = dynamic_cast<QWidget&>(window);
    const auto& view = dynamic_cast<const QtStillView&>(window);
    StillWindowState state;
    state.title = widget.windowTitle().toStdString();
    state.geometry = ToRect(widget.geometry());
    state.visible = widget.isVisible();
    state.framed = !(widget.windowFlags() & Qt::FramelessWindowHint);
    state.pictureName = view.PictureName().toStdString();
    state.pictureBox = ToRect(view.PictureBox());
    // Its size can differ from pictureBox: for a large box StillForBox does not magnify the
    // picture, and the server scales it while drawing.
    state.heldStill = FromQImage(view.HeldStill());
    return state;
}

Image GrabShown(Hwnd window)
{
    // The offscreen platform of the tests draws on no screen; the X server draws the still itself.
    QWidget* widget = QWidget::find(static_cast<WId>(window));
    // An empty image here means that nothing could be grabbed, not that the window is blank.
    if (!widget || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    return FromQImage(widget->grab().toImage());
}

bool LiesIn(const Control& control, Container& container)
{
    return QtWidget(control)->parentWidget() == QtClientWidget(&container);
}

RECT ClientArea(Container& container) { return ToRect(QtClientWidget(&container)->geometry()); }

// This is the widget's own flag: a control can be not hidden and still not visible, because its
// form has not been shown.
bool Hidden(const Control& control) { return QtWidget(control)->isHidden(); }

Font ShownFont(const Control& control)
{
    // The font as requested, not the one the system matched to it; pixelSize() is -1 if the size
    // was set in points.
    const QFont font = QtWidget(control)->font();
    return Font{font.family().toStdString(), font.pixelSize(), font.underline()};
}

std::string ShownText(const Control& control)
{
    if (const auto* label = dynamic_cast<const Label*>(&control))
        return QtLabelText(*label).toStdString();
    if (const auto* button = dynamic_cast<const CommandButton*>(&control))
        return QtButton(*button)->text().toStdString();
    // Other kinds of control give an empty string, the same as a label or button without text.
    return {};
}

Size TextExtent(const Font& font, const std::string& text) { return ExtentIn(ToQFont(font), text); }

Size ShownTextExtent(const Control& control, const std::string& text)
{
    return ExtentIn(QtWidget(control)->font(), text);
}

PointerState ShownPointer(const Control& control)
{
    const QCursor cursor = QtWidget(control)->cursor();
    return {cursor.shape() == Qt::BitmapCursor, cursor.hotSpot().x(), cursor.hotSpot().y()};
}

Image Drawn(const Control& control, std::uint32_t background)
{
    QWidget* widget = QtWidget(control);
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0xFF000000u | background));
    // The window background is left out of the flags, so pixels the widget does not paint keep
    // `background`.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return FromQImage(image);
}

std::uint32_t FaceColor(const Control& button)
{
    return QtWidget(button)->palette().color(QPalette::Button).rgb() & 0xFFFFFFu;
}

FormState StateOf(Form& form)
{
    const QDialog& window = *QtDialog(form);
    FormState state;
    state.title = window.windowTitle().toStdString();
    state.client = {window.width(), window.height()};
    state.visible = window.isVisible();
    // setFixedSize, which ApplyGeometry calls, makes the two limits equal.
    state.fixedSize = window.minimumSize() == window.maximumSize();
    state.minMaxButtons = (window.windowFlags() & Qt::WindowMinMaxButtonsHint) != 0;
    state.hasIcon = !window.windowIcon().isNull();
    state.clientOrigin = {window.geometry().left(), window.geometry().top()};
    return state;
}

// Unlike ShowModal, this returns at once and does not run Form_Load.
void Show(Form& form) { QtDialog(form)->show(); }

// The form's window ignores the close event and calls Form::Close instead, so that call has
// finished when this returns.
void PressCloseBox(Form& form) { QtDialog(form)->close(); }

// Runs when the event loop next takes queued calls, so it can be set up before ShowModal blocks
// and then act on the open form.
void QueueCloseBox(Form& form) { QMetaObject::invokeMethod(QtDialog(form), &QWidget::close, Qt::QueuedConnection); }

void PressMouse(Control& control, int button, int x, int y)
{
    SendMouse(QtWidget(control), QEvent::MouseButtonPress, QtButtonOf(button), QPoint(x, y));
}

void ReleaseMouse(Control& control, int button, int x, int y)
{
    SendMouse(QtWidget(control), QEvent::MouseButtonRelease, QtButtonOf(button), QPoint(x, y));
}

void ClickAt(Control& control, int x, int y)
{
    QWidget* widget = QtWidget(control);
    SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(x, y));
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(x, y));
}

void Click(Control& control)
{
    // For a widget of 75 x 23 pixels this is (37, 11).
    const QPoint centre = QtWidget(control)->rect().center();
    ClickAt(control, centre.x(), centre.y());
}

// The result is in the bar's own coordinates, as ClickAt expects them. The option is filled by
// hand because QScrollBar's own initStyleOption is protected.
POINT ArrowCentre(ScrollBar& control, bool upper)
{
    // As the style lays the bar out.
    QScrollBar& bar = *QtScrollBar(control);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    const QStyle::SubControl arrow = upper ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
    const QPoint centre = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar).center();
    return {centre.x(), centre.y()};
}

// The slider's position can differ from value() during a drag when tracking is off.
int ShownPosition(const ScrollBar& bar) { return QtScrollBar(bar)->sliderPosition(); }

void PressEscape(Control* control, Form& form)
{
    // Qt passes a key that a control does not accept on to its parents, so Escape can reach the
    // form's dialog from there; with no control it goes to the dialog directly.
    SendKey(control ? QtWidget(*control) : QtDialog(form), Qt::Key_Escape);
}

namespace {
// A Qt message handler is a plain function with no object of its own, so its state lives here.
// ToolkitWarnings objects therefore must not overlap: a second one would clear the first one's
// text and overwrite the saved handler.
std::string keptWarnings;
QtMessageHandler handlerBefore = nullptr;
// Keeps messages of every type, not just warnings, one to a line, and does not pass them on to the
// earlier handler.
void KeepWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    keptWarnings += message.toStdString() + "\n";
}
} // namespace

ToolkitWarnings::ToolkitWarnings()
{
    keptWarnings.clear();
    handlerBefore = qInstallMessageHandler(&KeepWarning);
}

ToolkitWarnings::~ToolkitWarnings() { qInstallMessageHandler(handlerBefore); }

std::string ToolkitWarnings::Text() const { return keptWarnings; }

} // namespace fendra::probe
