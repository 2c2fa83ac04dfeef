#pragma once
// The forms toolkit's simple controls: labels, image controls, buttons and the scroll bar. Positions
// and sizes are pixels in the container's client area; events are plain callbacks.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/image.h"
#include "platform/toolkit/appearance.h"
#include "platform/toolkit/control.h"

namespace fendra {

// Mouse buttons as the toolkit numbers them in mouse events.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

// A mouse event handler: button, shift state, x and y in pixels.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

enum class LabelBorder { None, Sunken3D };

// A label: text on a transparent background, so whatever its container shows stays visible behind it.
class Label : public Control {
public:
    explicit Label(Container* container);

    // With AutoSize the label takes the size of its text whenever the text or the font changes.
    void SetAutoSize(bool autoSize);
    void SetBorder(LabelBorder border);
    void SetFont(const Font& font);
    void SetForeColor(std::uint32_t color);
    void SetCaption(const std::string& text);
    // The caption exactly as it was set, byte for byte: a path shown in a label is read back from it
    // and must still name its file, also where the name is not valid UTF-8.
    std::string Caption() const { return text_; }

    MouseHandler MouseDown;
    MouseHandler MouseUp;

private:
    std::string text_;
};

// An image control: shows its picture at the top-left and, not stretching, takes the picture's size.
class ImageControl : public Control {
public:
    explicit ImageControl(Container* container);

    void SetPicture(const Image& picture);
    const Image& Picture() const { return picture_; }

    MouseHandler MouseDown;
    MouseHandler MouseUp;

private:
    Image picture_;
};

// A command button with its caption; Click runs when it is pressed and released over it.
class CommandButton : public Control {
public:
    explicit CommandButton(Container* container);

    void SetCaption(const std::string& text);
    std::string Caption() const;
    void SetFont(const Font& font);
    // The face colour (0xRRGGBB).
    void SetBackColor(std::uint32_t color);

    std::function<void()> Click;
};

enum class ScrollOrientation { Horizontal, Vertical };

// A scroll bar with the toolkit's range: Min is the value at the top (or left) end and Max the value
// at the bottom (or right) end, and Min may lie above Max. The upper arrow moves the value towards Min.
// A value outside the range is refused with HostError and leaves the value as it was. Change runs
// whenever the value changes, by the user or by the program. Too short for a thumb, the bar is a
// spin control: two arrow buttons, one above the other.
class ScrollBar : public Control {
public:
    ScrollBar(ScrollOrientation orientation, Container* container);

    void SetMin(int min);
    void SetMax(int max);
    void SetValue(int value);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const;
    void SetSmallChange(int step);
    void SetLargeChange(int step);

    std::function<void()> Change;

private:
    void ApplyRange();
    bool Inverted() const { return min_ > max_; }
    int ToNative(int value) const;
    bool applying_ = false;

    int min_ = 0;
    int max_ = 32767;
};

} // namespace fendra
