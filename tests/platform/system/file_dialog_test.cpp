// The file-open dialog: Qt's own dialog as the request describes it, the chosen path in the buffer,
// and the refusals (cancel, a path too long for the buffer).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "platform/system/linux_system.h"
#include "platform/toolkit/qt_toolkit.h"

namespace fendra {
namespace {

using namespace std::string_literals;

// The request the settings dialog makes.
OPENFILENAME Request(Hwnd owner = 0)
{
    OPENFILENAME request;
    request.hwndOwner = owner;
    // The trailing s makes a std::string of the whole literal, embedded NULs included; a plain
    // char pointer would be cut at the first NUL and lose the patterns. Label and patterns each
    // end in a NUL, and one more closes the list.
    request.lpstrFilter = "画像ﾌｧｲﾙ (bmp gif jpg wmf)\0*.bmp;*.gif;*.jpg;*.wmf\0\0"s;
    // The buffer starts as 255 NULs, so UpTo reads it as empty until a path is written, and its
    // size matches nMaxFile.
    request.lpstrFile.assign(255, '\0');
    request.nMaxFile = 255;
    request.lpstrFileTitle.assign(255, '\0');
    request.nMaxFileTitle = 255;
    request.lpstrTitle = "画像ﾌｧｲﾙを開く";
    return request;
}

// Runs the call while `answer` plays the user in the dialog once it is up.
std::int32_t RunDialog(OPENFILENAME& request, const std::function<void(QFileDialog&)>& answer)
{
    // Queued before the call because the call does not return until the dialog closes: the timer
    // fires once an event loop runs, which is the dialog's own. So `answer` must end the dialog
    // with accept or reject, or the call never returns.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the file dialog is the active modal window";
        answer(*dialog);
    });
    LinuxSystem system;
    return system.GetOpenFileNameA(request);
}

// The user types `text` into the name field and presses Enter.
std::function<void(QFileDialog&)> Type(const QString& text)
{
    return [text](QFileDialog& dialog) {
        // This is the object name Qt gives the field inside its widget dialog; a native dialog
        // would have no such child.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr) << "the dialog has a name field";
        edit->setText(text);
        // QFileDialog declares accept() protected, so the call goes through QDialog, where it is
        // public; being virtual, it still runs QFileDialog's own version.
        static_cast<QDialog&>(dialog).accept(); // as Enter in the name field does
    };
}

std::string UpTo(const std::string& buffer)
{
    // Without a NUL, find gives npos and the whole string comes back.
    return buffer.substr(0, buffer.find('\0'));
}

// Whether one of Qt's name filters shows the file name; Qt takes the patterns from the last
// parentheses.
bool Shows(const QString& filter, const char* name)
{
    // For "画像 (bmp gif) (*.bmp *.gif)" this starts after the second opening parenthesis and drops
    // the closing one, leaving "*.bmp *.gif".
    const QString list = filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1);
    // The converted expression is anchored at both ends, so "*.bmp" does not match "c.bmp.txt".
    // Matching respects case, so "E.BMP" passes only if the filter's own patterns allow for
    // capitals.
    for (const QString& p : list.split(u' '))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(QString::fromUtf8(name)).hasMatch())
            return true;
    return false;
}

TEST(GetOpenFileNameA, IsQtsOwnDialogWithTheRequestsTitleAndFilter)
{
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Fendraの設定"));
    owner.show();
    // winId() creates the native window if there is none yet, which gives the request a real
    // handle to name its owner by.
    OPENFILENAME request = Request(static_cast<Hwnd>(owner.winId()));
    // The values are copied out while the dialog is up, and afterwards `seen` is only compared
    // with null, never followed. `native` and `mode` start at values the checks below reject, so
    // neither can pass by being left unset.
    QFileDialog* seen = nullptr;
    QStringList filters, patterns;
    QString title, directory;
    QWidget* parent = nullptr;
    bool native = true;
    QFileDialog::FileMode mode = QFileDialog::Directory;
    const auto result = RunDialog(request, [&](QFileDialog& dialog) {
        seen = &dialog;
        filters = dialog.nameFilters();
        title = dialog.windowTitle();
        directory = dialog.directory().absolutePath();
        parent = dialog.parentWidget();
        native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        mode = dialog.fileMode();
        dialog.reject();
    });
    EXPECT_EQ(result, 0) << "cancelling answers 0";
    ASSERT_NE(seen, nullptr) << "a dialog was shown";
    EXPECT_EQ(title, QStringLiteral("画像ﾌｧｲﾙを開く")) << "the title of the request";
    EXPECT_FALSE(native) << "Qt's own dialog, never a desktop portal";
    EXPECT_EQ(parent, &owner) << "the dialog belongs to the window named by hwndOwner";
    EXPECT_EQ(mode, QFileDialog::AnyFile) << "without options a name that does not exist is accepted";
    EXPECT_EQ(directory, QDir::currentPath()) << "no initial folder: the current folder";
    // Stops the test here on a wrong count, since filters[0] is indexed below.
    ASSERT_EQ(filters.size(), 1) << "one file type";
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("画像ﾌｧｲﾙ (bmp gif jpg wmf) ("))) << filters[0].toStdString();
    EXPECT_EQ(UpTo(request.lpstrFile), "") << "a cancel leaves the buffer empty";

    for (const char* name : {"a.bmp", "b.gif", "c.jpg", "d.wmf", "E.BMP", "F.Jpg", "g.GIF", "h.WMF"})
        EXPECT_TRUE(Shows(filters[0], name)) << "the filter shows " << name;
    for (const char* name : {"a.png", "b.jpeg", "c.bmp.txt", "bmp"})
        EXPECT_FALSE(Shows(filters[0], name)) << "the filter hides " << name;
}

// The settings dialog's list: its first type, chosen when the request names none, then a second.
TEST(GetOpenFileNameA, OffersEveryTypeOfTheListWithTheFirstChosen)
{
    OPENFILENAME request = Request();
    // The two literals join before the s applies, so this is one list of two label and pattern
    // pairs; the single NUL ending the first line separates the pairs and must not be doubled, as
    // a double NUL ends the list.
    request.lpstrFilter = "画像ﾌｧｲﾙ (bmp gif jpg wmf)\0*.bmp;*.gif;*.jpg;*.wmf\0"
                          "読み込める画像ﾌｧｲﾙ (bmp gif jpg jpeg png wmf)\0*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.wmf\0\0"s;
    QStringList filters;
    QString chosen;
    RunDialog(request, [&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        chosen = dialog.selectedNameFilter();
        dialog.reject();
    });
    ASSERT_EQ(filters.size(), 2) << "two file types";
    // nameFilters() keeps the patterns, while selectedNameFilter() gives the text on display,
    // hence the exact comparison here and the prefix comparisons below.
    EXPECT_EQ(chosen.toStdString(), "画像ﾌｧｲﾙ (bmp gif jpg wmf)") << "the first is chosen, shown without its patterns";
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("画像ﾌｧｲﾙ (bmp gif jpg wmf) ("))) << filters[0].toStdString();
    EXPECT_TRUE(filters[1].startsWith(QStringLiteral("読み込める画像ﾌｧｲﾙ (bmp gif jpg jpeg png wmf) (")))
        << filters[1].toStdString();
    for (const char* name : {"a.bmp", "b.gif", "c.jpg", "d.JPEG", "e.png", "F.PNG", "g.wmf"})
        EXPECT_TRUE(Shows(filters[1], name)) << "the second type shows " << name;
    for (const char* name : {"a.tif", "b.png.txt", "c.webp"})
        EXPECT_FALSE(Shows(filters[1], name)) << "the second type hides " << name;
    EXPECT_FALSE(Shows(filters[0], "e.png")) << "the first type stays as it was";
}

// One path typed and what must come back: `result` is 1 with both names filled in, or 0 with both
// empty.
struct ChoiceCase {
    const char* name;
    std::string path;
    std::int32_t result;
    std::string file;
    std::string title;
};

class FileChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FileChoice, FillsTheBufferOrRefuses)
{
    const ChoiceCase& c = GetParam();
    OPENFILENAME request = Request();
    EXPECT_EQ(RunDialog(request, Type(QString::fromStdString(c.path))), c.result) << c.name;
    EXPECT_EQ(UpTo(request.lpstrFile), c.file) << "the path received";
    EXPECT_EQ(request.lpstrFile.size(), 255u) << "the buffer keeps its size";
    EXPECT_EQ(UpTo(request.lpstrFileTitle), c.title) << "the file's own name";
}

// 5 + 245 + 4 = 254 bytes, which with the closing NUL exactly fills the buffer of 255. One more
// letter makes 255 and leaves no room for the NUL. The file names alone, 249 and 250 bytes, stay
// within the usual Linux limit of 255.
const std::string kLong254 = "/tmp/" + std::string(245, 'a') + ".bmp";
const std::string kLong255 = "/tmp/" + std::string(246, 'a') + ".bmp";

INSTANTIATE_TEST_SUITE_P(
    Cases, FileChoice,
    ::testing::Values(ChoiceCase{"ANameThatDoesNotExist", "/tmp/fendra no such picture.JPG", 1,
                                 "/tmp/fendra no such picture.JPG", "fendra no such picture.JPG"},
                      ChoiceCase{"JapaneseName", "/tmp/画像.bmp", 1, "/tmp/画像.bmp", "画像.bmp"},
                      ChoiceCase{"PathOf254Bytes", kLong254, 1, kLong254, kLong254.substr(5)},
                      ChoiceCase{"PathOf255BytesIsRefused", kLong255, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct TranslationCase {
    const char* name;
    QLocale locale;
    bool translated; // whether the file dialog's labels change from Qt's English
};

// GoogleTest finds this by argument lookup and uses it to show the parameter by name.
void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class ToolkitLanguage : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(ToolkitLanguage, FollowsTheUsersLocaleWhereQtHasATranslation)
{
    const TranslationCase& c = GetParam();
    const QString english = QStringLiteral("Look in:");
    const std::unique_ptr<QTranslator> translation = ToolkitTranslation(c.locale);
    if (c.translated) {
        ASSERT_NE(translation, nullptr) << c.name << ": Qt's translation is found";
    }
    // A null translation is allowed for the cases that expect English. Installing does not pass
    // ownership, so the translator is removed again below before the unique_ptr deletes it, and
    // the next case starts without it.
    if (translation)
        QCoreApplication::installTranslator(translation.get());
    // translate() returns the source text when no installed translator knows it, so an unchanged
    // label means no translation took effect.
    const QString label = QCoreApplication::translate("QFileDialog", "Look in:");
    if (translation)
        QCoreApplication::removeTranslator(translation.get());
    EXPECT_EQ(label != english, c.translated) << c.name << ": the file dialog's label reads " << label.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolkitLanguage,
    ::testing::Values(TranslationCase{"Japanese", QLocale(QLocale::Japanese, QLocale::Japan), true},
                      TranslationCase{"German", QLocale(QLocale::German, QLocale::Germany), true},
                      TranslationCase{"English", QLocale(QLocale::English, QLocale::UnitedStates), false},
                      TranslationCase{"NoTranslation", QLocale(QLocale::Zulu, QLocale::SouthAfrica), false},
                      TranslationCase{"C", QLocale::c(), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra

int main(int argc, char** argv)
{
    // Must come before QApplication, which loads the platform plugin named here. An unset or empty
    // variable becomes "offscreen", which needs no display; a value given by the user is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Widgets need the application object, so it is built before the tests and outlives them. It
    // also takes Qt's own options out of argc and argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
