// Files that cannot be read as pictures, as a user meets them: one chosen in the file dialog is
// refused at once with a message box, and one stored from before is dropped when the dialog opens.
// Either way nothing of it is shown, stored or prepared.

#include "e2e_harness.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picture_files.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using namespace e2e;
using namespace std::chrono_literals;

const QRect ClientArea(61, 37, 517, 425);

// What a row shows: its path label, its previews and its markers with their labels.
QRect RowArea(int row)
{
    const int top = row == 0 ? 52 : 212;
    return QRect(DialogInnerX(8), DialogInnerY(top), 465, (row == 0 ? 144 : 304) + 13 - top);
}

// A picture of the user's own for each row: a magenta disc on black, and green above blue.
QByteArray ReadablePicture(int row)
{
    QImage image(160, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    if (row == 0) {
        image.fill(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 0, 255));
        painter.drawEllipse(QRect(40, 20, 80, 80));
    } else {
        painter.fillRect(0, 0, 160, 60, QColor(0, 160, 0));
        painter.fillRect(0, 60, 160, 60, QColor(0, 0, 200));
    }
    painter.end();
    return testing::EncodeWithQt(image, "bmp");
}

class UnreadablePicture : public E2eTest {
protected:
    // The user's two readable pictures, stored and chosen, as an earlier "設定" left them.
    void ConfigureReadablePictures()
    {
        for (int row = 0; row < 2; ++row) {
            readable_[row] = (WorkDir() / (row == 0 ? "object.bmp" : "background.bmp")).string();
            testing::WriteFile(readable_[row], ReadablePicture(row));
        }
        WriteProgramFile("Fendra.ini", "[Section]\r\nFile_Obj=" + readable_[0] + "\r\nFile_Back=" + readable_[1] +
                                           "\r\nObj= 0\r\nBack= 0\r\nMax= 10\r\n");
    }

    // Opens the dialog and presses "設定", leaving the settings file and both prepared pictures.
    void ApplyOnce()
    {
        auto first = StartFendra({"/c"});
        ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened; " << first.Stderr();
        ClickAt(kDialogSetX, kDialogSetY);
        ASSERT_EQ(first.Wait(10s), 0) << "\"設定\" closed the dialog";
    }

    std::map<std::string, std::string> StoredFiles() const
    {
        std::map<std::string, std::string> files;
        for (const std::string name : {"Fendra.ini", "Fendra_Obj.bmp", "Fendra_Back.bmp"})
            files[name] = testing::ReadFile((ProgramDir() / name).string()).toStdString();
        return files;
    }

    std::string readable_[2];
};

struct ChosenCase {
    const char* name;
    int row;
    const char* fileName;
    std::function<QByteArray()> bytes;
};

void PrintTo(const ChosenCase& c, std::ostream* os) { *os << c.name; }

class ChosenUnreadablePicture : public UnreadablePicture, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(ChosenUnreadablePicture, IsRefusedWithAMessageAndLeavesTheRowAndTheFilesAsTheyWere)
{
    const ChosenCase& c = GetParam();
    ConfigureReadablePictures();
    ApplyOnce();
    const auto stored = StoredFiles();
    ASSERT_FALSE(stored.at("Fendra_Obj.bmp").empty()) << "the first apply prepared the pictures";
    const std::string unreadable = (WorkDir() / c.fileName).string();
    testing::WriteFile(unreadable, c.bytes());

    auto fendra = StartFendra({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened; " << fendra.Stderr();
    const QImage before = Screenshot().copy(RowArea(c.row));
    before.save(QString::fromStdString((WorkDir() / "row_before.png").string()));
    ClickAt(DialogInnerX(8 + 66), DialogInnerY((c.row == 0 ? 8 : 168) + 12));
    ASSERT_TRUE(ChoosePictureFile(unreadable));

    ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "a message box titled Fendra says the file cannot be used";
    SaveScreenshot(WorkDir() / "message.png");
    Key("Return");
    EXPECT_TRUE(WaitForNoShownWindow("Fendra")) << "Enter closes the message box";
    QImage after;
    EXPECT_TRUE(WaitUntil([&] {
        after = Screenshot().copy(RowArea(c.row));
        return after == before;
    })) << "the row shows the path, preview and marker it showed before; see " << WorkDir() / "row_after.png";
    after.save(QString::fromStdString((WorkDir() / "row_after.png").string()));
    EXPECT_TRUE(fendra.Running()) << "the dialog is still open";

    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(fendra.Wait(10s), 0) << "\"設定\" closes the dialog";
    EXPECT_TRUE(StoredFiles() == stored)
        << "the settings file and both prepared pictures are as the first apply left them";
    EXPECT_EQ(fendra.Stderr().find("QPainter"), std::string::npos) << "no painter warning: " << fendra.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChosenUnreadablePicture,
    ::testing::Values(ChosenCase{"CutOffJpegAsTheObject", 0, "cut.jpg", testing::CutOffJpeg},
                      ChosenCase{"RandomBytesNamedBmpAsTheBackground", 1, "noise.bmp",
                                 [] { return testing::RandomBytes(65536); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Stored paths whose files have since become unreadable: the dialog opens exactly as at a first
// start, without a word on its standard error, and "設定" stores neither path.
TEST_F(UnreadablePicture, StoredFilesThatNoLongerReadAreDroppedLikeMissingOnes)
{
    auto fresh = StartFendra({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened at a first start; " << fresh.Stderr();
    const QImage firstStart = Screenshot().copy(ClientArea);
    ClickAt(kDialogCancelX, kDialogCancelY);
    ASSERT_EQ(fresh.Wait(10s), 0) << "the first dialog closed";

    const std::string cut = (WorkDir() / "cut.jpg").string();
    const std::string noise = (WorkDir() / "noise.bmp").string();
    testing::WriteFile(cut, testing::CutOffJpeg());
    testing::WriteFile(noise, testing::RandomBytes(65536));
    WriteProgramFile("Fendra.ini",
                     "[Section]\r\nFile_Obj=" + cut + "\r\nFile_Back=" + noise + "\r\nObj= 0\r\nBack= 0\r\nMax= 10\r\n");
    auto fendra = StartFendra({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened; " << fendra.Stderr();
    const QImage shot = Screenshot().copy(ClientArea);
    shot.save(QString::fromStdString((WorkDir() / "dialog.png").string()));
    EXPECT_TRUE(shot == firstStart) << "no path, blank and disabled choices 0, built-in pictures 1 selected; see "
                                    << WorkDir() / "dialog.png";
    EXPECT_FALSE(ShownWindowTitled("Fendra")) << "nothing is said, as for a missing file";
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(fendra.Wait(10s), 0) << "\"設定\" closes the dialog";
    const std::string ini = testing::ReadFile((ProgramDir() / "Fendra.ini").string()).toStdString();
    EXPECT_EQ(ini, "[Section]\r\nFile_Obj=\r\nFile_Back=\r\nObj= 1\r\nBack= 1\r\nMax= 10\r\n")
        << "neither path is stored again";
    EXPECT_EQ(fendra.Stderr().find("QPainter"), std::string::npos) << "no painter warning: " << fendra.Stderr();
}

} // namespace
} // namespace fendra
