// The file buttons: the open-file request as it is filled, and what a choice or a cancel changes.

#include <functional>
#include <map>
#include <optional>

#include "apply_fixture.h"
#include "dialog/picture_file.h"
#include "platform/base/error.h"
#include "platform/toolkit/probe.h"
#include "unreadable_files.h"
#if !defined(_WIN32)
#include "picture_files.h"
#include "wmf_builder.h"
#endif

namespace fendra {
namespace {

using namespace fendra::testing;
using namespace std::string_literals;

// The markers of a row that show the selected picture.
std::vector<int> SelectedMarkers(Fendra_P& d, int row)
{
    std::vector<int> selected;
    // The object row is searched over indices 0 to 2 and any other row over 0 to 3, so these
    // counts must not exceed the dialog's marker arrays.
    const int count = row == 0 ? 3 : 4;
    for (int k = 0; k < count; ++k) {
        const ImageControl* marker = row == 0 ? d.Img_Obj[k] : d.Img_Back[k];
        // Selection is read from the picture a marker shows, not from the setting. Every match is
        // collected, so a comparison with a one-element vector also fails when two markers are lit
        // or none is.
        if (marker->Picture() == d.Img_Opt_On->Picture())
            selected.push_back(k);
    }
    return selected;
}

// A test calls Answer before it clicks a file button, because the handler runs during the click.
// Afterwards it reads the request from `seen`, or the dialog's own state.
class FileChoiceTest : public ApplyTest {
protected:
    // The file dialog answers `result` with `path`, and the request it was given is kept.
    void Answer(std::int32_t result, const std::string& path = {})
    {
        // `result` and `path` are captured by value, since the handler runs after Answer has
        // returned and its arguments may be gone.
        system.onGetOpenFileNameA = [this, result, path](OPENFILENAME& request) {
            // The copy is taken before the path is written, so `seen` holds the buffers just as
            // the dialog filled them.
            seen = request;
            // The path overwrites the front of the buffer without resizing it, so it must not be
            // longer than lpstrFile. The NULs left behind it mark its end, and an empty path
            // changes nothing.
            std::copy(path.begin(), path.end(), request.lpstrFile.begin());
            return result;
        };
    }
    // Empty until a handler installed by Answer has run, which is how a test tells that the button
    // asked for a file. A later request replaces the earlier one.
    std::optional<OPENFILENAME> seen;
};

TEST_F(FileChoiceTest, TheRequestIsFilledAsTheSystemExpects)
{
    Fendra_P& d = Loaded();
    Answer(0);
    probe::Click(*d.Cmd_File[1]);
    ASSERT_TRUE(seen) << "the file dialog was asked";
    EXPECT_EQ(seen->lStructSize, 76u) << "lStructSize";
    EXPECT_EQ(seen->hwndOwner, d.hWnd()) << "the dialog owns the file dialog";
    // The `s` suffix applies to the joined literals and keeps their embedded NULs; as a plain C
    // string the expected text would stop after the first description.
    EXPECT_EQ(seen->lpstrFilter, "画像ﾌｧｲﾙ (bmp gif jpg wmf)\0*.bmp;*.gif;*.jpg;*.wmf\0"
                                 "読み込める画像ﾌｧｲﾙ (bmp gif jpg jpeg png wmf)\0*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.wmf\0\0"s)
        << "the four formats first, then every kind the loader reads, and the list's end";
    EXPECT_EQ(seen->lpstrCustomFilter, "") << "no custom filter";
    EXPECT_EQ(seen->nFilterIndex, 0u) << "nFilterIndex";
    EXPECT_EQ(seen->lpstrFile, std::string(255, '\0')) << "a path buffer of 255 NULs";
    EXPECT_EQ(seen->nMaxFile, 255u) << "nMaxFile";
    EXPECT_EQ(seen->lpstrFileTitle, std::string(255, '\0')) << "a title buffer of 255 NULs";
    EXPECT_EQ(seen->nMaxFileTitle, 255u) << "nMaxFileTitle";
    EXPECT_EQ(seen->lpstrInitialDir, nullptr) << "no initial folder";
    EXPECT_EQ(seen->lpstrTitle, "画像ﾌｧｲﾙを開く") << "the title";
    EXPECT_EQ(seen->Flags, 0u) << "no option";
    EXPECT_EQ(seen->lpstrDefExt, nullptr) << "no default extension";
}

TEST_F(FileChoiceTest, TheTitleAndTheFileTypesAreInTheUsersLanguage)
{
    toolkit.translation = [](const char* context, const char* text) {
        return std::string("[") + context + "] " + text;
    };
    Fendra_P& d = Loaded();
    Answer(0);
    probe::Click(*d.Cmd_File[0]);
    ASSERT_TRUE(seen) << "the file dialog was asked";
    EXPECT_EQ(seen->lpstrTitle, "[Fendra_P] 画像ﾌｧｲﾙを開く") << "the title goes through the translation";
    // Each description carries its own prefix, so the two are translated separately. A whole list
    // passed as a C string would be cut at its first NUL.
    EXPECT_EQ(seen->lpstrFilter, "[Fendra_P] 画像ﾌｧｲﾙ (bmp gif jpg wmf)\0*.bmp;*.gif;*.jpg;*.wmf\0"
                                 "[Fendra_P] 読み込める画像ﾌｧｲﾙ (bmp gif jpg jpeg png wmf)\0"
                                 "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.wmf\0\0"s)
        << "the file types' descriptions are translated, their patterns are not";
}

struct ChoiceCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int row;
    int selectedBefore;
    const char* fileName;
};

class ChoosesAFile : public FileChoiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoosesAFile, StoresThePathPreviewsItAndSelectsChoiceZero)
{
    const ChoiceCase& c = GetParam();
    (c.row == 0 ? ctx.Settings.Obj : ctx.Settings.Back) = static_cast<std::int16_t>(c.selectedBefore);
    Fendra_P& d = Loaded();
    ImageControl* marker0 = c.row == 0 ? d.Img_Obj[0] : d.Img_Back[0];
    Label* label0 = c.row == 0 ? d.lbl_Obj[0] : d.lbl_Back[0];
    // Without this check, the later expectation that choice 0 is enabled could hold even if the
    // click had done nothing.
    ASSERT_FALSE(marker0->Enabled()) << "choice 0 starts disabled: the row has no path";
    const std::string path = UserPicture(170, 128, c.fileName);
    Answer(1, path);
    probe::Click(*d.Cmd_File[c.row]);
    EXPECT_EQ(ctx.Settings.File(c.row), path) << "the path becomes the row's setting";
    EXPECT_EQ(d.lbl_Path[c.row]->Caption(), path) << "and is shown";
    EXPECT_EQ(c.row == 0 ? ctx.Settings.Obj : ctx.Settings.Back, 0) << "choice 0 becomes the row's setting";
    EXPECT_EQ(SelectedMarkers(d, c.row), std::vector<int>{0}) << "only choice 0's marker is selected";
    EXPECT_TRUE(marker0->Enabled()) << "choice 0's marker is enabled";
    EXPECT_TRUE(label0->Enabled()) << "choice 0's label is enabled";
    const Image preview = (c.row == 0 ? d.Pic_Obj[0] : d.Pic_Back[0])->Image();
    // The picture's position colours: the preview's centre comes from the picture's centre.
    const std::uint32_t centre = Pixel(preview, preview.Width() / 2, preview.Height() / 2);
    // The shift leaves the bits above the lower 16, so 0x554000 gives 0x55, which is 85. That is
    // half the picture's width, 170 / 2, and the tolerance of 4 leaves room for scaling. A nonzero
    // top byte would push the value far out of range.
    EXPECT_NEAR(static_cast<int>(centre >> 16), 85, 4) << "the preview shows the picture";
    if (c.row == 1) {
        EXPECT_EQ(Pixel(preview, 84, 63), 0x000000u) << "the background preview has its raised edge";
    }
}

// Each case starts from a choice other than 0 (2, 3 or 1), so ending at choice 0 is a real change.
const ChoiceCase kChoices[] = {
    {"ObjectWhileChoice2IsSelected", 0, 2, "mine.bmp"},
    {"BackgroundWithoutAPathBefore", 1, 3, "mine.bmp"},
#if !defined(_WIN32)
    // A name may end in a blank; it is the file's name all the same (Windows holds no such name).
    {"ObjectNameEndingInABlank", 0, 1, "mine.bmp "},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, ChoosesAFile, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// What the row shows and holds, to compare before and after a refused choice.
struct RowState {
    std::string path;
    std::string shownPath;
    Image preview;
    std::vector<int> selected;
    std::int16_t setting;
    // True only when both the marker and the label of choice 0 are enabled.
    bool choiceZeroEnabled;
    // The defaulted comparison covers every member, so a field added here is compared without
    // further code, provided its type has ==.
    bool operator==(const RowState&) const = default;
};

RowState StateOf(Fendra_P& d, Context& ctx, int row)
{
    // The values are matched to RowState's members by position, so the order here must follow the
    // order of declaration there.
    return {ctx.Settings.File(row),
            d.lbl_Path[row]->Caption(),
            (row == 0 ? d.Pic_Obj[0] : d.Pic_Back[0])->Image(),
            SelectedMarkers(d, row),
            row == 0 ? ctx.Settings.Obj : ctx.Settings.Back,
            (row == 0 ? d.Img_Obj[0] : d.Img_Back[0])->Enabled() && (row == 0 ? d.lbl_Obj[0] : d.lbl_Back[0])->Enabled()};
}

struct UnreadableCase {
    const char* name;
    int row;
    bool rowHadAFile; // the row showed a file of the user's before; otherwise a built-in choice
    const char* fileName;
    // An empty string is not the same as no value: std::string() creates a file of zero bytes,
    // while std::nullopt leaves the path without a file.
    std::optional<std::string> bytes; // no file at all when empty
};

class ChoosesAnUnreadableFile : public FileChoiceTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(ChoosesAnUnreadableFile, SaysSoAtOnceAndKeepsTheRowAsItWas)
{
    const UnreadableCase& c = GetParam();
    (c.row == 0 ? ctx.Settings.Obj : ctx.Settings.Back) = static_cast<std::int16_t>(c.row == 0 ? 2 : 3);
    Fendra_P& d = Loaded();
    // The earlier file goes through a complete, successful choice, so the row then stands at
    // choice 0 with a path. Otherwise it keeps the built-in choice set above, 2 for the object and
    // 3 for the background.
    if (c.rowHadAFile) {
        Answer(1, UserPicture(300, 200, "earlier.bmp"));
        probe::Click(*d.Cmd_File[c.row]);
    }
    // Taken after the setup and before the refused choice, so any difference later comes from the
    // refusal.
    const RowState before = StateOf(d, ctx, c.row);
    const Image scratch = d.Pic_Orgn->Image();
    const std::string path = userFolder + "/" + c.fileName;
    if (c.bytes)
        WriteBytes(path, *c.bytes);
    // Drops whatever loading and the earlier choice recorded, because the check below compares the
    // entire list of calls.
    toolkit.calls.clear();

    // The answer is 1, as for an accepted file, so the refusal has to come from reading the
    // picture and not from the file dialog.
    Answer(1, path);
    probe::Click(*d.Cmd_File[c.row]);
    EXPECT_EQ(toolkit.calls, std::vector<std::string>{"MsgBox(" + UnreadablePictureMessage(toolkit, path) + ", 48, Fendra)"})
        << "one message box titled Fendra, with the exclamation mark";
    // The expected text above comes from the same function, so that comparison alone would not
    // notice a message that leaves out the path.
    EXPECT_NE(UnreadablePictureMessage(toolkit, path).find(path), std::string::npos) << "the message names the file";
    EXPECT_TRUE(StateOf(d, ctx, c.row) == before) << "path, preview, markers and choice stay as they were";
    EXPECT_TRUE(d.Pic_Orgn->Image() == scratch) << "the scratch box keeps its picture";
    EXPECT_TRUE(probe::StateOf(d).visible) << "the dialog is still open";

    // Pressing Set writes the settings, which shows whether the refused path was kept somewhere
    // the row does not display.
    PressSet();
    const std::string ini = SettingsText();
    EXPECT_EQ(ini.find(c.fileName), std::string::npos) << "the unreadable file is not stored: " << ini;
    // The line end pins the whole value, so a longer path that merely begins with the earlier one
    // does not match. If the earlier path is empty, the key must be followed directly by the line
    // end.
    EXPECT_NE(ini.find((c.row == 0 ? "File_Obj=" : "File_Back=") + before.path + "\r\n"), std::string::npos)
        << "the row's earlier path is: " << ini;
    if (c.row == 0) {
        // The earlier setting is also the index of the preview to compare: 0 after a file of the
        // user's, 2 for the built-in choice.
        EXPECT_TRUE(DecodedBmp24(Read("Fendra_Obj.bmp")) == Opaque(d.Pic_Obj[before.setting]->Image()))
            << "the object saved is the one the row had chosen before";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoosesAnUnreadableFile,
    ::testing::Values(UnreadableCase{"ObjectRandomBytesNamedBmp", 0, true, "noise.bmp", NoiseBytes(4096)},
                      UnreadableCase{"BackgroundCutOffJpeg", 1, true, "cut.jpg", CutShortJpeg()},
                      UnreadableCase{"ObjectCutOffJpegWhereABuiltInWasChosen", 0, false, "cut.jpg", CutShortJpeg()},
                      UnreadableCase{"BackgroundEmptyFile", 1, false, "empty.gif", std::string()},
                      UnreadableCase{"ObjectNameThatDoesNotExist", 0, true, "typed name.gif", std::nullopt},
                      UnreadableCase{"BackgroundNameThatDoesNotExist", 1, false, "typed name.gif", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

#if !defined(_WIN32)
// Every kind the file dialog offers, read: the test's pictures of each kind are made with Qt, and so
// on Linux.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    // `end` is set in the condition and `at` then steps over the separator. For "a;b", end is 1
    // and "a" is stored, at becomes 2, and the next search fails.
    for (std::size_t end; (end = text.find(separator, at)) != std::string::npos; at = end + 1)
        parts.push_back(text.substr(at, end - at));
    // The rest is added even when empty, so n separators give n + 1 parts and an empty text gives
    // one empty part.
    parts.push_back(text.substr(at));
    return parts;
}

// The patterns of the request's second file type, "*.bmp" and so on: the filter list is
// description, patterns, description, patterns, each ended by a NUL.
std::vector<std::string> SecondTypePatterns(const std::string& filter)
{
    const std::vector<std::string> texts = Split(filter, '\0');
    // Index 3 is the second pattern list, after description, patterns and description. A shorter
    // filter gives an empty list, which the caller's size check reports, instead of a read past
    // the end.
    return texts.size() < 4 ? std::vector<std::string>{} : Split(texts[3], ';');
}

// A file of each kind the second file type offers, named as that kind is.
const std::map<std::string, std::function<QByteArray()>>& PictureOfEachKind()
{
    // Built once and returned by reference, so iterators from separate calls belong to the same
    // map and can be compared. The keys must equal the filter's patterns exactly; a picture is
    // encoded only when its function is called.
    static const std::map<std::string, std::function<QByteArray()>> kinds{
        {"*.bmp", [] { return EncodeWithQt(Quarters(80, 60), "bmp"); }},
        {"*.gif", [] { return EncodeGif(Quarters(80, 60)); }},
        {"*.jpg", [] { return EncodeWithQt(Quarters(80, 60), "jpeg", 90); }},
        {"*.jpeg", [] { return EncodeWithQt(Quarters(80, 60), "jpeg", 90); }},
        {"*.png", [] { return EncodeWithQt(Quarters(80, 60), "png"); }},
        {"*.wmf", [] {
             WmfBuilder wmf(0, 0, 800, 600, 960);
             // The brush must be selected before the rectangle is drawn, as a metafile fills a
             // shape with the brush current at that moment.
             return wmf.Brush(0, Qt::red).Select(0).Rectangle(0, 0, 800, 600).Bytes();
         }}};
    return kinds;
}

TEST_F(FileChoiceTest, EveryKindTheSecondFileTypeOffersIsTaken)
{
    Fendra_P& d = Loaded();
    // This first request is cancelled; it serves only to obtain the filter, so the patterns tested
    // are those the dialog really offers.
    Answer(0);
    probe::Click(*d.Cmd_File[0]);
    ASSERT_TRUE(seen) << "the file dialog was asked";
    const std::vector<std::string> patterns = SecondTypePatterns(seen->lpstrFilter);
    // An empty list would let the loop below pass without testing anything.
    ASSERT_EQ(patterns.size(), 6u) << "a second file type with a pattern for each kind";
    for (const std::string& pattern : patterns) {
        const auto kind = PictureOfEachKind().find(pattern);
        ASSERT_NE(kind, PictureOfEachKind().end()) << "the test has a picture for " << pattern;
        // Dropping the asterisk turns "*.bmp" into "/picture.bmp" under the user's folder.
        const std::string path = userFolder + "/picture" + pattern.substr(1);
        WriteFile(path, kind->second());
        ctx.Settings.File_Obj.clear();
        toolkit.calls.clear();
        Answer(1, path);
        probe::Click(*d.Cmd_File[0]);
        EXPECT_EQ(ctx.Settings.File_Obj, path) << "a " << pattern << " file is taken";
        EXPECT_EQ(ctx.Settings.Obj, 0) << "and chosen";
        EXPECT_TRUE(toolkit.calls.empty()) << "without a message for " << pattern;
    }
}
#endif

TEST_F(FileChoiceTest, ACancelOrAFailingDialogChangesNothing)
{
    Fendra_P& d = Loaded();
    const std::string path = UserPicture(64, 64, "first.bmp");
    Answer(1, path);
    probe::Click(*d.Cmd_File[0]);
    // Moving to choice 2 separates the selection from the stored file, so a cancel that wrongly
    // selected choice 0 again would be noticed.
    d.Img_Obj[2]->MouseDown(1, 0, 0, 0);
    ASSERT_EQ(ctx.Settings.Obj, 2) << "choice 2 selected again after the first choice";
    const Image preview = d.Pic_Obj[0]->Image();

    // A path is put in the buffer although the answer is 0, so the dialog must go by the result
    // and not by what the buffer holds.
    Answer(0, "/ignored/path.bmp");
    probe::Click(*d.Cmd_File[0]);
    // The result type is spelled out because the body has no return statement, and the lambda
    // would otherwise be deduced to return void.
    system.onGetOpenFileNameA = [](OPENFILENAME&) -> std::int32_t { Fail("GetOpenFileNameA", "no dialog"); };
    probe::Click(*d.Cmd_File[0]);
    EXPECT_EQ(ctx.Settings.File_Obj, path) << "the earlier path stays";
    EXPECT_EQ(d.lbl_Path[0]->Caption(), path) << "and is still shown";
    EXPECT_TRUE(d.Pic_Obj[0]->Image() == preview) << "the earlier preview stays";
    EXPECT_EQ(ctx.Settings.Obj, 2) << "the selection stays";
    EXPECT_EQ(SelectedMarkers(d, 0), std::vector<int>{2}) << "the markers stay";
    EXPECT_TRUE(probe::StateOf(d).visible) << "the dialog is still open";
}

TEST_F(FileChoiceTest, AChosenObjectIsWhatSetSaves)
{
    ctx.Settings.Obj = 2;
    Fendra_P& d = Loaded();
    Answer(1, UserPicture(300, 200, "wide.bmp"));
    probe::Click(*d.Cmd_File[0]);
    // Taken before Set is pressed, so the saved file is compared with the preview as it stood at
    // that moment.
    const Image preview = Opaque(d.Pic_Obj[0]->Image());
    PressSet();
    EXPECT_TRUE(DecodedBmp24(Read("Fendra_Obj.bmp")) == preview) << "the saved object is exactly the preview";
    EXPECT_NE(SettingsText().find("Obj= 0\r\n"), std::string::npos) << "Obj 0 is stored";
}

} // namespace
} // namespace fendra
