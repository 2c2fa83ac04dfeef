#pragma once
// What a test reads back from the toolkit's windows, and the input it gives them, through the same
// calls on every back end: where a window stands, what it shows and how, and the mouse, keys and
// close box a user would use. No role calls these; they let one test source check each window
// toolkit the program is built with.

#include <cstdint>
#include <string>

#include "platform/base/image.h"
#include "platform/base/value_types.h"
#include "platform/toolkit/appearance.h"

namespace fendra {

class Container;
class Control;
class Form;
class ScrollBar;
class StillWindow;

namespace probe {

// ---- The still window (the preview)

// What a still window is now, as the window system has it.
struct StillWindowState {
    std::string title;
    RECT geometry{};    // in the parent's client area once it has one
    bool visible = false;
    bool framed = true; // a border or a caption of the window system's
    std::string pictureName;
    RECT pictureBox{};
    // The still as the window keeps it for drawing.
    Image heldStill;
};

// A still window of the program by its name; null when none lives.
StillWindow* FindStillWindow(const std::string& name);
StillWindowState StateOf(StillWindow& window);
// The pixels a window of the program shows on the screen now, its client area (children included),
// once everything waiting to be drawn has been drawn. Null where the toolkit draws on no screen.
Image GrabShown(Hwnd window);

// ---- Controls and forms

// Whether the control's window lies right in the container's client area.
bool LiesIn(const Control& control, Container& container);
// Where the container's client area, on which its children lie, sits in the container's own window.
RECT ClientArea(Container& container);
// Whether the control is hidden by its own state (a hidden container hides nothing of this).
bool Hidden(const Control& control);
// The font the control draws its text with, as the window system resolved it.
Font ShownFont(const Control& control);
// The text a label or a button draws.
std::string ShownText(const Control& control);
// The width and the line height of `text` in `font`, as the toolkit measures it for a label.
Size TextExtent(const Font& font, const std::string& text);
// The width and the line height of `text` in the font the control draws with, set or not.
Size ShownTextExtent(const Control& control, const std::string& text);
// Whether the pointer over the control is one of the program's own pictures, and its hot spot.
struct PointerState {
    bool ownPicture = false;
    int hotSpotX = 0;
    int hotSpotY = 0;
};
PointerState ShownPointer(const Control& control);
// The control drawn as it draws itself, children included, over `background` where it draws nothing.
Image Drawn(const Control& control, std::uint32_t background);
// The button's face colour.
std::uint32_t FaceColor(const Control& button);

struct FormState {
    std::string title;
    Size client;
    bool visible = false;
    bool fixedSize = false;
    bool minMaxButtons = false;
    bool hasIcon = false;
    POINT clientOrigin{}; // where the client area's top-left corner lies on the screen
};
FormState StateOf(Form& form);
// Shows the form without waiting for it, as the modal showing does.
void Show(Form& form);
// The close box of the form's frame.
void PressCloseBox(Form& form);
// A press of the close box left waiting among the window system's events, for a modal showing to meet
// in its own loop.
void QueueCloseBox(Form& form);

// The mouse at (x, y) of the control's client area. `button` as the toolkit numbers it.
void PressMouse(Control& control, int button, int x, int y);
void ReleaseMouse(Control& control, int button, int x, int y);
// A press and a release of the left button at (x, y), or in the middle of the control; the control
// has handled both when the call returns.
void ClickAt(Control& control, int x, int y);
void Click(Control& control);
// The centre of the vertical scroll bar's upper arrow, or of its lower arrow, in its client area.
POINT ArrowCentre(ScrollBar& bar, bool upper);
// The thumb's position as the window system's own scroll bar holds it, counted from the top end.
int ShownPosition(const ScrollBar& bar);
// The Escape key, pressed and released while `control` (or the form itself) has the focus.
void PressEscape(Control* control, Form& form);

// The toolkit's own warnings while an object of this class lives (such as a painter begun on an
// image without pixels); a toolkit that gives none keeps none.
class ToolkitWarnings {
public:
    ToolkitWarnings();
    ~ToolkitWarnings();
    ToolkitWarnings(const ToolkitWarnings&) = delete;
    ToolkitWarnings& operator=(const ToolkitWarnings&) = delete;
    std::string Text() const;
};

} // namespace probe
} // namespace fendra
