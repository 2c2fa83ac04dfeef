// Every control of the dialog at its place, and the window's size and place.

#include <QFontMetrics>

#include <deque>
#include <functional>

#include "dialog_fixture.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/qt_controls.h"

namespace fendra::testing {
namespace {

enum class Holder { Window, Outer, Inner };

// Labels that size themselves to their text take the size of that text. The stand-in font's glyphs
// are not the original's, so a label with the design's text comes out close to the design's size;
// the credit line and the address are texts of our own and only have to fit the design's width.
enum class Sizing { Fixed, DesignText, OwnText };

struct ControlCase {
    const char* name;
    std::function<Control*(Fendra_P&)> control;
    Holder holder;
    int left, top, width, height;
    Sizing sizing = Sizing::Fixed;
};

// Case names built in a loop live as long as the test program.
const char* Keep(std::string name)
{
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

std::string CaseName(const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; }

QWidget* Container(Fendra_P& d, Holder holder)
{
    switch (holder) {
    case Holder::Window: return QtDialog(d);
    case Holder::Outer: return QtClientWidget(d.Pic_B[0]->Client());
    case Holder::Inner: return QtClientWidget(d.Pic_B[1]->Client());
    }
    return nullptr;
}

std::vector<ControlCase> Controls()
{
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
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k);
        cases.push_back({Keep(("Pic_Obj" + n).c_str()), [k](Fendra_P& d) { return d.Pic_Obj[k]; }, Holder::Inner,
                         8 + 72 * k, 76, 64, 64});
        cases.push_back({Keep(("Img_Obj" + n).c_str()), [k](Fendra_P& d) { return d.Img_Obj[k]; }, Holder::Inner,
                         8 + 72 * k, 144, 13, 13});
        cases.push_back({Keep(("lbl_Obj" + n).c_str()), [k](Fendra_P& d) { return d.lbl_Obj[k]; }, Holder::Inner,
                         24 + 72 * k, 144, 26, 13, Sizing::DesignText});
    }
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
    ASSERT_NE(c.control(d), nullptr) << c.name << " exists";
    QWidget* control = QtWidget(*c.control(d));
    EXPECT_EQ(control->parentWidget(), Container(d, c.holder)) << c.name << " lies in its container's client area";
    EXPECT_EQ(control->pos(), QPoint(c.left, c.top)) << c.name << " position";
    EXPECT_FALSE(control->isHidden()) << c.name << " is visible";
    if (c.sizing == Sizing::Fixed) {
        EXPECT_EQ(control->size(), QSize(c.width, c.height)) << c.name << " size";
        return;
    }
    auto* label = static_cast<Label*>(c.control(d));
    const QFontMetrics metrics(control->font());
    const QString text = QString::fromStdString(label->Caption());
    EXPECT_EQ(control->size(), QSize(metrics.horizontalAdvance(text), metrics.height()))
        << c.name << " takes the size of its text";
    if (c.sizing == Sizing::OwnText) {
        EXPECT_LE(control->width(), c.width) << c.name << " fits the design's width";
        EXPECT_EQ(control->height(), metrics.height()) << c.name << " is one line high";
        return;
    }
    EXPECT_NEAR(control->width(), c.width, 10) << c.name << " width stays near the design's";
    EXPECT_NEAR(control->height(), c.height, 1) << c.name << " height stays near the design's";
}

INSTANTIATE_TEST_SUITE_P(Layout, ControlPlace, ::testing::ValuesIn(Controls()), CaseName);

TEST_F(DialogTest, CountFrameHoldsItsControlsAndTextsFitBesideEachOther)
{
    Fendra_P& d = Loaded();
    EXPECT_LE(QtWidget(*d.Label2)->geometry().right(), QtWidget(*d.VS_Max)->geometry().left() - 1)
        << "the caption ends before the bar";
    EXPECT_TRUE(QtWidget(*d.Label1)->geometry().contains(QtWidget(*d.lbl_Max)->geometry()))
        << "the count lies inside the frame";
    EXPECT_LE(d.lbl_URL->Width(), 352) << "the address fits its design width";
    EXPECT_LE(d.lbl_Credit->Width(), 172) << "the credit line fits its design width";
}

TEST_F(DialogTest, WindowIsTheOuterSizeCentredOnTheScreen)
{
    host.toolkit.screenWidthPixels = 1024;
    host.toolkit.screenHeightPixels = 768;
    Fendra_P& d = Loaded();
    EXPECT_EQ(d.Width(), 523 * 15) << "outer width: Pic_B(0) plus 6 pixels, in twips";
    EXPECT_EQ(d.Height(), 450 * 15) << "outer height: Pic_B(0) plus 25 pixels, in twips";
    EXPECT_EQ(d.Left(), (1024 - 523) / 2 * 15) << "centred horizontally";
    EXPECT_EQ(d.Top(), (768 - 450) / 2 * 15) << "centred vertically";
    const QDialog& window = *QtDialog(d);
    EXPECT_EQ(window.size(), QSize(517, 425)) << "the client area is exactly Pic_B(0)";
    EXPECT_EQ(window.windowTitle().toStdString(), "Fendraの設定") << "caption";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinMaxButtonsHint) << "no minimise or maximise button";
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "fixed size";
    EXPECT_FALSE(window.windowIcon().isNull()) << "the window has its icon";
}

// What a label draws on white: its darkest pixel, and whether any pixel has a colour of its own
// (not a grey, as a text colour of its own would leave at the glyphs' edges).
struct DrawnText {
    QRgb darkest = 0xFFFFFFu;
    bool coloured = false;
    bool operator==(const DrawnText&) const = default;
};

DrawnText Drawn(Label& label)
{
    QWidget* widget = QtWidget(label);
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    DrawnText drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFFu;
            drawn.coloured = drawn.coloured || qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
            if (qGray(p) < qGray(drawn.darkest))
                drawn.darkest = p;
        }
    return drawn;
}

TEST_F(DialogTest, FontsAreTheJapaneseDialogFont)
{
    Fendra_P& d = Loaded();
    for (Control* c : std::initializer_list<Control*>{d.Cmd_Set, d.Cmd_Can, d.Cmd_File[0], d.lbl_Obj[0], d.Label2,
                                                      d.lbl_Path[1], d.lbl_URL}) {
        const QWidget* w = QtWidget(*c);
        EXPECT_EQ(w->font().family().toStdString(), "IPAPGothic") << w->metaObject()->className() << " font face";
        EXPECT_EQ(w->font().pixelSize(), 13) << "9.75 points at 96 dots per inch";
    }
    EXPECT_TRUE(QtWidget(*d.lbl_URL)->font().underline()) << "the link is underlined";
    const DrawnText link = Drawn(*d.lbl_URL);
    EXPECT_FALSE(link.coloured) << "the link has no colour of its own";
    EXPECT_EQ(link.darkest, Drawn(*d.lbl_Credit).darkest) << "the link is drawn in the labels' own text colour";
    EXPECT_EQ(QtButton(*d.Cmd_Set)->palette().color(QPalette::Button), QColor(192, 192, 192)) << "grey button face";
}

} // namespace
} // namespace fendra::testing

namespace fendra::testing {
namespace {

struct TextCase {
    const char* name;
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
        {"Caption", [](Fendra_P& d) { return QtDialog(d)->windowTitle().toStdString(); }, "Fendraの設定"},
    };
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
        const QWidget* control = QtWidget(*c);
        EXPECT_EQ(control->cursor().shape(), Qt::BitmapCursor) << control->metaObject()->className() << " at "
                                                               << control->x() << ", " << control->y();
        EXPECT_EQ(control->cursor().hotSpot(), QPoint(12, 10)) << "the hand's hot spot";
    }
    for (Control* control : std::initializer_list<Control*>{d.Pic_Obj[0], d.Pic_Back[1], d.Label2, d.lbl_Path[0], d.Pic_B[1]})
        EXPECT_NE(QtWidget(*control)->cursor().shape(), Qt::BitmapCursor) << "controls that do not react keep the default pointer";
}

} // namespace
} // namespace fendra::testing
