// Every control of the dialog at its place, and the window's size and place.

#include <deque>
#include <functional>

#include "dialog_fixture.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"

namespace fendra::testing {
namespace {

// Checks the face of the freshly loaded dialog: where its controls stand and how large they are,
// the window's size and centring, fonts, captions and mouse pointers. Controls() and Texts() build
// tables whose rows carry a function that picks a control or a text out of a dialog, because the
// tables exist before a dialog does; the parameterised tests load one and apply that function.
// Places and sizes of controls are pixels within their holder, while the window's own are twips.
// Whatever the dialog reads while loading, such as the screen's size, must be set before Loaded().
enum class Holder { Window, Outer, Inner };

// Labels that size themselves to their text take the size of that text. The stand-in font's glyphs
// are not the original's, so a label with the design's text comes out close to the design's size;
// the credit line and the address are texts of our own and only have to fit the design's width.
enum class Sizing { Fixed, DesignText, OwnText };

struct ControlCase {
    const char* name;
    // May return null for a control the dialog did not make; the test checks for that before using
    // it.
    std::function<Control*(Fendra_P&)> control;
    Holder holder;
    // The place is relative to the holder's client area. The size is exact for Fixed, approximate
    // for DesignText, and for OwnText only the width counts, as an upper limit.
    int left, top, width, height;
    // The default lets rows of fixed size leave the field out.
    Sizing sizing = Sizing::Fixed;
};

// Case names built in a loop live as long as the test program.
const char* Keep(std::string name)
{
    // A deque does not move its elements when it grows at the end, so pointers handed out earlier
    // stay valid. In a vector a reallocation would move short strings, whose characters lie inside
    // the string object, and leave the pointers dangling.
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

std::string CaseName(const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; }

// Inner is the client area of Pic_B(1), which itself stands in Outer, the client area of Pic_B(0).
Container& Holding(Fendra_P& d, Holder holder)
{
    switch (holder) {
    case Holder::Outer: return *d.Pic_B[0]->Client();
    case Holder::Inner: return *d.Pic_B[1]->Client();
    // Window leaves the switch and reaches the return below, which also gives the function a
    // result after the switch.
    case Holder::Window: break;
    }
    return d;
}

std::vector<ControlCase> Controls()
{
    // Case names do not always follow the members they pick: lbl5 and lbl0 are the two path
    // captions, and lbl7 is the credit line.
    std::vector<ControlCase> cases = {
        {"Pic_B0", [](Fendra_P& d) { return d.Pic_B[0]; }, Holder::Window, 0, 0, 517, 425},
        {"Pic_B1", [](Fendra_P& d) { return d.Pic_B[1]; }, Holder::Outer, 12, 12, 489, 333},
        {"Cmd_Set", [](Fendra_P& d) { return d.Cmd_Set; }, Holder::Outer, 308, 356, 93, 25},
        {"Cmd_Can", [](Fendra_P& d) { return d.Cmd_Can; }, Holder::Outer, 408, 356, 93, 25},
        {"lbl7", [](Fendra_P& d) { return d.lbl_Credit; }, Holder::Outer, 12, 360, 172, 13, Sizing::OwnText},
        {"lbl_URL", [](Fendra_P& d) { return d.lbl_URL; }, Holder::Outer, 12, 392, 352, 13, Sizing::OwnText},
        {"Cmd_File0", [](Fendra_P& d) { return d.Cmd_File[0]; }, Holder::Inner, 8, 8, 133, 25},
        {"lbl5", [](Fendra_P& d) { return d.lbl_PathCaption[0]; }, Holder::Inner, 8, 36, 60, 13, Sizing::DesignText},
        {"lbl_Path0", [](Fendra_P& d) { return d.lbl_Path[0]; }, Holder::Inner, 8, 52, 465, 20},
        {"Label1", [](Fendra_P& d) { return d.Label1; }, Holder::Inner, 260, 80, 213, 41},
        {"Label2", [](Fendra_P& d) { return d.Label2; }, Holder::Inner, 272, 92, 96, 13, Sizing::DesignText},
        {"VS_Max", [](Fendra_P& d) { return d.VS_Max; }, Holder::Inner, 376, 88, 29, 25},
        {"lbl_Max", [](Fendra_P& d) { return d.lbl_Max; }, Holder::Inner, 412, 92, 24, 12, Sizing::DesignText},
        {"Cmd_File1", [](Fendra_P& d) { return d.Cmd_File[1]; }, Holder::Inner, 8, 168, 133, 25},
        {"lbl0", [](Fendra_P& d) { return d.lbl_PathCaption[1]; }, Holder::Inner, 8, 196, 60, 13, Sizing::DesignText},
        {"lbl_Path1", [](Fendra_P& d) { return d.lbl_Path[1]; }, Holder::Inner, 8, 212, 465, 20},
    };
    // Three columns 72 pixels apart, at 8, 80 and 152. A preview is 64 wide, which leaves a gap of
    // 8, and the last one ends at 216, left of the count's frame at 260.
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k);
        // The index is captured by value, since the function is called long after the loop has
        // ended.
        cases.push_back({Keep(("Pic_Obj" + n).c_str()), [k](Fendra_P& d) { return d.Pic_Obj[k]; }, Holder::Inner,
                         8 + 72 * k, 76, 64, 64});
        cases.push_back({Keep(("Img_Obj" + n).c_str()), [k](Fendra_P& d) { return d.Img_Obj[k]; }, Holder::Inner,
                         8 + 72 * k, 144, 13, 13});
        // The label starts 16 pixels right of its marker: the marker's 13 and a gap of 3.
        cases.push_back({Keep(("lbl_Obj" + n).c_str()), [k](Fendra_P& d) { return d.lbl_Obj[k]; }, Holder::Inner,
                         24 + 72 * k, 144, 26, 13, Sizing::DesignText});
    }
    // Four columns 96 pixels apart, at 8, 104, 200 and 296. A preview is 85 wide, which leaves a
    // gap of 11, and the last one ends at 381.
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k);
        cases.push_back({Keep(("Pic_Back" + n).c_str()), [k](Fendra_P& d) { return d.Pic_Back[k]; },
                         Holder::Inner, 8 + 96 * k, 236, 85, 64});
        cases.push_back({Keep(("Img_Back" + n).c_str()), [k](Fendra_P& d) { return d.Img_Back[k]; },
                         Holder::Inner, 8 + 96 * k, 304, 13, 13});
        cases.push_back({Keep(("lbl_Back" + n).c_str()), [k](Fendra_P& d) { return d.lbl_Back[k]; },
                         Holder::Inner, 24 + 96 * k, 304, 26, 13, Sizing::DesignText});
    }
    return cases;
}

class ControlPlace : public DialogTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlPlace, StandsWhereTheLayoutPutsIt)
{
    const auto& c = GetParam();
    Fendra_P& d = Loaded();
    // Ends the test on a null control, because the next line dereferences it.
    ASSERT_NE(c.control(d), nullptr) << c.name << " exists";
    Control& control = *c.control(d);
    EXPECT_TRUE(probe::LiesIn(control, Holding(d, c.holder))) << c.name << " lies in its container's client area";
    EXPECT_EQ(std::make_pair(control.Left(), control.Top()), std::make_pair(c.left, c.top)) << c.name << " position";
    EXPECT_FALSE(probe::Hidden(control)) << c.name << " is visible";
    const Size size{control.Width(), control.Height()};
    if (c.sizing == Sizing::Fixed) {
        EXPECT_EQ(size, (Size{c.width, c.height})) << c.name << " size";
        return;
    }
    // The cast is unchecked and relies on the table: a row whose sizing is not Fixed must name a
    // Label.
    auto& label = static_cast<Label&>(control);
    // Measured in the font the label really shows, so the expected size follows whichever face the
    // system supplies.
    const Size text = probe::TextExtent(probe::ShownFont(label), label.Caption());
    EXPECT_EQ(size, text) << c.name << " takes the size of its text";
    // These texts may be shorter than the design's, so the width has an upper limit and no lower
    // one.
    if (c.sizing == Sizing::OwnText) {
        EXPECT_LE(size.width, c.width) << c.name << " fits the design's width";
        EXPECT_EQ(size.height, text.height) << c.name << " is one line high";
        return;
    }
    // For Label2, designed as 96 x 13, widths from 86 to 106 and heights from 12 to 14 pass.
    EXPECT_NEAR(size.width, c.width, 10) << c.name << " width stays near the design's";
    EXPECT_NEAR(size.height, c.height, 1) << c.name << " height stays near the design's";
}

INSTANTIATE_TEST_SUITE_P(Layout, ControlPlace, ::testing::ValuesIn(Controls()), CaseName);

#if defined(_WIN32)
// How far from its left edge the label's text is drawn: one past its rightmost pixel that is not
// the white it is drawn over.
int InkWidth(Label& label)
{
    const Image image = probe::Drawn(label, 0xFFFFFF);
    // Each row's scan starts at the width found so far, as pixels further left cannot raise it.
    // Ink at x = 36 gives 37, and a label that draws nothing gives 0.
    int width = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = width; x < image.Width(); ++x)
            if (Pixel(image, x, y) != 0xFFFFFFu)
                width = x + 1;
    return width;
}
#endif

TEST_F(DialogTest, CountFrameHoldsItsControlsAndTextsFitBesideEachOther)
{
    Fendra_P& d = Loaded();
#if defined(_WIN32)
    // GDI rounds every glyph's advance to whole pixels, and under Wine the face is the host's
    // stand-in, wider than the system's own dialog font: the label measures 10 pixels more than the
    // design's 96 and its last glyph's edge reaches one pixel under the bar's border. What may not
    // reach further is the caption's drawn text.
    constexpr int kStandInFaceSlack = 1;
    EXPECT_LE(d.Label2->Left() + InkWidth(*d.Label2), d.VS_Max->Left() + kStandInFaceSlack)
        << "the caption's text ends before the bar, but for the stand-in face's last pixel";
#else
    // By the design's numbers the caption ends at 272 + 96 = 368, which leaves 8 pixels before the
    // bar at 376.
    EXPECT_LE(d.Label2->Left() + d.Label2->Width(), d.VS_Max->Left()) << "the caption ends before the bar";
#endif
    // Shared edges count as inside. In the design the frame spans 260 to 473 across and 80 to 121
    // down, and the count 412 to 436 and 92 to 104.
    EXPECT_TRUE(d.Label1->Left() <= d.lbl_Max->Left() && d.Label1->Top() <= d.lbl_Max->Top() &&
                d.lbl_Max->Left() + d.lbl_Max->Width() <= d.Label1->Left() + d.Label1->Width() &&
                d.lbl_Max->Top() + d.lbl_Max->Height() <= d.Label1->Top() + d.Label1->Height())
        << "the count lies inside the frame";
    EXPECT_LE(d.lbl_URL->Width(), 352) << "the address fits its design width";
    EXPECT_LE(d.lbl_Credit->Width(), 172) << "the credit line fits its design width";
}

TEST_F(DialogTest, WindowIsTheOuterSizeCentredOnTheScreen)
{
    // Set before loading, because the dialog works out its centred place from the screen's size
    // then.
    host.toolkit.screenWidthPixels = 1024;
    host.toolkit.screenHeightPixels = 768;
    Fendra_P& d = Loaded();
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so the width is 523 * 15 = 7845.
    EXPECT_EQ(d.Width(), 523 * 15) << "outer width: Pic_B(0) plus 6 pixels, in twips";
    EXPECT_EQ(d.Height(), 450 * 15) << "outer height: Pic_B(0) plus 25 pixels, in twips";
    // The halving is done in whole pixels before the change to twips: 501 / 2 gives 250, so Left
    // is 3750. Halving the 7515 twips instead would give 3757.
    EXPECT_EQ(d.Left(), (1024 - 523) / 2 * 15) << "centred horizontally";
    EXPECT_EQ(d.Top(), (768 - 450) / 2 * 15) << "centred vertically";
    // The probe reports the client area in pixels, unlike the form's own Width and Height above.
    const probe::FormState window = probe::StateOf(d);
    EXPECT_EQ(window.client, (Size{517, 425})) << "the client area is exactly Pic_B(0)";
    EXPECT_EQ(window.title, "Fendraの設定") << "caption";
    EXPECT_FALSE(window.minMaxButtons) << "no minimise or maximise button";
    EXPECT_TRUE(window.fixedSize) << "fixed size";
    EXPECT_TRUE(window.hasIcon) << "the window has its icon";
}

// What a label draws on white: its darkest pixel, and whether any pixel has a colour of its own
// (not a grey, as a text colour of its own would leave at the glyphs' edges).
struct DrawnText {
    // Starts at white, so a label that draws nothing reports white and no colour.
    std::uint32_t darkest = 0xFFFFFFu;
    bool coloured = false;
    bool operator==(const DrawnText&) const = default;
};

int Grey(std::uint32_t p)
{
    // The weights add up to 32, so a grey keeps its level: 0xC0C0C0 gives 192 and white 255. Pure
    // green gives 127 and pure red 87.
    return (static_cast<int>((p >> 16) & 255) * 11 + static_cast<int>((p >> 8) & 255) * 16 +
            static_cast<int>(p & 255) * 5) / 32;
}

DrawnText Drawn(Label& label)
{
    const Image image = probe::Drawn(label, 0xFFFFFF);
    DrawnText drawn;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t p = Pixel(image, x, y);
            // A pixel is grey when its three channels are equal: 0x808080 is not coloured,
            // 0x800000 is. The red part is not masked, so this relies on the bits above the lowest
            // 24 being zero.
            drawn.coloured = drawn.coloured || (p >> 16) != ((p >> 8) & 255) || ((p >> 8) & 255) != (p & 255);
            // Pixels are ranked by brightness, but the pixel itself is kept, so two labels can be
            // compared by actual colour. Among equally dark pixels the first one stays.
            if (Grey(p) < Grey(drawn.darkest))
                drawn.darkest = p;
        }
    return drawn;
}

// The dialog's Japanese face as the system finds it.
const std::string kDialogFace = "IPAPGothic";

TEST_F(DialogTest, FontsAreTheJapaneseDialogFont)
{
    Fendra_P& d = Loaded();
    for (Control* c : std::initializer_list<Control*>{d.Cmd_Set, d.Cmd_Can, d.Cmd_File[0], d.lbl_Obj[0], d.Label2,
                                                      d.lbl_Path[1], d.lbl_URL}) {
        const Font font = probe::ShownFont(*c);
        EXPECT_EQ(font.face, kDialogFace) << probe::ShownText(*c) << " font face";
        // 9.75 * 96 / 72 is exactly 13, so no rounding is involved.
        EXPECT_EQ(font.pixelSize, 13) << "9.75 points at 96 dots per inch";
    }
    EXPECT_TRUE(probe::ShownFont(*d.lbl_URL).underline) << "the link is underlined";
    const DrawnText link = Drawn(*d.lbl_URL);
    EXPECT_FALSE(link.coloured) << "the link has no colour of its own";
    // The credit line serves as the sample of an ordinary label's text colour, so no fixed colour
    // value is needed here.
    EXPECT_EQ(link.darkest, Drawn(*d.lbl_Credit).darkest) << "the link is drawn in the labels' own text colour";
    EXPECT_EQ(probe::FaceColor(*d.Cmd_Set), 0xC0C0C0u) << "grey button face";
}

} // namespace
} // namespace fendra::testing

namespace fendra::testing {
namespace {

struct TextCase {
    const char* name;
    // Returns a string instead of a control, so a row can shorten a caption or read the window's
    // title.
    std::function<std::string(Fendra_P&)> text;
    std::string expected;
};

class ControlText : public DialogTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ControlText, ShowsItsCaption)
{
    Fendra_P& d = Loaded();
    EXPECT_EQ(GetParam().text(d), GetParam().expected) << GetParam().name << " caption";
}

// The credit line begins with the program's name and the version the build gives it.
const std::string kCreditHead = "Fendra " FENDRA_VERSION " ";

std::vector<TextCase> Texts()
{
    // The lbl7 row cuts the caption to the length of kCreditHead, so whatever follows the version
    // is left open; a caption shorter than that simply compares unequal. The Caption row reads the
    // window's title and no control.
    std::vector<TextCase> cases = {
        {"Cmd_Set", [](Fendra_P& d) { return d.Cmd_Set->Caption(); }, "設定"},
        {"Cmd_Can", [](Fendra_P& d) { return d.Cmd_Can->Caption(); }, "ｷｬﾝｾﾙ"},
        {"Cmd_File0", [](Fendra_P& d) { return d.Cmd_File[0]->Caption(); }, "画像ﾌｧｨﾙ(ｵﾌﾞｼﾞｪ)..."},
        {"Cmd_File1", [](Fendra_P& d) { return d.Cmd_File[1]->Caption(); }, "画像ﾌｧｨﾙ(背景)..."},
        {"lbl5", [](Fendra_P& d) { return d.lbl_PathCaption[0]->Caption(); }, "ﾌｧｲﾙﾊﾟｽ ："},
        {"lbl0", [](Fendra_P& d) { return d.lbl_PathCaption[1]->Caption(); }, "ﾌｧｲﾙﾊﾟｽ ："},
        {"Label1", [](Fendra_P& d) { return d.Label1->Caption(); }, ""},
        {"Label2", [](Fendra_P& d) { return d.Label2->Caption(); }, "ｵﾌﾞｼﾞｪのMax件数"},
        {"lbl_Max", [](Fendra_P& d) { return d.lbl_Max->Caption(); }, "10件"},
        {"lbl_URL", [](Fendra_P& d) { return d.lbl_URL->Caption(); }, "https://example.org/fendra"},
        {"lbl7", [](Fendra_P& d) { return d.lbl_Credit->Caption().substr(0, kCreditHead.size()); }, kCreditHead},
        {"Caption", [](Fendra_P& d) { return probe::StateOf(d).title; }, "Fendraの設定"},
    };
    // The built names go through Keep(), because TextCase stores a bare pointer that has to
    // outlive this function.
    for (int k = 0; k < 3; ++k)
        cases.push_back({Keep("lbl_Obj" + std::to_string(k)), [k](Fendra_P& d) { return d.lbl_Obj[k]->Caption(); }, "選択"});
    for (int k = 0; k < 4; ++k)
        cases.push_back(
            {Keep("lbl_Back" + std::to_string(k)), [k](Fendra_P& d) { return d.lbl_Back[k]->Caption(); }, "選択"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Texts, ControlText, ::testing::ValuesIn(Texts()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ControlsThatTakeTheMouseShowTheCustomPointer)
{
    Fendra_P& d = Loaded();
    // The controls that react to the mouse; the loops add the marker and label of each choice. The
    // preview pictures are left out and appear among the counter-examples below.
    std::vector<Control*> pointing = {d.Cmd_File[0], d.Cmd_File[1], d.Cmd_Set, d.Cmd_Can, d.VS_Max, d.lbl_URL};
    for (int k = 0; k < 3; ++k) {
        pointing.push_back(d.Img_Obj[k]);
        pointing.push_back(d.lbl_Obj[k]);
    }
    for (int k = 0; k < 4; ++k) {
        pointing.push_back(d.Img_Back[k]);
        pointing.push_back(d.lbl_Back[k]);
    }
    for (Control* c : pointing) {
        const probe::PointerState pointer = probe::ShownPointer(*c);
        // The message gives the position as well, since the choice labels share one caption and
        // could not be told apart by text.
        EXPECT_TRUE(pointer.ownPicture) << probe::ShownText(*c) << " at " << c->Left() << ", " << c->Top();
        EXPECT_EQ(std::make_pair(pointer.hotSpotX, pointer.hotSpotY), std::make_pair(12, 10)) << "the hand's hot spot";
    }
    // A sample of the others, including the inner panel, which has to keep the default pointer
    // although it holds many of the controls above.
    for (Control* control : std::initializer_list<Control*>{d.Pic_Obj[0], d.Pic_Back[1], d.Label2, d.lbl_Path[0], d.Pic_B[1]})
        EXPECT_FALSE(probe::ShownPointer(*control).ownPicture) << "controls that do not react keep the default pointer";
}

} // namespace
} // namespace fendra::testing
