// The file buttons: the open-file request as it is filled, and what a choice or a cancel changes.

#include <QImage>

#include <optional>

#include "apply_fixture.h"
#include "platform/base/error.h"

namespace fendra {
namespace {

using namespace fendra::testing;
using namespace std::string_literals;

// The markers of a row that show the selected picture.
std::vector<int> SelectedMarkers(Fendra_P& d, int row)
{
    std::vector<int> selected;
    const int count = row == 0 ? 3 : 4;
    for (int k = 0; k < count; ++k) {
        const ImageControl* marker = row == 0 ? d.Img_Obj[k] : d.Img_Back[k];
        if (marker->Picture() == d.Img_Opt_On->Picture())
            selected.push_back(k);
    }
    return selected;
}

class FileChoiceTest : public ApplyTest {
protected:
    // The file dialog answers `result` with `path`, and the request it was given is kept.
    void Answer(std::int32_t result, const std::string& path = {})
    {
        system.onGetOpenFileNameA = [this, result, path](OPENFILENAME& request) {
            seen = request;
            std::copy(path.begin(), path.end(), request.lpstrFile.begin());
            return result;
        };
    }
    std::optional<OPENFILENAME> seen;
};

TEST_F(FileChoiceTest, TheRequestIsFilledAsTheSystemExpects)
{
    Fendra_P& d = Loaded();
    Answer(0);
    d.Cmd_File[1]->click();
    ASSERT_TRUE(seen) << "the file dialog was asked";
    EXPECT_EQ(seen->lStructSize, 76u) << "lStructSize";
    EXPECT_EQ(seen->hwndOwner, d.hWnd()) << "the dialog owns the file dialog";
    EXPECT_EQ(seen->lpstrFilter, "画像ﾌｧｲﾙ (bmp gif jpg wmf)\0*.bmp;*.gif;*.jpg;*.wmf\0\0"s)
        << "one file type: its description, its patterns, and the list's end";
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

struct ChoiceCase {
    const char* name;
    int row;
    int selectedBefore;
    bool pictureExists;
};

class ChoosesAFile : public FileChoiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoosesAFile, StoresThePathPreviewsItAndSelectsChoiceZero)
{
    const ChoiceCase& c = GetParam();
    (c.row == 0 ? ctx.Settings.Obj : ctx.Settings.Back) = static_cast<std::int16_t>(c.selectedBefore);
    Fendra_P& d = Loaded();
    ImageControl* marker0 = c.row == 0 ? d.Img_Obj[0] : d.Img_Back[0];
    Label* label0 = c.row == 0 ? d.lbl_Obj[0] : d.lbl_Back[0];
    ASSERT_FALSE(marker0->Enabled()) << "choice 0 starts disabled: the row has no path";
    const std::string path = c.pictureExists ? UserPicture(170, 128, "mine.bmp") : userFolder + "/typed name.gif";
    Answer(1, path);
    d.Cmd_File[c.row]->click();
    EXPECT_EQ(ctx.Settings.File(c.row), path) << "the path becomes the row's setting";
    EXPECT_EQ(d.lbl_Path[c.row]->Caption(), path) << "and is shown";
    EXPECT_EQ(c.row == 0 ? ctx.Settings.Obj : ctx.Settings.Back, 0) << "choice 0 becomes the row's setting";
    EXPECT_EQ(SelectedMarkers(d, c.row), std::vector<int>{0}) << "only choice 0's marker is selected";
    EXPECT_TRUE(marker0->Enabled()) << "choice 0's marker is enabled";
    EXPECT_TRUE(label0->Enabled()) << "choice 0's label is enabled";
    if (c.pictureExists) {
        const QImage& preview = (c.row == 0 ? d.Pic_Obj[0] : d.Pic_Back[0])->Image();
        // The picture's position colours: the preview's centre comes from the picture's centre.
        const std::uint32_t centre = Pixel(preview, preview.width() / 2, preview.height() / 2);
        EXPECT_NEAR(static_cast<int>(centre >> 16), 85, 4) << "the preview shows the picture";
        if (c.row == 1) {
            EXPECT_EQ(Pixel(preview, 84, 63), 0x000000u) << "the background preview has its raised edge";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoosesAFile,
                         ::testing::Values(ChoiceCase{"ObjectWhileChoice2IsSelected", 0, 2, true},
                                           ChoiceCase{"BackgroundWithoutAPathBefore", 1, 3, true},
                                           ChoiceCase{"ObjectNameThatDoesNotExist", 0, 1, false},
                                           ChoiceCase{"BackgroundNameThatDoesNotExist", 1, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileChoiceTest, ACancelOrAFailingDialogChangesNothing)
{
    Fendra_P& d = Loaded();
    const std::string path = UserPicture(64, 64, "first.bmp");
    Answer(1, path);
    d.Cmd_File[0]->click();
    d.Img_Obj[2]->MouseDown(1, 0, 0, 0);
    ASSERT_EQ(ctx.Settings.Obj, 2) << "choice 2 selected again after the first choice";
    const QImage preview = d.Pic_Obj[0]->Image();

    Answer(0, "/ignored/path.bmp");
    d.Cmd_File[0]->click();
    system.onGetOpenFileNameA = [](OPENFILENAME&) -> std::int32_t { Fail("GetOpenFileNameA", "no dialog"); };
    d.Cmd_File[0]->click();
    EXPECT_EQ(ctx.Settings.File_Obj, path) << "the earlier path stays";
    EXPECT_EQ(d.lbl_Path[0]->Caption(), path) << "and is still shown";
    EXPECT_EQ(d.Pic_Obj[0]->Image(), preview) << "the earlier preview stays";
    EXPECT_EQ(ctx.Settings.Obj, 2) << "the selection stays";
    EXPECT_EQ(SelectedMarkers(d, 0), std::vector<int>{2}) << "the markers stay";
    EXPECT_TRUE(d.isVisible()) << "the dialog is still open";
}

TEST_F(FileChoiceTest, AChosenObjectIsWhatSetSaves)
{
    ctx.Settings.Obj = 2;
    Fendra_P& d = Loaded();
    Answer(1, UserPicture(300, 200, "wide.bmp"));
    d.Cmd_File[0]->click();
    const QImage preview = d.Pic_Obj[0]->Image().convertToFormat(QImage::Format_RGB32);
    PressSet();
    EXPECT_EQ(QImage::fromData(Read("Fendra_Obj.bmp"), "BMP").convertToFormat(QImage::Format_RGB32), preview)
        << "the saved object is exactly the preview";
    EXPECT_TRUE(Read("Fendra.ini").contains("Obj= 0\r\n")) << "Obj 0 is stored";
}

} // namespace
} // namespace fendra
