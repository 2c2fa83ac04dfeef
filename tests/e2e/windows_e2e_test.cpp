// The Windows program, Fendra.scr, as a Windows user meets it, run under Wine on the test's own X
// server: the saver letterboxed on a wide screen, ended by a movement or a key, the single-instance
// rule through the system's own window look-up, the message about missing pictures, the settings
// dialog laid out as on Linux and writing its files, the preview inside a host's window. Skipped when
// the Windows build (scripts/test_windows.sh makes it) or Wine is not there.

#include "e2e_harness.h"
#include "plain_files.h"
#include "saver_pictures.h"

#include <QImage>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fendra::e2e {
namespace {

using namespace pictures;

// Where the Windows build put the program; FENDRA_WINDOWS_PROGRAM in the environment names another.
std::filesystem::path WindowsProgram()
{
    const char* chosen = std::getenv("FENDRA_WINDOWS_PROGRAM");
    return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(FENDRA_WINDOWS_PROGRAM);
}

bool WineInstalled() { return std::system("command -v wine >/dev/null 2>&1") == 0; }

// One Wine prefix for every test of a run, made once (it takes seconds and hundreds of megabytes):
// under the system's temporary folder, with a home of its own, so nothing reaches the user's home.
std::filesystem::path WineHome()
{
    return std::filesystem::temp_directory_path() / ("fendra-wine-" + std::to_string(::getuid()));
}

class WindowsProgramTest : public E2eTest {
protected:
    // A wide screen, so the picture is letterboxed: 640 x 480 scaled by 1.5 is 960 x 720, centred
    // with bars of 160 pixels left and right.
    ScreenSize Screen() const override { return {1280, 720, 24}; }

    void SetUp() override
    {
        E2eTest::SetUp();
        if (!std::filesystem::exists(WindowsProgram()))
            GTEST_SKIP() << "no Windows build at " << WindowsProgram() << " (scripts/build_windows.sh makes one)";
        if (!WineInstalled())
            GTEST_SKIP() << "Wine is not installed";
        const std::filesystem::path home = WineHome();
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("WINEPREFIX", (home / "prefix").c_str(), 1);
        ::setenv("WINEDEBUG", "-all", 1);
        // No Mono or Gecko installer, and no menu entries or file associations in the home.
        ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d", 1);
        const std::string prepare = "flock '" + (home / "lock").string() + "' sh -c 'test -f \"$WINEPREFIX/system.reg\" || " +
                                    "wineboot -i >/dev/null 2>&1; wineserver -w'";
        ASSERT_EQ(std::system(prepare.c_str()), 0) << "the Wine prefix is ready";
        // The program runs on a Japanese Windows (the prefix is made as before), whose interface
        // language gives the program's own texts; Wine takes it from LC_ALL (the other variables only
        // where the machine has that locale). A test of another language sets its own.
        ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
        std::filesystem::copy_file(WindowsProgram(), ProgramDir() / "Fendra.scr");
    }

    void WritePictures()
    {
        WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
        WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
    }

    Process StartScr(const std::vector<std::string>& args)
    {
        std::vector<std::string> words{(ProgramDir() / "Fendra.scr").string()};
        words.insert(words.end(), args.begin(), args.end());
        return Start("wine", words, ProgramDir());
    }

    // Starts the saver with both pictures and waits until its frames show the background.
    Process StartSaver()
    {
        WritePictures();
        Process fendra = StartScr({"/s"});
        saverWindow = WaitForViewableWindow("Fendra_Main", 30s);
        if (saverWindow != 0)
            WaitUntil([&] {
                const QImage shot = Screenshot();
                return !shot.isNull() && Share(shot, 164, 0, 1116, 356, kGreen) > 0.3;
            }, 20s);
        return fendra;
    }

    // A screenshot that shows at least one sprite (a fading one can be all but invisible for a moment).
    QImage ShotWithSprites()
    {
        QImage shot;
        for (int i = 0; i < 10; ++i) {
            shot = Screenshot();
            if (!shot.isNull() && SpritePixels(shot, 160, 0, 1120, 720) > 50)
                break;
            std::this_thread::sleep_for(200ms);
        }
        return shot;
    }

    std::uint32_t saverWindow = 0;
};

TEST_F(WindowsProgramTest, TheSaverShowsItsPicturesLetterboxedAndMovesTheSprites)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window titled Fendra_Main is on the screen";
    const QImage shot = ShotWithSprites();
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    EXPECT_GT(Share(shot, 0, 0, 156, 720, kBlack), 0.999) << "the left bar is black";
    EXPECT_GT(Share(shot, 1124, 0, 1280, 720, kBlack), 0.999) << "the right bar is black";
    EXPECT_GT(Share(shot, 164, 0, 1116, 356, kGreen), 0.5) << "the picture's top half, stretched, fills the middle";
    EXPECT_GT(Share(shot, 164, 364, 636, 720, kBlue), 0.5) << "its bottom left";
    EXPECT_GT(SpritePixels(shot, 160, 0, 1120, 720), 50) << "the sprites are drawn";
    EXPECT_EQ(SpritePixels(shot, 0, 0, 156, 720) + SpritePixels(shot, 1124, 0, 1280, 720), 0)
        << "nothing is drawn on the bars";
    // The frames go on: the sprites move between two screenshots.
    std::this_thread::sleep_for(500ms);
    EXPECT_GT(LargestDifference(shot, Screenshot()), 0) << "the animation runs";
    EXPECT_TRUE(fendra.Running()) << "the saver runs until the user comes back";
}

TEST_F(WindowsProgramTest, ADiagonalMovementEndsTheSaver)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver is on the screen";
    MouseMove(100, 100);
    std::this_thread::sleep_for(300ms);
    MouseMove(300, 320);
    EXPECT_EQ(fendra.Wait(15s), 0) << "a movement that changes both coordinates ends it with status 0";
    EXPECT_TRUE(WaitForNoWindow("Fendra_Main", 5s)) << "its window is gone";
}

TEST_F(WindowsProgramTest, AKeyEndsTheSaver)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver is on the screen";
    // Without a window manager the server gives the keyboard to no window on its own.
    Focus(saverWindow);
    Key("a");
    EXPECT_EQ(fendra.Wait(15s), 0) << "a key ends it with status 0";
}

TEST_F(WindowsProgramTest, AMouseButtonEndsTheSaver)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver is on the screen";
    // The pointer goes where it is pressed in one movement along one axis, which alone would not end it.
    MouseMove(640, 100);
    std::this_thread::sleep_for(300ms);
    MouseMove(640, 360);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(fendra.Running()) << "a movement along one axis only does not end it";
    Click(1);
    EXPECT_EQ(fendra.Wait(15s), 0) << "a press of the mouse button ends it with status 0";
}

TEST_F(WindowsProgramTest, TheFramesArePacedToSixtyASecond)
{
    WritePictures();
    ::setenv("FENDRA_TRACE_FRAMES", "1", 1);
    Process fendra = StartScr({"/s"});
    ::unsetenv("FENDRA_TRACE_FRAMES");
    saverWindow = WaitForViewableWindow("Fendra_Main", 30s);
    ASSERT_NE(saverWindow, 0u) << "the saver is on the screen";
    std::this_thread::sleep_for(3s);
    Focus(saverWindow);
    Key("a");
    ASSERT_EQ(fendra.Wait(15s), 0) << "a key ends it with status 0";
    const std::string err = fendra.Stderr();
    std::smatch count;
    ASSERT_TRUE(std::regex_search(err, count, std::regex(R"(fendra: (\d+) frames shown in (\d+) ms)")))
        << "the saver reports the frames it showed: " << err;
    const long long frames = std::stoll(count[1]);
    const long long ms = std::stoll(count[2]);
    ASSERT_GT(ms, 1000) << "frames were shown over more than a second";
    const double perSecond = static_cast<double>(frames - 1) * 1000.0 / static_cast<double>(ms);
    // The pacing waits for each refresh, so the rate never runs above the screen's 60 a second; a
    // loaded machine may drop frames, but not most of them.
    EXPECT_LE(perSecond, 62.0) << "no faster than the refresh";
    EXPECT_GE(perSecond, 40.0) << "about one frame per refresh";
}

TEST_F(WindowsProgramTest, ASecondStartWhileTheSaverRunsEndsAtOnce)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver is on the screen";
    for (const char* commandLine : {"/s", "/c"}) {
        auto second = StartScr({commandLine});
        EXPECT_EQ(second.Wait(20s), 0) << commandLine << " beside the running saver ends at once";
        EXPECT_EQ(WindowsTitled("Fendra_Main").size(), 1u) << "no second saver window after " << commandLine;
    }
    EXPECT_TRUE(fendra.Running()) << "the first saver runs on";
}

struct EndsAtOnceCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const EndsAtOnceCase& c, std::ostream* os) { *os << c.name; }

class WindowsEndsAtOnce : public WindowsProgramTest, public ::testing::WithParamInterface<EndsAtOnceCase> {};

// The password change belongs to the other family of the system; a preview without a window, or a
// switch the program does not know, has nothing to show.
TEST_P(WindowsEndsAtOnce, EndsWithStatusZeroAndShowsNothing)
{
    WritePictures();
    auto fendra = StartScr(GetParam().args);
    EXPECT_EQ(fendra.Wait(20s), 0) << "the program ends at once with status 0";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty() && WindowsTitled("Fendraの設定").empty())
        << "no saver and no dialog was shown";
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsEndsAtOnce,
                         ::testing::Values(EndsAtOnceCase{"PasswordChange", {"/a", "1234"}},
                                           EndsAtOnceCase{"PreviewWithoutAWindow", {"/p"}},
                                           EndsAtOnceCase{"PasswordChangeInUpperCase", {"/A", "1234"}},
                                           EndsAtOnceCase{"PasswordChangeWithoutAHandle", {"/a"}},
                                           EndsAtOnceCase{"AnUnknownSwitch", {"/x"}}),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowsUsage : public WindowsProgramTest, public ::testing::WithParamInterface<const char*> {};

// Asked from a console, the program tells its Windows command lines, not the X11 program's.
TEST_P(WindowsUsage, PrintsTheWindowsCommandLinesAndStartsNothing)
{
    auto fendra = StartScr({GetParam()});
    EXPECT_EQ(fendra.Wait(30s), 0) << GetParam() << " ends with status 0";
    EXPECT_EQ(fendra.Stdout().rfind("Usage: Fendra.scr [/s | /c | /p HWND | /a HWND]", 0), 0u)
        << "the Windows usage is printed: " << fendra.Stdout();
    EXPECT_EQ(fendra.Stdout().find("XScreenSaver"), std::string::npos) << "nothing of the X11 program's usage";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty() && WindowsTitled("Fendra").empty()) << "no saver and no message started";
}

INSTANTIATE_TEST_SUITE_P(Words, WindowsUsage, ::testing::Values("/?", "-?", "--help", "-h"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "SlashQuestion" : info.index == 1 ? "DashQuestion"
                                                                 : info.index == 2 ? "DoubleDashHelp" : "DashH");
                         });

TEST_F(WindowsProgramTest, AStartWhileTheDialogIsOpenEndsAtOnce)
{
    auto dialog = StartScr({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定", 30s), 0u) << "the dialog is on the screen";
    WritePictures();
    for (const char* commandLine : {"/s", "/c"}) {
        auto second = StartScr({commandLine});
        EXPECT_EQ(second.Wait(20s), 0) << commandLine << " beside the open dialog ends at once";
        EXPECT_TRUE(WindowsTitled("Fendra_Main").empty()) << "no saver window after " << commandLine;
        EXPECT_EQ(WindowsTitled("Fendraの設定").size(), 1u) << "no second dialog after " << commandLine;
    }
    EXPECT_TRUE(dialog.Running()) << "the first dialog stays open";
}

TEST_F(WindowsProgramTest, WithoutThePicturesTheSaverAsksToOpenTheSettingsOnce)
{
    auto fendra = StartScr({"/s"});
    // The message box carries the program's caption.
    const auto box = WaitForShownWindow("Fendra", 30s);
    ASSERT_NE(box, 0u) << "the message box titled \"Fendra\" appears";
    EXPECT_TRUE(fendra.Running()) << "the program waits for the user";
    Focus(box);
    Key("Return");
    EXPECT_EQ(fendra.Wait(15s), 0) << "Return closes the message and ends the program";
    EXPECT_FALSE(ShownWindowTitled("Fendra_Main")) << "the saver never took the screen";
}

// The settings dialog on the harness's 640 x 480 screen, as the Linux dialog's tests see it: its
// client area at (61, 37), the panel's controls 16 pixels further in, "設定" where the harness says.
class WindowsDialog : public WindowsProgramTest {
protected:
    ScreenSize Screen() const override { return {640, 480, 24}; }

    Process OpenDialog()
    {
        Process fendra = StartScr({"/c"});
        dialog = WaitForShownWindow("Fendraの設定", 30s);
        return fendra;
    }

    static constexpr int kClientLeft = 61;
    static constexpr int kClientTop = 37;
    std::uint32_t dialog = 0;
};

class WindowsDialogCommand : public WindowsDialog, public ::testing::WithParamInterface<const char*> {};

// The display settings' "Settings" button passes /c:<its window>; the number is passed over and the
// dialog stands on its own, as for /c, in either case of the letter.
TEST_P(WindowsDialogCommand, OpensTheDialogWhichItsCancelButtonCloses)
{
    WritePictures();
    auto fendra = StartScr({GetParam()});
    dialog = WaitForShownWindow("Fendraの設定", 30s);
    ASSERT_NE(dialog, 0u) << GetParam() << " shows the dialog titled \"Fendraの設定\"";
    ClickAt(kDialogCancelX, kDialogCancelY);
    EXPECT_EQ(fendra.Wait(15s), 0) << "its cancel button closes the dialog and ends the program";
}

INSTANTIATE_TEST_SUITE_P(Commands, WindowsDialogCommand, ::testing::Values("/c:1234", "/C", "-c"),
                         [](const auto& info) {
                             return std::string(info.index == 0 ? "WithTheOwnersHandle" : info.index == 1 ? "UpperCase" : "Dash");
                         });

// The dialog by keyboard, as on Linux: the focus starts on "設定", Tab goes on through "ｷｬﾝｾﾙ" and the two
// file buttons back to "設定", and Space presses the button that has it.
struct KeyboardCase {
    const char* name;
    const char* keys; // before the Space
    bool applies;     // "設定" was pressed: the settings file and both pictures are written
};

void PrintTo(const KeyboardCase& c, std::ostream* os) { *os << c.name; }

class WindowsDialogKeyboard : public WindowsDialog, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(WindowsDialogKeyboard, SpacePressesTheButtonThatTabReached)
{
    const KeyboardCase& c = GetParam();
    auto fendra = OpenDialog();
    ASSERT_NE(dialog, 0u) << "the dialog is on the screen";
    Focus(dialog);
    std::this_thread::sleep_for(300ms);
    std::istringstream keys(c.keys);
    for (std::string key; keys >> key;)
        Key(key);
    Key("space");
    EXPECT_EQ(fendra.Wait(15s), 0) << "after " << (*c.keys ? c.keys : "no key") << ", Space closed the dialog";
    EXPECT_EQ(std::filesystem::exists(ProgramDir() / "Fendra.ini"), c.applies)
        << (c.applies ? "\"設定\" wrote the settings file" : "\"ｷｬﾝｾﾙ\" wrote nothing");
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowsDialogKeyboard,
                         ::testing::Values(KeyboardCase{"TheFocusStartsOnSet", "", true},
                                           KeyboardCase{"TabReachesCancel", "Tab", false},
                                           KeyboardCase{"TabGoesRoundThroughTheFileButtonsBackToSet", "Tab Tab Tab Tab", true},
                                           KeyboardCase{"ShiftTabGoesBackToCancel", "Tab Tab shift+Tab", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsDialog, OpensCentredWithEveryControlWhereTheLinuxDialogHasIt)
{
    auto fendra = OpenDialog();
    ASSERT_NE(dialog, 0u) << "the dialog titled \"Fendraの設定\" is on the screen";
    const QImage shot = Screenshot().copy(kClientLeft, kClientTop, 517, 425);
    ASSERT_FALSE(shot.isNull()) << "the screen could be read";
    shot.save(QString::fromStdString((WorkDir() / "dialog.png").string()));
    const QImage reference(QString::fromStdString(
        (std::filesystem::path(__FILE__).parent_path() / "dialog_reference.png").string()));
    ASSERT_EQ(reference.size(), shot.size()) << "the Linux dialog's reference picture is there";
    // The pictures, panels, edges and markers are the same pixels; the text is the platform's own
    // rendering of the same font, and the buttons and the spin control are the system's.
    const QImage ref = reference.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (LargestDifference(shot.copy(x, y, 1, 1), ref.copy(x, y, 1, 1)) > 48)
                ++differing;
    EXPECT_LT(static_cast<double>(differing) / (517.0 * 425.0), 0.05)
        << "the dialog looks like the Linux one; this one is in " << WorkDir() / "dialog.png";
    Focus(dialog);
    Key("Escape");
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(fendra.Running()) << "Escape leaves the dialog open, as on Linux";
    ClickAt(kDialogCancelX, kDialogCancelY);
    EXPECT_EQ(fendra.Wait(15s), 0) << "\"ｷｬﾝｾﾙ\" closes the dialog and the program ends with status 0";
    // The harness's folder holds the Linux program too.
    EXPECT_EQ(ProgramDirListing(), (std::vector<std::string>{"Fendra", "Fendra.scr"})) << "closing wrote nothing";
}

TEST_F(WindowsDialog, ARowChosenAndSetWriteTheSettingsFileAndBothPictures)
{
    auto fendra = OpenDialog();
    ASSERT_NE(dialog, 0u) << "the dialog is on the screen";
    // Built-in object 2, on its "選択" label: the marker moves.
    const int markerX = kClientLeft + 16 + 152, markerY = kClientTop + 16 + 144;
    const QImage before = Screenshot().copy(markerX, markerY, 13, 13);
    ClickAt(markerX + 22, markerY + 6);
    EXPECT_TRUE(WaitUntil([&] { return Screenshot().copy(markerX, markerY, 13, 13) != before; }, 5s))
        << "the marker of object 2 now shows it selected";
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(fendra.Wait(15s), 0) << "\"設定\" closes the dialog and the program ends";
    EXPECT_EQ(ProgramDirListing(),
              (std::vector<std::string>{"Fendra", "Fendra.ini", "Fendra.scr", "Fendra_Back.bmp", "Fendra_Obj.bmp"}))
        << "the settings file and the two prepared pictures beside the program, nothing else";
    // The file is in UTF-16, as the system's profile calls keep it, so that any path a user chooses
    // survives; its ASCII text is every other byte.
    const std::string bytes = ReadFile(ProgramDir() / "Fendra.ini");
    ASSERT_GE(bytes.size(), 2u) << "the settings file has text";
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << "it starts with the UTF-16 byte-order mark";
    std::string ini;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        ini += bytes[i + 1] == 0 ? bytes[i] : '?';
    EXPECT_NE(ini.find("[Section]"), std::string::npos) << "the settings' section: " << ini;
    // The apply writes the settings' text itself, as on Linux: a number as Str gives it, with its blank.
    EXPECT_NE(ini.find("\r\nObj= 2\r\n"), std::string::npos) << "the object chosen, row 2: " << ini;
    const QImage object(QString::fromStdString((ProgramDir() / "Fendra_Obj.bmp").string()));
    EXPECT_EQ(object.size(), QSize(64, 64)) << "the prepared object is 64 x 64";
    const QImage background(QString::fromStdString((ProgramDir() / "Fendra_Back.bmp").string()));
    EXPECT_EQ(background.size(), QSize(512, 384)) << "the prepared background is 512 x 384";
}

TEST_F(WindowsDialog, AnImageFileChosenInTheSystemsFileDialogBecomesTheObject)
{
    // A picture of the user's: a magenta square on black, 64 x 64, beside the program.
    WriteProgramFile("mine.bmp", pictures::ObjectPicture());
    auto fendra = OpenDialog();
    ASSERT_NE(dialog, 0u) << "the dialog is on the screen";
    // "画像ﾌｧｲﾙ(ｵﾌﾞｼﾞｪ)..." opens the system's file dialog with the program's title.
    ClickAt(kClientLeft + 16 + 8 + 60, kClientTop + 16 + 8 + 10);
    const std::uint32_t files = WaitForWindow("画像ﾌｧｲﾙを開く", 20s);
    ASSERT_NE(files, 0u) << "the file dialog titled \"画像ﾌｧｲﾙを開く\" opened";
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<int> g = WindowGeometry(files);
        const QImage shot = Screenshot();
        return g[2] > 0 && !shot.isNull() && Share(shot, g[0], g[1], g[0] + g[2], g[1] + g[3], kBlack) < 0.5;
    }, 10s)) << "the file dialog is painted, not left black";
    // It opens in the current folder, the program's, with the file name field taking the keys.
    Type("mine.bmp");
    Key("Return");
    EXPECT_TRUE(WaitForNoWindow("画像ﾌｧｲﾙを開く", 10s)) << "the file dialog closed";
    // The user's row (the first) shows the picture, and the marker moved to it.
    const int rowX = kClientLeft + 16 + 8, rowY = kClientTop + 16 + 76;
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shot = Screenshot();
        return !shot.isNull() && pictures::SpritePixels(shot, rowX, rowY, rowX + 64, rowY + 64) > 500;
    }, 10s)) << "the user's magenta square is shown in the first row";
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(fendra.Wait(15s), 0) << "\"設定\" ends the program";
    const QImage object(QString::fromStdString((ProgramDir() / "Fendra_Obj.bmp").string()));
    ASSERT_EQ(object.size(), QSize(64, 64)) << "the prepared object";
    EXPECT_TRUE(pictures::IsSprite(object.pixel(32, 32))) << "it is the user's magenta square";
}

// A user's GIF or metafile, chosen in the system's file dialog, is read by the system's own readers and
// prepared as the object by "設定": the same magenta square on black as the bitmap above.
struct UsersPictureCase {
    const char* name;
    const char* fileName;
    std::string (*bytes)();
};

void PrintTo(const UsersPictureCase& c, std::ostream* os) { *os << c.name; }

std::string Chars(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string MagentaSquareGif()
{
    std::vector<std::uint32_t> pixels(64 * 64, 0xFF000000u);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            pixels[static_cast<std::size_t>(y * 64 + x)] = 0xFFFF00FFu;
    return Chars(fendra::testing::plain::Gif(Image(64, 64, false, std::move(pixels))));
}

std::string MagentaSquareWmf()
{
    fendra::testing::plain::WmfBuilder wmf(0, 0, 64, 64, 96);
    wmf.Pen(5, 0, 0).Brush(0, 0x000000).Select(0).Select(1).Rectangle(0, 0, 65, 65);
    wmf.Brush(0, 0xFF00FF).Select(2).Rectangle(16, 16, 48, 48);
    return Chars(wmf.File());
}

class WindowsUsersPicture : public WindowsDialog, public ::testing::WithParamInterface<UsersPictureCase> {};

TEST_P(WindowsUsersPicture, ChosenInTheFileDialogIsPreparedAsTheObject)
{
    const UsersPictureCase& c = GetParam();
    WriteProgramFile(c.fileName, c.bytes());
    auto fendra = OpenDialog();
    ASSERT_NE(dialog, 0u) << "the dialog is on the screen";
    ClickAt(kClientLeft + 16 + 8 + 60, kClientTop + 16 + 8 + 10);
    ASSERT_NE(WaitForWindow("画像ﾌｧｲﾙを開く", 20s), 0u) << "the file dialog opened";
    Type(c.fileName);
    Key("Return");
    EXPECT_TRUE(WaitForNoWindow("画像ﾌｧｲﾙを開く", 10s)) << "the file dialog closed";
    const int rowX = kClientLeft + 16 + 8, rowY = kClientTop + 16 + 76;
    EXPECT_TRUE(WaitUntil([&] {
        const QImage shot = Screenshot();
        return !shot.isNull() && pictures::SpritePixels(shot, rowX, rowY, rowX + 64, rowY + 64) > 100;
    }, 10s)) << c.name << ": the user's magenta square is shown in the first row";
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(fendra.Wait(15s), 0) << "\"設定\" ends the program";
    const QImage object(QString::fromStdString((ProgramDir() / "Fendra_Obj.bmp").string()));
    ASSERT_EQ(object.size(), QSize(64, 64)) << c.name << ": the prepared object";
    EXPECT_TRUE(pictures::IsSprite(object.pixel(32, 32))) << c.name << ": its middle is the user's magenta square";
    EXPECT_FALSE(pictures::IsSprite(object.pixel(4, 4))) << c.name << ": its corner is the black around it";
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsUsersPicture,
                         ::testing::Values(UsersPictureCase{"Gif", "mine.gif", MagentaSquareGif},
                                           UsersPictureCase{"Wmf", "mine.wmf", MagentaSquareWmf}),
                         [](const auto& info) { return std::string(info.param.name); });

// Screen savers are often installed where users cannot write (the system folder): the settings then
// go to the user's own %APPDATA%\Fendra. The program folder here is root's; another user runs it.
TEST_F(WindowsDialog, WhereTheUserCannotWriteBesideTheProgramTheSettingsGoToAppData)
{
    namespace fs = std::filesystem;
    const fs::path home = NobodysHome();
    fs::permissions(ProgramDir() / "Fendra.scr", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                     fs::perms::others_read | fs::perms::others_exec);
    const std::vector<std::string> wine = {"WINEPREFIX=" + (home / "prefix").string(), "WINEDEBUG=-all",
                                           "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
    // The other user's own Wine prefix, made first.
    auto boot = StartAsNobody("wineboot", {"-i"}, wine);
    ASSERT_EQ(boot.Wait(60s), 0) << "the other user's Wine prefix is made: " << boot.Stderr();
    auto fendra = StartAsNobody("wine", {(ProgramDir() / "Fendra.scr").string(), "/c"}, wine);
    dialog = WaitForShownWindow("Fendraの設定", 40s);
    ASSERT_NE(dialog, 0u) << "the dialog is on the screen: " << fendra.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(fendra.Wait(20s), 0) << "\"設定\" ends the program";
    EXPECT_EQ(ProgramDirListing(), (std::vector<std::string>{"Fendra", "Fendra.scr"}))
        << "nothing was written beside the program";
    const fs::path appData = home / "prefix" / "drive_c" / "users" / "nobody" / "AppData" / "Roaming" / "Fendra";
    for (const char* name : {"Fendra.ini", "Fendra_Obj.bmp", "Fendra_Back.bmp"})
        EXPECT_TRUE(fs::exists(appData / name)) << name << " is in the user's %APPDATA%\\Fendra";
}

// A "設定" cut between the moves of its three files (the settings file already new, both pictures
// still under their new files' names, the journal in place) is completed by the next start of the
// dialog or the saver, before it reads anything, as on Linux.
class WindowsCutApply : public WindowsProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowsCutApply, IsCompletedAtTheNextStart)
{
    const std::filesystem::path folder = ProgramDir();
    const std::string newSettings = WriteApplyCutBetweenItsMoves(folder);
    auto fendra = StartScr({GetParam()});
    const std::vector<std::string> whole{"Fendra", "Fendra.ini", "Fendra.scr", "Fendra_Back.bmp", "Fendra_Obj.bmp"};
    EXPECT_TRUE(WaitUntil([&] { return ProgramDirListing() == whole; }, 30s))
        << GetParam() << ": the three files and nothing else once it started: " << fendra.Stderr();
    EXPECT_EQ(ReadFile(folder / "Fendra.ini"), newSettings) << "the new settings stay";
    EXPECT_EQ(ReadFile(folder / "Fendra_Obj.bmp"), ObjectPicture()) << "the new object took its place";
    EXPECT_EQ(ReadFile(folder / "Fendra_Back.bmp"), BackgroundPicture()) << "the new background took its place";
    EXPECT_FALSE(fendra.Wait(1s).has_value()) << GetParam() << " runs on the new set: " << fendra.Stderr();
    fendra.Kill(SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Starts, WindowsCutApply, ::testing::Values("/c", "/s"),
                         [](const auto& info) { return std::string(info.param[1] == 'c' ? "Dialog" : "Saver"); });

// The folder `path` as Windows programs under Wine name it: on the drive that is the whole file system.
std::string WineFolder(const std::filesystem::path& path)
{
    std::string name = "Z:" + path.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

constexpr const char* kDesktopKey = "HKCU\\Control Panel\\Desktop";
constexpr const char* kUninstallPath = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fendra";
constexpr const char* kOtherSaver = "C:\\windows\\system32\\other.scr";

// A case of the installer and its uninstaller over a desktop whose screen saver was another one:
// the installer's arguments beside /S, the screen saver the user picks after the install (none:
// keeps what the install left) and the desktop's setting during the install and after the uninstall;
// the list of installed programs that shows it is the user's (HKCU) or the machine's (HKLM).
struct InstallerCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* listedIn;
    const char* chosenLater;
    bool fendraDuring;
    const char* saverAfter;
    const char* activeAfter;
};

void PrintTo(const InstallerCase& c, std::ostream* os) { *os << c.name; }

class WindowsInstaller : public WindowsProgramTest, public ::testing::WithParamInterface<InstallerCase> {
protected:
    // The value `name` under `key` as reg prints it; empty when there is none.
    std::string RegistryValue(const std::string& key, const std::string& name)
    {
        auto query = Start("wine", {"reg", "query", key, "/v", name});
        if (query.Wait(30s) != 0)
            return {};
        std::istringstream lines(query.Stdout());
        const std::regex value("^\\s+" + std::regex_replace(name, std::regex("\\."), "\\.") + "\\s+REG_\\w+\\s+(.*?)\\r?$",
                               std::regex::icase);
        for (std::string line; std::getline(lines, line);)
            if (std::smatch match; std::regex_match(line, match, value))
                return match[1];
        return {};
    }

    void SetDesktopValue(const std::string& name, const std::string& text)
    {
        auto add = Start("wine", {"reg", "add", kDesktopKey, "/v", name, "/d", text, "/f"});
        ASSERT_EQ(add.Wait(30s), 0) << "the desktop's " << name << " is set to " << text;
    }
};

TEST_P(WindowsInstaller, InstallsSilentlyAndTheUninstallerTakesEverythingAwayAndGivesTheScreenSaverBack)
{
    const InstallerCase& c = GetParam();
    const std::string uninstallKey = std::string(c.listedIn) + kUninstallPath;
    const std::string otherList = std::string(std::string(c.listedIn) == "HKCU" ? "HKLM" : "HKCU") + kUninstallPath;
    const std::filesystem::path setup = WindowsProgram().parent_path() / "fendra-setup.exe";
    if (!std::filesystem::exists(setup))
        GTEST_SKIP() << "no installer at " << setup << " (the Windows build makes one where NSIS is installed)";
    SetDesktopValue("SCRNSAVE.EXE", kOtherSaver);
    SetDesktopValue("ScreenSaveActive", "0");
    const std::filesystem::path folder = WorkDir() / "installed";
    const std::string installed = WineFolder(folder) + "\\Fendra.scr";
    std::vector<std::string> words{setup.string(), "/S"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    words.push_back("/D=" + WineFolder(folder));
    auto install = Start("wine", words);
    ASSERT_EQ(install.Wait(60s), 0) << "the silent install ends with status 0";
    EXPECT_EQ(ReadFile(folder / "Fendra.scr"), ReadFile(WindowsProgram())) << "Fendra.scr is installed as built";
    EXPECT_TRUE(std::filesystem::exists(folder / "uninstall.exe")) << "with its uninstaller";
    EXPECT_EQ(RegistryValue(kDesktopKey, "SCRNSAVE.EXE"), c.fendraDuring ? installed : std::string(kOtherSaver))
        << "the screen saver is Fendra exactly when /ACTIVE asked for it";
    EXPECT_EQ(RegistryValue(kDesktopKey, "ScreenSaveActive"), c.fendraDuring ? "1" : "0")
        << "the system starts the screen saver on idle exactly when /ACTIVE asked for it";
    // What the list of installed programs shows.
    EXPECT_EQ(RegistryValue(uninstallKey, "DisplayName"), "Fendra") << "the entry's name, in " << c.listedIn;
    EXPECT_EQ(RegistryValue(otherList, "DisplayName"), "") << "and in no other list";
    EXPECT_EQ(RegistryValue(uninstallKey, "DisplayVersion"), FENDRA_VERSION) << "the entry's version";
    EXPECT_EQ(RegistryValue(uninstallKey, "Publisher"), "Fendra") << "the entry's publisher";
    EXPECT_EQ(RegistryValue(uninstallKey, "DisplayIcon"), installed + ",0") << "the entry's icon, the program's own";
    const std::string size = RegistryValue(uninstallKey, "EstimatedSize");
    ASSERT_FALSE(size.empty()) << "the entry tells its size";
    EXPECT_GE(std::stoul(size, nullptr, 16), std::filesystem::file_size(folder / "Fendra.scr") / 1024)
        << "the entry's size in kilobytes is at least the program's";
    if (*c.chosenLater)
        SetDesktopValue("SCRNSAVE.EXE", c.chosenLater);

    // Run in place (_?=), the uninstaller ends when it is done rather than handing over to a copy.
    auto uninstall = Start("wine", {(folder / "uninstall.exe").string(), "/S", "_?=" + WineFolder(folder)});
    ASSERT_EQ(uninstall.Wait(60s), 0) << "the silent uninstall ends with status 0";
    EXPECT_FALSE(std::filesystem::exists(folder / "Fendra.scr")) << "Fendra.scr is gone";
    EXPECT_EQ(RegistryValue(kDesktopKey, "SCRNSAVE.EXE"), c.saverAfter) << "the screen saver after the uninstall";
    EXPECT_EQ(RegistryValue(kDesktopKey, "ScreenSaveActive"), c.activeAfter) << "the idle start after the uninstall";
    EXPECT_EQ(RegistryValue(uninstallKey, "DisplayName"), "") << "the list of installed programs no longer has it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsInstaller,
    ::testing::Values(
        InstallerCase{"ActiveTakesTheScreenSaverAndTheUninstallGivesItBack", {"/ACTIVE"}, "HKCU", "", true, kOtherSaver, "0"},
        InstallerCase{"AScreenSaverChosenSinceStaysTheUsers", {"/ACTIVE"}, "HKCU", "C:\\windows\\system32\\chosen.scr", true,
                      "C:\\windows\\system32\\chosen.scr", "1"},
        InstallerCase{"WithoutActiveTheScreenSaverIsLeftAlone", {}, "HKCU", "", false, kOtherSaver, "0"},
        // Wine's user may write the machine's list, as an administrator does.
        InstallerCase{"ForEveryUserTheMachinesListHasIt", {"/ALLUSERS", "/ACTIVE"}, "HKLM", "", true, kOtherSaver, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PreviewCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class WindowsPreview : public WindowsProgramTest, public ::testing::WithParamInterface<PreviewCase> {};

// A child window made by another process is not painted under Wine on a virtual X server, so the
// preview is held to what the host sees of it: a visible child of its monitor that fills it, gone
// with the host.
TEST_P(WindowsPreview, FillsTheHostsMonitorAndEndsWithTheHost)
{
    const std::filesystem::path hostProgram = WindowsProgram().parent_path() / "preview_host.exe";
    ASSERT_TRUE(std::filesystem::exists(hostProgram)) << "the Windows build made the preview's host";
    const PreviewCase c = GetParam();
    auto host = Start("wine", {hostProgram.string(), std::to_string(c.width), std::to_string(c.height), "6"});
    std::string handle = host.WaitForLine(30s);
    handle.erase(handle.find_last_not_of("\r\n ") + 1);
    ASSERT_FALSE(handle.empty()) << "the host tells its monitor's handle";
    auto fendra = StartScr({"/p", handle});
    const std::string expected =
        "child 0 0 " + std::to_string(c.width) + " " + std::to_string(c.height) + " 1";
    EXPECT_TRUE(WaitUntil([&] { return host.Stdout().find(expected) != std::string::npos; }, 20s))
        << "the preview is a visible child that fills the monitor; the host saw: " << host.Stdout();
    ASSERT_EQ(host.Wait(20s), 0) << "the host closes after its time";
    EXPECT_EQ(fendra.Wait(10s), 0) << "the preview ends with status 0 once its host has gone";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowsPreview,
                         ::testing::Values(PreviewCase{"TheSettingsMonitor", 152, 112},
                                           PreviewCase{"ALargerHost", 320, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program in the user's interface language, which Wine takes from the session's LC_ALL: the
// dialog's labels and buttons, the saver's message; the titles stay the program's own in every language.
struct SessionLanguageCase {
    const char* name;
    const char* lcAll;
    std::vector<std::string> shown; // labels' and buttons' texts
    std::vector<std::string> notShown;
    const char* message; // the saver's request to open the settings
};

void PrintTo(const SessionLanguageCase& c, std::ostream* os) { *os << c.name; }

class WindowsLanguage : public WindowsDialog, public ::testing::WithParamInterface<SessionLanguageCase> {
protected:
    Process StartInSession(const std::string& arg)
    {
        return Start("env", {std::string("LC_ALL=") + GetParam().lcAll, "wine", (ProgramDir() / "Fendra.scr").string(), arg},
                     ProgramDir());
    }

    // The texts inside the window titled `title`, as the system's window list gives them.
    std::vector<std::string> TextsInside(const std::string& title)
    {
        const std::filesystem::path lister = WindowsProgram().parent_path() / "window_texts.exe";
        auto listing = Start("wine", {lister.string()});
        EXPECT_EQ(listing.Wait(30s), 0) << "the window list was read";
        std::vector<std::string> texts;
        std::istringstream lines(listing.Stdout());
        bool inside = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("  ", 0) != 0)
                inside = line == title;
            else if (inside)
                texts.push_back(line.substr(2));
        }
        return texts;
    }
};

TEST_P(WindowsLanguage, ShowsItsLabelsAndButtonsInTheSessionsLanguage)
{
    const auto& c = GetParam();
    WritePictures();
    auto fendra = StartInSession("/c");
    dialog = WaitForShownWindow("Fendraの設定", 30s);
    ASSERT_NE(dialog, 0u) << "the dialog is on the screen with its own title \"Fendraの設定\"";
    const std::vector<std::string> texts = TextsInside("Fendraの設定");
    std::string all;
    for (const std::string& text : texts)
        all += "[" + text + "] ";
    for (const std::string& text : c.shown)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << "shows " << text << "; shown: " << all;
    for (const std::string& text : c.notShown)
        EXPECT_EQ(std::find(texts.begin(), texts.end(), text), texts.end()) << "not " << text << "; shown: " << all;
    ClickAt(kDialogCancelX, kDialogCancelY);
    EXPECT_EQ(fendra.Wait(15s), 0) << "its cancel button closes the dialog";
}

TEST_P(WindowsLanguage, TheSaverAsksForTheSettingsInTheSessionsLanguage)
{
    auto saver = StartInSession("/s");
    const auto box = WaitForShownWindow("Fendra", 30s);
    ASSERT_NE(box, 0u) << "the message box keeps its title \"Fendra\"";
    const std::vector<std::string> texts = TextsInside("Fendra");
    EXPECT_NE(std::find(texts.begin(), texts.end(), GetParam().message), texts.end())
        << "the message says " << GetParam().message;
    Focus(box);
    Key("Return");
    EXPECT_EQ(saver.Wait(15s), 0) << "Return closes the message and ends the program";
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, WindowsLanguage,
    ::testing::Values(
        SessionLanguageCase{"German", "de_DE.UTF-8",
                           {"OK", "Abbrechen", "Objektbild...", "Hintergrundbild...", "Dateipfad:", "Wählen", "Max. Objekte"},
                           {"設定", "ｷｬﾝｾﾙ", "Cancel", "選択"},
                           "Bitte öffnen Sie zuerst einmal die Einstellungen!"},
        SessionLanguageCase{"Japanese", "ja_JP.UTF-8",
                           {"設定", "ｷｬﾝｾﾙ", "画像ﾌｧｨﾙ(ｵﾌﾞｼﾞｪ)...", "画像ﾌｧｨﾙ(背景)...", "ﾌｧｲﾙﾊﾟｽ ：", "選択", "ｵﾌﾞｼﾞｪのMax件数"},
                           {"OK", "Abbrechen", "Cancel", "Select"},
                           "１度、設定画面を開いて下さい！"},
        SessionLanguageCase{"FrenchInEnglish", "fr_FR.UTF-8",
                           {"OK", "Cancel", "Object file...", "Background file...", "File path:", "Select", "Max. objects"},
                           {"ｷｬﾝｾﾙ", "Abbrechen"},
                           "Please open the settings once first!"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
