#pragma once
// The forms toolkit's controls over Qt widgets: the native window every control has, and the ways
// from a control to its widget that the Qt back end and the tests use (no role does).

#include <QCursor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include "platform/toolkit/control.h"

namespace fendra {

class CommandButton;
class Form;
class Label;
class ScrollBar;

// A control's widget. The widget belongs to its parent widget as Qt has it: whichever of the two
// goes first, the control or the widget's parent, the widget goes with it, and only once.
class NativeControl {
public:
    explicit NativeControl(QWidget* widget) : widget_(widget) {}
    ~NativeControl() { delete widget_.data(); }
    QWidget* Widget() const { return widget_.data(); }

private:
    QPointer<QWidget> widget_;
};

// The widget of a control or a form, and the widget that a container's controls belong to (null for
// no container).
QWidget* QtWidget(const Control& control);
QWidget* QtClientWidget(Container* container);
QPushButton* QtButton(const CommandButton& button);
QScrollBar* QtScrollBar(const ScrollBar& bar);
QDialog* QtDialog(Form& form);
// The text a label's widget draws.
QString QtLabelText(const Label& label);

// The toolkit's number for the button of a Qt mouse event, and for its shift state.
int ToolkitButton(Qt::MouseButton button);
int ToolkitShift(Qt::KeyboardModifiers modifiers);

QFont ToQFont(const Font& font);
QCursor ToQCursor(const Pointer& pointer);

} // namespace fendra
