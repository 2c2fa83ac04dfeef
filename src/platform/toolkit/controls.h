#pragma once
// The forms toolkit's simple controls over Qt widgets: labels, image controls, buttons and the scroll
// bar. Positions and sizes are pixels in the container's client area; events are plain callbacks.

#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/image.h"

namespace fendra {

// Mouse buttons as the toolkit numbers them in mouse events.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

// A mouse event handler: button, shift state, x and y in pixels.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// The toolkit's number for the button of a Qt mouse event.
int ToolkitButton(Qt::MouseButton button);
int ToolkitShift(Qt::KeyboardModifiers modifiers);

enum class LabelBorder { None, Sunken3D };

// A label: text on a transparent background, so whatever its container shows stays visible behind it.
class Label : public QWidget {
public:
    explicit Label(QWidget* container);

    void Place(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    // With AutoSize the label takes the size of its text whenever the text or the font changes.
    void SetAutoSize(bool autoSize);
    void SetBorder(LabelBorder border);
    void SetFont(const QFont& font);
    void SetForeColor(std::uint32_t color);
    void SetCaption(const std::string& text);
    // The caption exactly as it was set, byte for byte: a path shown in a label is read back from it
    // and must still name its file, also where the name is not valid UTF-8.
    std::string Caption() const { return text_; }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Enabled() const { return isEnabled(); }

    MouseHandler MouseDown;
    MouseHandler MouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int BorderWidth() const { return border_ == LabelBorder::Sunken3D ? 2 : 0; }
    void FitText();

    std::string text_;
    QString caption_; // what is shown
    LabelBorder border_ = LabelBorder::None;
    std::uint32_t foreColor_ = 0x000000;
    bool autoSize_ = false;
};

// An image control: shows its picture at the top-left and, not stretching, takes the picture's size.
class ImageControl : public QWidget {
public:
    explicit ImageControl(QWidget* container);

    void Place(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    void SetPicture(const fendra::Image& picture);
    const fendra::Image& Picture() const { return picture_; }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Enabled() const { return isEnabled(); }

    MouseHandler MouseDown;
    MouseHandler MouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    fendra::Image picture_;
    QImage shown_; // the same pixels, as Qt paints them
};

// A command button with its caption; Click runs when it is pressed and released over it.
class CommandButton : public QPushButton {
public:
    explicit CommandButton(QWidget* container);

    void Place(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    void SetCaption(const std::string& text) { setText(QString::fromStdString(text)); }
    std::string Caption() const { return text().toStdString(); }
    // The face colour (0xRRGGBB).
    void SetBackColor(std::uint32_t color);

    std::function<void()> Click;
};

// A scroll bar with the toolkit's range: Min is the value at the top (or left) end and Max the value
// at the bottom (or right) end, and Min may lie above Max. The upper arrow moves the value towards Min.
// A value outside the range is refused with HostError and leaves the value as it was. Change runs
// whenever the value changes, by the user or by the program.
class ScrollBar : public QScrollBar {
public:
    ScrollBar(Qt::Orientation orientation, QWidget* container);

    void Place(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    void SetMin(int min);
    void SetMax(int max);
    void SetValue(int value);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const;
    void SetSmallChange(int step) { setSingleStep(step); }
    void SetLargeChange(int step) { setPageStep(step); }

    std::function<void()> Change;

protected:
    // Too short for a thumb, the bar is a spin control: two arrow buttons, one above the other.
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsSpin() const;
    void ApplyRange();
    bool Inverted() const { return min_ > max_; }
    int ToQt(int value) const;

    int min_ = 0;
    int max_ = 32767;
    bool applying_ = false;
};

} // namespace fendra
