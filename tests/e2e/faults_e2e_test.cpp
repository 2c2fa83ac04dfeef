// What survives when the world around the program goes wrong: no display, broken prepared pictures,
// broken settings files, signals. Each case asserts what the user is left with.

#include "e2e_harness.h"

#include <QImage>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fendra::e2e {
namespace {

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> args;
};

class NoDisplay : public E2eTest, public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplay, EveryWindowModeEndsWithOneClearLine)
{
    std::vector<std::string> args{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", ProgramFile().string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    auto fendra = Start("env", args, ProgramDir());
    const auto status = fendra.Wait(10s);
    ASSERT_TRUE(status.has_value()) << "the program ended without a display to talk to";
    EXPECT_NE(*status, 0) << "a mode that needs a window reports failure";
    EXPECT_LT(*status, 128) << "it ended by itself, not by a signal or a core dump";
    const std::string err = fendra.Stderr();
    EXPECT_EQ(CountLines(err), 1) << "exactly one line on stderr, not a toolkit abort; it said: " << err;
    EXPECT_NE(err.find("display"), std::string::npos) << "the line names the missing display: " << err;
}

INSTANTIATE_TEST_SUITE_P(Modes, NoDisplay,
                         ::testing::Values(NoDisplayCase{"Saver", {"/s"}}, NoDisplayCase{"Empty", {}},
                                           NoDisplayCase{"Settings", {"/c"}},
                                           NoDisplayCase{"Preview", {"/p", "12345"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Prepared pictures drawn with ImageMagick: a red disc on black as the object, a green-blue gradient
// as the background. Red on the screen is a sprite, green is the background.
class Broken : public E2eTest {
public:
    using E2eTest::ProgramDir;
    using E2eTest::Tool;
    std::string Path(const char* name) const { return (ProgramDir() / name).string(); }
    void GoodObject() { Tool("convert", {"-size", "64x64", "xc:black", "-fill", "#ff2020", "-draw", "circle 32,32 32,6",
                                         "BMP3:" + Path("Fendra_Obj.bmp")}); }
    void GoodBackground() { Tool("convert", {"-size", "512x384", "gradient:#00c060-#0040c0",
                                             "BMP3:" + Path("Fendra_Back.bmp")}); }
    void Write(const char* name, const std::string& bytes) { WriteProgramFile(name, bytes); }
    std::string Read(const char* name) const
    {
        std::ifstream in(ProgramDir() / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Truncate(const char* name, std::size_t keep)
    {
        const std::string bytes = Read(name);
        Write(name, bytes.substr(0, std::min(keep, bytes.size())));
    }
};

// What the screen shows: whether any pixel is clearly red (a sprite) or clearly green (the background).
struct Seen {
    bool sprite = false;
    bool background = false;
};

Seen Look(const QImage& shot)
{
    Seen seen;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QRgb p = shot.pixel(x, y);
            // Nothing in the background has red in it; a sprite faded to 0.3 still shows red.
            if (qRed(p) > 70)
                seen.sprite = true;
            if (qGreen(p) > 60 && qRed(p) < 40)
                seen.background = true;
        }
    return seen;
}

struct PictureFault {
    const char* name;
    // Breaks the prepared pictures; both are good before.
    void (*breakIt)(Broken&);
    bool spritesShow;
    bool backgroundShows;
};

class BrokenPictures : public Broken, public ::testing::WithParamInterface<PictureFault> {};

TEST_P(BrokenPictures, TheSaverStillRunsAndShowsWhatItCan)
{
    GoodObject();
    GoodBackground();
    GetParam().breakIt(*this);
    auto fendra = StartFendra({"/s"});
    ASSERT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver took the screen";
    // Long enough for the population to grow and several frames to pass.
    std::this_thread::sleep_for(2500ms);
    ASSERT_TRUE(fendra.Running()) << "the saver is still running with broken pictures";
    // Sprites fade in and out: look a few times.
    Seen seen;
    for (int i = 0; i < 5; ++i) {
        const Seen now = Look(Screenshot());
        seen.sprite = seen.sprite || now.sprite;
        seen.background = seen.background || now.background;
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_EQ(seen.sprite, GetParam().spritesShow) << "sprites on the screen";
    EXPECT_EQ(seen.background, GetParam().backgroundShows) << "the background on the screen";
    EXPECT_EQ(fendra.Kill(SIGTERM), 0) << "it still ends cleanly";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPictures,
    ::testing::Values(
        PictureFault{"ObjectOfRandomBytes", [](Broken& t) { t.Write("Fendra_Obj.bmp", std::string(5000, '\x5a')); },
                     false, true},
        PictureFault{"ObjectTruncated", [](Broken& t) { t.Truncate("Fendra_Obj.bmp", 40); }, false, true},
        PictureFault{"ObjectEmpty", [](Broken& t) { t.Write("Fendra_Obj.bmp", ""); }, false, true},
        PictureFault{"ObjectOfTheWrongSize",
                     [](Broken& t) {
                         t.Tool("convert", {"-size", "200x20", "xc:#ff2020", "BMP3:" + t.Path("Fendra_Obj.bmp")});
                     },
                     true, true},
        PictureFault{"BackgroundNotBmp",
                     [](Broken& t) {
                         t.Tool("convert", {"-size", "512x384", "xc:#00c060", "PNG:" + t.Path("Fendra_Back.bmp")});
                     },
                     true, false},
        PictureFault{"BackgroundTruncatedInItsPixels", [](Broken& t) { t.Truncate("Fendra_Back.bmp", 3000); }, true,
                     false},
        PictureFault{"BothBroken",
                     [](Broken& t) {
                         t.Write("Fendra_Obj.bmp", "BM");
                         t.Write("Fendra_Back.bmp", "BM");
                     },
                     false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SettingsFault {
    const char* name;
    // Writes the broken settings file; `expectObj` is the object choice the dialog then shows.
    void (*writeIt)(Broken&);
    int expectObj;
};

class BrokenSettings : public Broken, public ::testing::WithParamInterface<SettingsFault> {};

// The marker of object choice k is blue in its middle when it is the selected one.
bool MarkerSelected(const QImage& shot, const std::vector<int>& dialog, int k)
{
    // Inside the two panels' sunken borders of 2 pixels each.
    const int x = dialog[0] + 2 + 12 + 2 + 8 + 72 * k + 6;
    const int y = dialog[1] + 2 + 12 + 2 + 144 + 6;
    const QRgb p = shot.pixel(x, y);
    return qBlue(p) > qRed(p) + 60;
}

TEST_P(BrokenSettings, TheProgramStartsWithWhatItCanReadAndLosesNothing)
{
    GetParam().writeIt(*this);
    const bool isDirectory = std::filesystem::is_directory(ProgramDir() / "Fendra.ini");
    const std::string before = isDirectory ? std::string() : Read("Fendra.ini");

    auto dialog = StartFendra({"/c"});
    const auto window = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(window, 0u) << "the settings dialog opened";
    const auto geometry = WindowGeometry(window);
    const QImage shot = Screenshot();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(MarkerSelected(shot, geometry, k), k == GetParam().expectObj)
            << "object choice " << k << " marked as the settings file allows";
    // "ｷｬﾝｾﾙ" closes without storing.
    ClickAt(geometry[0] + 408 + 46, geometry[1] + 356 + 12);
    EXPECT_EQ(dialog.Wait(5s), 0) << "cancelling ends the program";
    if (!isDirectory)
        EXPECT_EQ(Read("Fendra.ini"), before) << "the settings file is kept byte for byte";
    else
        EXPECT_TRUE(std::filesystem::is_directory(ProgramDir() / "Fendra.ini")) << "the directory is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettings,
    ::testing::Values(
        SettingsFault{"Huge",
                      [](Broken& t) {
                          std::string text = "[Section]\r\nObj= 2\r\n";
                          while (text.size() < 24u << 20)
                              text += "Filler=0123456789012345678901234567890123456789\r\n";
                          t.Write("Fendra.ini", text);
                      },
                      2},
        SettingsFault{"Binary",
                      [](Broken& t) {
                          std::string bytes;
                          for (int i = 0; i < 70000; ++i)
                              bytes += static_cast<char>((i * 7919) & 0xff);
                          t.Write("Fendra.ini", bytes);
                      },
                      1},
        SettingsFault{"LineOfAMegabyte",
                      [](Broken& t) {
                          t.Write("Fendra.ini", "[Section]\r\nFile_Obj=" + std::string(1 << 20, 'x') +
                                                    "\r\nObj= 2\r\n");
                      },
                      2},
        SettingsFault{"Directory",
                      [](Broken& t) { std::filesystem::create_directory(t.ProgramDir() / "Fendra.ini"); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog's controls on the screen, from the client area's top-left corner `g`: the outer panel's
// controls lie inside its 2-pixel border, the inner panel's inside both panels' borders.
int OuterX(const std::vector<int>& g, int x) { return g[0] + 2 + x; }
int OuterY(const std::vector<int>& g, int y) { return g[1] + 2 + y; }
int InnerX(const std::vector<int>& g, int x) { return g[0] + 2 + 12 + 2 + x; }
int InnerY(const std::vector<int>& g, int y) { return g[1] + 2 + 12 + 2 + y; }

// "設定" with the program folder on a file system that cannot take the new files.
struct ApplyFault {
    const char* name;
    bool readOnly; // otherwise full
};

class ApplyOnBrokenDisk : public Broken, public ::testing::WithParamInterface<ApplyFault> {
protected:
    void TearDown() override
    {
        if (mounted_)
            Tool("umount", {"-l", ProgramDir().string()});
        Broken::TearDown();
    }
    bool mounted_ = false;
};

TEST_P(ApplyOnBrokenDisk, NothingThatWasThereIsLost)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "mounting a small file system for the program folder needs root";
    const std::string program = Read("Fendra");
    const std::size_t room = program.size() + (600u << 10);
    Tool("mount", {"-t", "tmpfs", "-o", "size=" + std::to_string(room), "tmpfs", ProgramDir().string()});
    mounted_ = true;
    Write("Fendra", program);
    std::filesystem::permissions(ProgramDir() / "Fendra", std::filesystem::perms::owner_all);
    // Written by hand: a successful apply would change its bytes ("Max= 12", CR LF).
    Write("Fendra.ini", "; mine\n[Section]\nObj=2\nBack=3\nMax=12\n");
    GoodObject();
    GoodBackground();
    const std::string settings = Read("Fendra.ini");
    const std::string object = Read("Fendra_Obj.bmp");
    const std::string background = Read("Fendra_Back.bmp");
    if (GetParam().readOnly) {
        Tool("mount", {"-o", "remount,ro", ProgramDir().string()});
    } else {
        // Fill what is left, so that no new byte fits.
        std::ofstream filler(ProgramDir() / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), block.size()))
            ;
    }
    const auto before = ProgramDirListing();

    auto dialog = StartFendra({"/c"});
    const auto window = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(window, 0u) << "the settings dialog opened";
    const auto g = WindowGeometry(window);
    ClickAt(OuterX(g, 308 + 46), OuterY(g, 356 + 12));
    if (GetParam().readOnly) {
        // A folder the user cannot write to sends the settings to the user's own settings folder.
        EXPECT_EQ(dialog.Wait(10s), 0) << "the dialog closes";
    } else {
        ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "a message box titled Fendra says nothing could be saved";
        Key("Return");
        EXPECT_TRUE(WaitForNoShownWindow("Fendra")) << "Enter closes it";
        EXPECT_TRUE(dialog.Running()) << "the dialog stays open with the choices made";
        ClickAt(OuterX(g, 408 + 46), OuterY(g, 356 + 12));
        EXPECT_EQ(dialog.Wait(10s), 0) << "\"ｷｬﾝｾﾙ\" closes it";
    }
    EXPECT_EQ(Read("Fendra.ini"), settings) << "the settings file is kept byte for byte";
    EXPECT_EQ(Read("Fendra_Obj.bmp"), object) << "the object picture is kept byte for byte";
    EXPECT_EQ(Read("Fendra_Back.bmp"), background) << "the background picture is kept byte for byte";
    EXPECT_EQ(ProgramDirListing(), before) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyOnBrokenDisk,
                         ::testing::Values(ApplyFault{"ReadOnly", true}, ApplyFault{"Full", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A user picture that may be hard to show: one that cannot be read is refused with a message and
// never stored, one that can is taken, and either way the dialog stays usable.
struct UserPictureFault {
    const char* name;
    const char* file;
    void (*makeIt)(Broken&, const std::string& path);
    bool refused;
};

class BrokenUserPicture : public Broken, public ::testing::WithParamInterface<UserPictureFault> {};

TEST_P(BrokenUserPicture, TheDialogStaysUsable)
{
    const std::string path = (WorkDir() / GetParam().file).string();
    GetParam().makeIt(*this, path);

    auto dialog = StartFendra({"/c"});
    const auto window = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(window, 0u) << "the settings dialog opened";
    const auto g = WindowGeometry(window);
    // The object row's file button, then the path typed into the file dialog.
    ClickAt(InnerX(g, 8 + 66), InnerY(g, 8 + 12));
    ASSERT_TRUE(ChoosePictureFile(path));
    if (GetParam().refused) {
        ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "a message box says the file cannot be used";
        Key("Return");
        ASSERT_TRUE(WaitForNoShownWindow("Fendra")) << "Enter closes it";
    } else {
        std::this_thread::sleep_for(500ms);
    }
    ASSERT_TRUE(dialog.Running()) << "the picture did not bring the dialog down";
    ASSERT_NE(WaitForWindow("Fendraの設定", 2s), 0u) << "the dialog is still there";

    // Still usable: the first built-in object is chosen and applied.
    ClickAt(InnerX(g, 80 + 6), InnerY(g, 144 + 6));
    std::this_thread::sleep_for(200ms);
    ClickAt(OuterX(g, 308 + 46), OuterY(g, 356 + 12));
    EXPECT_EQ(dialog.Wait(10s), 0) << "applying closes the dialog";
    const std::string settings = Read("Fendra.ini");
    EXPECT_NE(settings.find("Obj= 1\r\n"), std::string::npos) << "the choice made after the failed load is stored";
    if (GetParam().refused)
        EXPECT_NE(settings.find("File_Obj=\r\n"), std::string::npos) << "the unreadable path is not stored";
    else
        EXPECT_NE(settings.find("File_Obj=" + path), std::string::npos) << "the chosen path is kept as the user gave it";
    EXPECT_TRUE(std::filesystem::is_regular_file(ProgramDir() / "Fendra_Obj.bmp")) << "the object picture is written";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenUserPicture,
    ::testing::Values(
        UserPictureFault{"HugeByItsHeader", "huge.bmp",
                         [](Broken& t, const std::string& path) {
                             // A BMP header claiming 100000 x 100000 pixels, with nothing behind it.
                             t.Tool("convert", {"-size", "8x8", "xc:red", "BMP3:" + path});
                             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                             const char side[4] = {'\xa0', '\x86', '\x01', '\x00'};
                             f.seekp(18).write(side, 4).seekp(22).write(side, 4);
                         },
                         true},
        UserPictureFault{"DecompressionBomb", "bomb.jpg",
                         [](Broken& t, const std::string& path) {
                             // 20 million pixels of black in a small file.
                             t.Tool("convert", {"-size", "10000x2000", "xc:black", "-quality", "10", path});
                         },
                         false},
        UserPictureFault{"Truncated", "cut.gif",
                         [](Broken& t, const std::string& path) {
                             t.Tool("convert", {"-size", "300x200", "plasma:", path});
                             std::filesystem::resize_file(path, 100);
                         },
                         true},
        UserPictureFault{"TextWithAPictureExtension", "notes.jpg",
                         [](Broken&, const std::string& path) {
                             std::ofstream(path) << "These are not the pixels you are looking for.\n";
                         },
                         true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
