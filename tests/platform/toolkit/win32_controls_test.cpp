// The toolkit pieces under the dialog on the Win32 back end, the twins of controls_test.cpp's cases:
// the scroll bar's arrows, the persistent picture box, the sunken border, the label's size and the
// form's size, place and closing with the query first. They are real windows, which Wine makes only
// on a display: the end-to-end case WindowsToolkit runs this program under Wine on the test's own X
// server.

#include "platform/toolkit/controls.h"

#include "platform/base/win32_api.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "fake_host.h"
#include "platform/toolkit/appearance.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/win32_controls.h"

namespace fendra::testing {
namespace {

// Makes controls and forms as real windows, drives them through their own methods or through
// window messages, and reads the outcome from the object, from the system or from both. The
// helpers here fetch a control's window handle, imitate a click on a scroll arrow, strip a pixel
// to its colour and measure text. Layout is checked against numbers for the classic frame and
// border, while text is measured on the spot because its size depends on the installed font.
HWND WindowOf(const Control& control) { return control.Native().Window(); }

// What the system scroll bar tells its parent when its arrow is clicked.
void ClickArrow(const ScrollBar& bar, int part)
{
    // The message is sent, not posted, so the parent has dealt with it before the call returns and
    // the test can read the new value at once.
    const HWND window = WindowOf(bar);
    ::SendMessageW(::GetParent(window), WM_VSCROLL, MAKEWPARAM(part, 0), reinterpret_cast<LPARAM>(window));
}

// Drops the alpha byte, so that 0xFF0A141E compares equal to the plain colour 0x0A141E.
std::uint32_t Pixel(const Image& image, int x, int y) { return image.Pixel(x, y) & 0xFFFFFFu; }

TEST(ScrollBar, MinimumAboveMaximumRunsUpwards)
{
    ScrollBar bar(ScrollOrientation::Vertical, nullptr);
    bar.SetMin(30);
    bar.SetMax(5);
    bar.SetValue(20);
    int changes = 0;
    // Set only after SetValue, so the count holds nothing but the three clicks.
    bar.Change = [&] { ++changes; };
    ClickArrow(bar, SB_LINEUP);
    EXPECT_EQ(bar.Value(), 21) << "the upper arrow moves towards Min, 30, so the value rises";
    ClickArrow(bar, SB_LINEDOWN);
    ClickArrow(bar, SB_LINEDOWN);
    EXPECT_EQ(bar.Value(), 19) << "the lower arrow moves towards Max, 5";
    EXPECT_EQ(changes, 3) << "every step is reported";
    // The system's position runs the other way: 30 + 5 - 19 = 16. The value 30 would stand at 5,
    // the low end of the range, which is at the top.
    EXPECT_EQ(::GetScrollPos(WindowOf(bar), SB_CTL), 16) << "the system's own position mirrors the value, so the top end is 30";
}

TEST(PictureBox, KeepsWhatIsDrawnAndAssignsPicturesAtTheTopLeft)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 20, 10);
    box.SetBackColor(0xFFFFFF);
    box.SetPicture(Image(4, 3, false, std::vector<std::uint32_t>(12, 0xFF0A141Eu)));
    EXPECT_EQ(box.Image().Dimensions(), (Size{20, 10})) << "without AutoSize the box keeps its size";
    // The picture covers columns 0 to 3 and rows 0 to 2, so (3, 2) is its last pixel and (4, 2)
    // the first one beside it.
    EXPECT_EQ(Pixel(box.Image(), 3, 2), 0x0A141Eu) << "the picture lies at the top-left";
    EXPECT_EQ(Pixel(box.Image(), 4, 2), 0xFFFFFFu) << "beside it the back colour stays";
    box.Resize(30, 12);
    EXPECT_EQ(Pixel(box.Image(), 0, 0), 0x0A141Eu) << "resizing keeps what was drawn";
    // The point lies outside the former 20 x 10 in both directions, so only the resizing can have
    // filled it.
    EXPECT_EQ(Pixel(box.Image(), 25, 11), 0xFFFFFFu) << "the grown part takes the back colour";

    box.SetAutoSize(true);
    box.SetPicture(Image(563, 21, false, std::vector<std::uint32_t>(563 * 21, 0xFF000000u)));
    EXPECT_EQ((Size{box.Width(), box.Height()}), (Size{563, 21})) << "with AutoSize the box takes the picture's size";
}

TEST(PictureBox, TransparentPartsOfAPictureShowTheBackColour)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 4, 1);
    box.SetBackColor(0x0000FF);
    box.SetPicture(Image(4, 1, true, {0xFFFF0000u, 0x00FF0000u, 0x00FFFFFFu, 0x80FF0000u}));
    EXPECT_EQ(Pixel(box.Image(), 0, 0), 0xFF0000u) << "an opaque pixel is the picture's";
    EXPECT_EQ(Pixel(box.Image(), 1, 0), 0x0000FFu) << "a transparent one is the back colour, whatever colour it carries";
    EXPECT_EQ(Pixel(box.Image(), 2, 0), 0x0000FFu) << "also for a transparent white";
    // Alpha 0x80 is 128 of 255, so the high byte gets 128 from the picture and the low byte keeps
    // 127 of the back colour's 255. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(static_cast<int>(Pixel(box.Image(), 3, 0) >> 16), 128, 1) << "a half-covered pixel mixes the two";
    EXPECT_NEAR(static_cast<int>(Pixel(box.Image(), 3, 0) & 0xFF), 127, 1) << "a half-covered pixel mixes the two";
}

TEST(PictureBox, SunkenBorderLeavesTheClientAreaTwoPixelsIn)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 517, 425);
    box.SetBorder(BoxBorder::Sunken3D);
    // Two pixels go on each side: 517 - 4 = 513, and 425 - 4 = 421 for the height.
    EXPECT_EQ(box.ScaleWidth(), 513) << "client width inside the two-pixel border";
    EXPECT_EQ(box.ScaleHeight(), 421) << "client height inside the two-pixel border";
    const HWND client = box.ClientNative().Window();
    ::RECT inside{};
    ::GetWindowRect(client, &inside);
    ::MapWindowPoints(nullptr, WindowOf(box), reinterpret_cast<::POINT*>(&inside), 2);
    // The corners were mapped from the screen to the client coordinates of the box's own window. A
    // 2 here therefore means that the border takes up part of that window's client area; a border
    // outside it would give 0.
    EXPECT_EQ(inside.left, 2) << "children sit on the client area, 2 pixels in";
    EXPECT_EQ(inside.top, 2) << "children sit on the client area, 2 pixels in";
    EXPECT_EQ(inside.right - inside.left, 513) << "the client area's width";
    EXPECT_EQ(inside.bottom - inside.top, 421) << "the client area's height";
}

// The size of `text` in the font a label draws with when none is set, as the system measures it.
SIZE TextSize(const Label& label, const wchar_t* text, int& lineHeight)
{
    const HDC dc = ::GetDC(WindowOf(label));
    // A fresh device context holds the system font, which would measure differently from the
    // label's. The old font goes back in before the context is released.
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    lineHeight = metrics.tmHeight;
    ::SelectObject(dc, old);
    ::ReleaseDC(WindowOf(label), dc);
    return extent;
}

TEST(Label, AutoSizeFitsTheText)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 200, 40);
    Label label(box.Client());
    label.Place(10, 10, 5, 5);
    label.SetCaption("ｵﾌﾞｼﾞｪのMax件数");
    EXPECT_EQ(label.Width(), 5) << "without AutoSize the label keeps its size";
    // Switching AutoSize on must fit the label at once, without waiting for a new caption.
    label.SetAutoSize(true);
    int lineHeight = 0;
    // TextSize also fills lineHeight, which the height check after it needs.
    EXPECT_EQ(label.Width(), TextSize(label, L"ｵﾌﾞｼﾞｪのMax件数", lineHeight).cx) << "fits the text";
    EXPECT_EQ(label.Height(), lineHeight) << "one line high";
    label.SetCaption("10件");
    EXPECT_EQ(label.Width(), TextSize(label, L"10件", lineHeight).cx) << "follows a new text";
    EXPECT_GT(label.Width(), 5) << "a text of three characters is wider than 5 pixels";
}

class ClosingForm final : public Form {
public:
    using Form::Form;
    std::vector<std::string> events;
    int refusals = 0; // how many queries refuse before one lets the form go

protected:
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        events.push_back("QueryUnload " + std::to_string(mode) + (::IsWindowVisible(reinterpret_cast<HWND>(
                                                                      static_cast<std::intptr_t>(hWnd())))
                                                                      ? " shown"
                                                                      : " hidden"));
        // Counts down after the comparison: with refusals at 1 the first query is refused and the
        // second, finding 0, lets the form go.
        cancel = refusals-- > 0;
    }
    void Form_Unload() override { events.push_back("Unload"); }
};

TEST(Form, ClosingAsksTheQueryFirst)
{
    FakeHost host;
    ClosingForm form(host.toolkit);
    form.refusals = 1;
    // The close box twice while the form is shown: the first close is refused, the second ends it.
    const HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(form.hWnd()));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    // Both closes were posted beforehand because this call blocks; they wait in the queue until
    // its message loop takes them.
    form.ShowModal();
    EXPECT_FALSE(::IsWindowVisible(window)) << "the close box closes it";
    // The events are compared only after this call, so closing and unloading together may give one
    // Unload and no third query.
    form.Unload();
    EXPECT_EQ(form.events, (std::vector<std::string>{"QueryUnload 0 shown", "QueryUnload 0 shown", "Unload"}))
        << "close box: a refused query keeps the window, then query and unload, once";
}

TEST(Form, SizeAndPlaceAreTwipsOfTheOuterWindow)
{
    FakeHost host;
    Form form(host.toolkit);
    form.SetWidth(523 * 15);
    form.SetHeight(450 * 15);
    // Not a multiple of 15 on purpose of the check below: 877 / 15 is 58.47, and the window is
    // expected at pixel 58.
    form.SetLeft(877);
    form.SetTop(15 * 15);
    const HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(form.hWnd()));
    ::RECT client{};
    ::GetClientRect(window, &client);
    // The frame takes 523 - 517 = 6 pixels of the width, 3 on each side, and 450 - 425 = 25 of the
    // height, 22 of them above the client area.
    EXPECT_EQ(client.right, 517) << "the client area is the outer size less the classic frame";
    EXPECT_EQ(client.bottom, 425) << "the client area is the outer size less the classic frame";
    EXPECT_EQ(form.Width(), 523 * 15) << "the outer width reads back in twips";
    ::POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 58 + 3) << "the client lies inside border and caption";
    EXPECT_EQ(origin.y, 15 + 22) << "the client lies inside border and caption";
}

} // namespace
} // namespace fendra::testing
