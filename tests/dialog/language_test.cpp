// The dialog in the session's language: the captions its widgets show, and the layout they keep.

#include <QFontMetrics>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/qt_controls.h"
#include "platform/toolkit/qt_translation.h"

namespace fendra::testing {
namespace {

// Loads the dialog under five environment locales and checks two things: the texts its Qt widgets
// show, and the places and sizes they keep. Before a test body runs, the fixture rewrites the
// process environment, takes a translation from it and hands that to the host's toolkit, so this
// has to happen before Loaded() builds the dialog. The layout test then builds a second dialog
// with no translation and uses it as the reference for the first. The environment belongs to the
// whole process, so it is put back after the test.
struct Captions {
    std::string set, cancel, objectFile, backgroundFile, pathCaption, choose, count, countValue, countTwelve;
};

// The captions are held by value, so several sessions can start from the same table: the C locale
// takes the Japanese one and French the English one.
struct LanguageCase {
    const char* name;
    const char* lang; // LANG, with LANGUAGE, LC_ALL and LC_MESSAGES unset
    Captions shown;
};

// Filled by position, so the strings must stay in the order of the fields of Captions.
const Captions kJapanese = {"設定", "ｷｬﾝｾﾙ", "画像ﾌｧｨﾙ(ｵﾌﾞｼﾞｪ)...", "画像ﾌｧｨﾙ(背景)...", "ﾌｧｲﾙﾊﾟｽ ：", "選択",
                            "ｵﾌﾞｼﾞｪのMax件数", "10件", "12件"};
// The count has no unit here: the value 10 reads "10", where the Japanese table has "10件".
const Captions kEnglish = {"OK", "Cancel", "Object file...", "Background file...", "File path:", "Select",
                           "Max. objects", "10", "12"};
const Captions kGerman = {"OK", "Abbrechen", "Objektbild...", "Hintergrundbild...", "Dateipfad:", "Wählen",
                          "Max. Objekte", "10", "12"};

// The dialog built under a session whose messages' locale is LANG: the toolkit's translation is the
// one the real toolkit takes from the environment.
class DialogInLanguage : public DialogTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // In gettext's lookup the first three take precedence over LANG, so a value left in one of
    // them would decide the language instead of the test's case.
    static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override
    {
        // Saving and clearing go together, one variable at a time: the value is copied into a
        // string first, because the pointer from getenv may not survive unsetenv.
        for (const char* name : kVariables) {
            // A variable that was not set gets no entry in saved_, which keeps it distinct from
            // one set to an empty string.
            if (const char* value = std::getenv(name))
                saved_[name] = value;
            ::unsetenv(name);
        }
        ::setenv("LANG", GetParam().lang, 1);
        // Built after LANG is set, since the translation is chosen from the environment as it
        // stands at this call.
        translation_ = std::make_shared<QtTranslation>(EnvironmentTranslation());
        // The callback holds its own share of the translation, so the object lives as long as the
        // toolkit can still call it.
        host.toolkit.translation = [t = translation_](const char* context, const char* text) {
            return t->Translate(context, text);
        };
    }
    void TearDown() override
    {
        // Clearing comes first: a variable that was unset before the test has no entry in saved_,
        // and this is what returns it to unset.
        for (const char* name : kVariables)
            ::unsetenv(name);
        // LANG comes back here too if it had a value, so the next test does not inherit this
        // case's language.
        for (const auto& [name, value] : saved_)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::map<std::string, std::string> saved_;
    std::shared_ptr<QtTranslation> translation_;
};

// Reads the text from the Qt widget instead of the control's Caption(), so the check is on what
// the widget holds.
std::string Shown(const Label* label) { return QtLabelText(*label).toStdString(); }
std::string Shown(const CommandButton* button) { return QtButton(*button)->text().toStdString(); }

TEST_P(DialogInLanguage, ShowsTheLanguagesCaptions)
{
    Fendra_P& d = Loaded();
    const Captions& c = GetParam().shown;
    EXPECT_EQ(Shown(d.Cmd_Set), c.set) << "the apply button";
    EXPECT_EQ(Shown(d.Cmd_Can), c.cancel) << "the cancel button";
    EXPECT_EQ(Shown(d.Cmd_File[0]), c.objectFile) << "the object row's file button";
    EXPECT_EQ(Shown(d.Cmd_File[1]), c.backgroundFile) << "the background row's file button";
    EXPECT_EQ(Shown(d.lbl_PathCaption[0]), c.pathCaption) << "the object row's path caption";
    EXPECT_EQ(Shown(d.lbl_PathCaption[1]), c.pathCaption) << "the background row's path caption";
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Shown(d.lbl_Obj[k]), c.choose) << "the object row's choice label " << k;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Shown(d.lbl_Back[k]), c.choose) << "the background row's choice label " << k;
    EXPECT_EQ(Shown(d.Label2), c.count) << "the count's caption";
    EXPECT_EQ(Shown(d.lbl_Max), c.countValue) << "the count of 10";
    // Moves the bar after loading, to show that a text made later goes through the translation as
    // well: "12件" in Japanese, "12" in German.
    d.VS_Max->SetValue(12);
    EXPECT_EQ(Shown(d.lbl_Max), c.countTwelve)
        << "the count follows the bar in the language's words";
    EXPECT_EQ(QtDialog(d)->windowTitle().toStdString(), "Fendraの設定")
        << "the title stays the program's own: the single-instance test of every language looks for it";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LanguageCase; without it a failure would print the struct's raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

// Every widget of the dialog with its place and size, in the order the dialog made them.
std::vector<QRect> Geometries(Fendra_P& d)
{
    std::vector<QRect> places;
    // The search is recursive, so widgets inside panels are included. geometry() is relative to
    // the parent: a shifted panel differs once, and its children do not.
    for (const QWidget* w : QtDialog(d)->findChildren<QWidget*>())
        places.push_back(w->geometry());
    return places;
}

TEST_P(DialogInLanguage, KeepsTheLayoutAndCutsNoText)
{
    Fendra_P& d = Loaded();
    // Copied before the second dialog is built, so the numbers are those of the translated one
    // alone.
    const std::vector<QRect> translated = Geometries(d);
    // The labels that size themselves to their text; every other widget has the layout's size.
    std::vector<const Label*> sized = {d.lbl_PathCaption[0], d.lbl_PathCaption[1], d.Label2, d.lbl_Max};
    for (const Label* l : d.lbl_Obj)
        sized.push_back(l);
    for (const Label* l : d.lbl_Back)
        sized.push_back(l);

    auto japanese = std::make_unique<Fendra_P>(host.ctx);
    // Cleared before Load(), so the reference dialog loads with the program's own texts.
    host.toolkit.translation = nullptr;
    japanese->Load();
    const std::vector<QRect> own = Geometries(*japanese);
    // The loop below pairs the two lists by index, so a different count must end the test here.
    ASSERT_EQ(translated.size(), own.size()) << "the same widgets";
    // The same search as in Geometries(), so index i means the same widget in both.
    const auto widgets = QtDialog(d)->findChildren<QWidget*>();
    for (std::size_t i = 0; i < own.size(); ++i) {
        // Self-sized labels may grow or shrink with their text, so only their top left corner is
        // compared.
        const bool isSized = std::any_of(sized.begin(), sized.end(),
                                         [&](const Label* l) { return QtWidget(*l) == widgets[int(i)]; });
        EXPECT_EQ(translated[i].topLeft(), own[i].topLeft()) << widgets[int(i)]->metaObject()->className() << " " << i
                                                             << " keeps its place";
        if (!isSized) {
            EXPECT_EQ(translated[i].size(), own[i].size()) << widgets[int(i)]->metaObject()->className() << " " << i
                                                           << " keeps its size";
        }
    }

    // A label's text is cut by nothing: it lies inside its container and overlaps no other control
    // there but the frame that holds it whole (the count's frame).
    for (const Label* label : sized) {
        const QWidget* w = QtWidget(*label);
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << Shown(label) << " inside its panel";
        for (const QWidget* other : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() asks whether the widget itself was hidden; isVisible() would also be
            // false for a shown control in a window that is not on the screen.
            if (other == w || other->isHidden() || other->geometry().contains(w->geometry()))
                continue;
            // Rectangles that merely touch pass: a control covering x 0 to 9 does not intersect
            // one that starts at 10.
            EXPECT_FALSE(other->geometry().intersects(w->geometry()))
                << "\"" << Shown(label) << "\" overlaps a " << other->metaObject()->className() << " at "
                << other->x() << "," << other->y();
        }
    }
    // A button's text fits its face, with the frame's few pixels on each side.
    constexpr int kButtonMargins = 8;
    for (const CommandButton* button : {d.Cmd_Set, d.Cmd_Can, d.Cmd_File[0], d.Cmd_File[1]}) {
        const QPushButton* b = QtButton(*button);
        // A button 93 pixels wide leaves 85 for its text, measured in the button's own font.
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width() - kButtonMargins)
            << "\"" << Shown(button) << "\" fits its button";
    }
}

// Two cases test the fallbacks: the C locale keeps the Japanese captions, and French is expected
// to show the English ones.
INSTANTIATE_TEST_SUITE_P(Sessions, DialogInLanguage,
                         ::testing::Values(LanguageCase{"AmericanEnglish", "en_US.UTF-8", kEnglish},
                                           LanguageCase{"Japanese", "ja_JP.UTF-8", kJapanese},
                                           LanguageCase{"CLocale", "C", kJapanese},
                                           LanguageCase{"German", "de_DE.UTF-8", kGerman},
                                           LanguageCase{"FrenchShowsEnglish", "fr_FR.UTF-8", kEnglish}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::testing
