// The toolkit pieces under the dialog, on every back end the program is built with: the scroll bar's
// arrows, the persistent picture box, the sunken border, labels, and the form's size, place and
// closing with the query first. They are real windows, read back and used through the probe.

#include "platform/toolkit/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"
#include "image_pixels.h"
#include "platform/toolkit/appearance.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "platform/toolkit/probe.h"

namespace fendra::testing {
namespace {

TEST(ScrollBar, MinimumAboveMaximumRunsUpwards)
{
    FakeHost host;
    // The host outlives the form and the form outlives the bar, because locals are destroyed in
    // reverse order.
    Form form(host.toolkit);
    // On a shown form, where a click on an arrow reaches the bar as a user's would.
    ScrollBar bar(ScrollOrientation::Vertical, &form);
    bar.Place(0, 0, 17, 100);
    bar.SetMin(30);
    bar.SetMax(5);
    // Both ends are set first, since a value outside the range is refused with a HostError.
    bar.SetValue(20);
    probe::Show(form);
    int changes = 0;
    // Hooked up after SetValue, which reports its change too, so that the count holds only the
    // three clicks.
    bar.Change = [&] { ++changes; };
    const POINT up = probe::ArrowCentre(bar, true);
    const POINT down = probe::ArrowCentre(bar, false);
    probe::ClickAt(bar, up.x, up.y);
    EXPECT_EQ(bar.Value(), 21) << "the upper arrow moves towards Min, 30, so the value rises";
    probe::ClickAt(bar, down.x, down.y);
    probe::ClickAt(bar, down.x, down.y);
    EXPECT_EQ(bar.Value(), 19) << "the lower arrow moves towards Max, 5";
    EXPECT_EQ(changes, 3) << "every step is reported";
    // The system's bar counts up from top to bottom, so the position is mirrored within the range:
    // 30 + 5 - 19 = 16.
    EXPECT_EQ(probe::ShownPosition(bar), 16)
        << "the window system's own position mirrors the value, so the top end is 30";
}

TEST(PictureBox, KeepsWhatIsDrawnAndAssignsPicturesAtTheTopLeft)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 20, 10);
    box.SetBackColor(0xFFFFFF);
    box.SetPicture(Image(4, 3, false, std::vector<std::uint32_t>(12, 0xFF0A141Eu)));
    EXPECT_EQ(box.Image().Dimensions(), (Size{20, 10})) << "without AutoSize the box keeps its size";
    // (3, 2) is the last pixel of the 4 x 3 picture, and (4, 2) is the first one to its right.
    EXPECT_EQ(Pixel(box.Image(), 3, 2), 0x0A141Eu) << "the picture lies at the top-left";
    EXPECT_EQ(Pixel(box.Image(), 4, 2), 0xFFFFFFu) << "beside it the back colour stays";
    EXPECT_EQ(Pixel(probe::Drawn(box, 0x000000), 0, 0), 0x0A141Eu) << "the box paints from its persistent image";
    box.Resize(30, 12);
    EXPECT_EQ(Pixel(box.Image(), 0, 0), 0x0A141Eu) << "resizing keeps what was drawn";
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
    // Four pixels in a row: opaque red, two fully transparent ones carrying red and white, and red
    // at alpha 0x80. A copy that ignored alpha would show the carried colours.
    box.SetPicture(Image(4, 1, true, {0xFFFF0000u, 0x00FF0000u, 0x00FFFFFFu, 0x80FF0000u}));
    EXPECT_EQ(Pixel(box.Image(), 0, 0), 0xFF0000u) << "an opaque pixel is the picture's";
    EXPECT_EQ(Pixel(box.Image(), 1, 0), 0x0000FFu) << "a transparent one is the back colour, whatever colour it carries";
    EXPECT_EQ(Pixel(box.Image(), 2, 0), 0x0000FFu) << "also for a transparent white";
    // Red comes to 255 * 128 / 255 = 128 and blue, from the back colour, to 255 * 127 / 255 = 127.
    // The tolerance of 1 leaves room for different rounding.
    EXPECT_NEAR(static_cast<int>(Pixel(box.Image(), 3, 0) >> 16), 128, 1) << "a half-covered pixel mixes the two";
    EXPECT_NEAR(static_cast<int>(Pixel(box.Image(), 3, 0) & 0xFF), 127, 1) << "a half-covered pixel mixes the two";
}

TEST(PictureBox, SunkenBorderLeavesTheClientAreaTwoPixelsIn)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 517, 425);
    box.SetBorder(BoxBorder::Sunken3D);
    // The border is taken off on both sides: 517 - 2 * 2 = 513 across and 425 - 2 * 2 = 421 down.
    EXPECT_EQ(box.ScaleWidth(), 513) << "client width inside the two-pixel border";
    EXPECT_EQ(box.ScaleHeight(), 421) << "client height inside the two-pixel border";
    const RECT client = probe::ClientArea(box);
    EXPECT_EQ(client.left, 2) << "children sit on the client area, 2 pixels in";
    EXPECT_EQ(client.top, 2) << "children sit on the client area, 2 pixels in";
    EXPECT_EQ(client.right - client.left, 513) << "the client area's width";
    EXPECT_EQ(client.bottom - client.top, 421) << "the client area's height";
    const Image shown = probe::Drawn(box, 0xFFFFFF);
    EXPECT_EQ(Pixel(shown, 0, 0), kColor3DShadow) << "sunken: shadow at the outer top-left";
    EXPECT_EQ(Pixel(shown, 1, 1), kColor3DDarkShadow) << "sunken: dark shadow inside it";
    EXPECT_EQ(Pixel(shown, 516, 424), kColor3DHighlight) << "sunken: highlight at the outer bottom-right";
}

TEST(Label, AutoSizeFitsTheTextAndTheBackgroundShowsThrough)
{
    PictureBox box(nullptr);
    box.Place(0, 0, 200, 40);
    box.SetBackColor(0x00FF00);
    Label label(box.Client());
    label.Place(10, 10, 5, 5);
    label.SetCaption("ｵﾌﾞｼﾞｪのMax件数");
    EXPECT_EQ(label.Width(), 5) << "without AutoSize the label keeps its size";
    label.SetAutoSize(true);
    // The size is measured through the label rather than written as a number, because it depends
    // on the font at hand.
    const Size text = probe::ShownTextExtent(label, "ｵﾌﾞｼﾞｪのMax件数");
    EXPECT_EQ(label.Width(), text.width) << "fits the text";
    EXPECT_EQ(label.Height(), text.height) << "one line high";
    // AutoSize is still on, so the label must resize on a change of caption, not only when
    // AutoSize is switched on.
    label.SetCaption("10件");
    EXPECT_EQ(label.Width(), probe::ShownTextExtent(label, "10件").width) << "follows a new text";
    EXPECT_GT(label.Width(), 5) << "a text of three characters is wider than 5 pixels";
    // The label lies at (10, 10) in the box, so its last column is 10 + width - 1 and this is its
    // top right corner. A filled label would hide the box's green there.
    EXPECT_EQ(Pixel(probe::Drawn(box, 0xFFFFFF), 10 + label.Width() - 1, 10), 0x00FF00u)
        << "the label's background is transparent: the box shows at its corner";
}

class ClosingForm final : public Form {
public:
    using Form::Form;
    std::vector<std::string> events;
    int refusals = 0; // how many queries refuse before one lets the form go

protected:
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        // The state is taken at the moment of the query, because the window must still be up when
        // the program is asked.
        const char* shown = probe::StateOf(*this).visible ? " shown" : " hidden";
        events.push_back("QueryUnload " + std::to_string(mode) + shown);
        // The count drops with every query: starting from 1, the first sees 1 > 0 and refuses, the
        // second sees 0 > 0 and lets the form go.
        cancel = refusals-- > 0;
    }
    void Form_Unload() override { events.push_back("Unload"); }
};

TEST(Form, ClosingAsksTheQueryFirst)
{
    FakeHost host;
    ClosingForm form(host.toolkit);
    probe::Show(form);
    form.refusals = 1;
    probe::PressCloseBox(form);
    EXPECT_TRUE(probe::StateOf(form).visible) << "a refused query keeps the window";
    probe::PressCloseBox(form);
    EXPECT_FALSE(probe::StateOf(form).visible) << "the close box closes it";
    // Unload is called after the window has gone; the list below then allows one Unload and no
    // third query.
    form.Unload();
    EXPECT_EQ(form.events, (std::vector<std::string>{"QueryUnload 0 shown", "QueryUnload 0 shown", "Unload"}))
        << "close box: the query asked while the window is shown, then unload, once";
}

// As the program shows its forms: modally, the close box met in the modal loop.
TEST(Form, ClosingAModalFormAsksTheQueryFirst)
{
    FakeHost host;
    ClosingForm form(host.toolkit);
    form.refusals = 1;
    // The close box twice while the form is shown: the first close is refused, the second ends it.
    probe::QueueCloseBox(form);
    // Both requests are queued before ShowModal, which does not return until the form closes. With
    // the refused one alone, the loop would go on waiting.
    probe::QueueCloseBox(form);
    form.ShowModal();
    EXPECT_FALSE(probe::StateOf(form).visible) << "the close box closes it";
    form.Unload();
    EXPECT_EQ(form.events, (std::vector<std::string>{"QueryUnload 0 shown", "QueryUnload 0 shown", "Unload"}))
        << "close box: a refused query keeps the window, then query and unload, once";
}

// A query that is itself interrupted by a second close request, as one that processes events may be.
class NestedCloseForm final : public Form {
public:
    using Form::Form;
    int queries = 0;

protected:
    void Form_QueryUnload(bool&, int) override
    {
        ++queries;
        // This arrives while the outer close is still waiting for its answer. If it asked the
        // query again, the handler would call itself without end.
        probe::PressCloseBox(*this);
    }
};

TEST(Form, ASecondCloseDuringTheQueryIsTheSameClose)
{
    FakeHost host;
    NestedCloseForm form(host.toolkit);
    probe::Show(form);
    probe::PressCloseBox(form);
    EXPECT_EQ(form.queries, 1) << "the query ran once";
    EXPECT_FALSE(probe::StateOf(form).visible) << "and the window closed";
}

TEST(Form, SizeAndPlaceAreTwipsOfTheOuterWindow)
{
    FakeHost host;
    Form form(host.toolkit);
    // A pixel is 15 twips here, so the outer window is 523 x 450 pixels.
    form.SetWidth(523 * 15);
    form.SetHeight(450 * 15);
    // 877 / 15 is 58.47, so the left edge falls on pixel 58 with the fraction dropped.
    form.SetLeft(877);
    form.SetTop(15 * 15);
    const probe::FormState state = probe::StateOf(form);
    // The frame takes 523 - 517 = 6 pixels across, 3 on each side, and 450 - 425 = 25 down: 22 for
    // border and caption, 3 below.
    EXPECT_EQ(state.client, (Size{517, 425})) << "the client area is the outer size less the classic frame";
    EXPECT_EQ(form.Width(), 523 * 15) << "the outer width reads back in twips";
    EXPECT_EQ(state.clientOrigin, (POINT{58 + 3, 15 + 22})) << "the client lies inside border and caption";
}

} // namespace
} // namespace fendra::testing
