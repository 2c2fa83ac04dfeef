// The saver as a user sees it: the real program on a virtual screen, with prepared pictures the test
// draws itself, ended by a key, a button, a movement or the screen-saver host's signal.

#include "e2e_harness.h"
#include "saver_pictures.h"

#include <QImage>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fendra::e2e {
namespace {

using namespace pictures;

constexpr Rgb kWhite{255, 255, 255}; // the helper window of another program

// The sprite pixels in the columns [x0, x1), over the whole height.
long long SpritePixels(const QImage& shot, int x0, int x1) { return pictures::SpritePixels(shot, x0, 0, x1, shot.height()); }

class Saver : public E2eTest {
protected:
    void WritePictures(bool object, bool background)
    {
        if (object)
            WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
        if (background)
            WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
    }

    // Starts the saver with both pictures and waits for its window.
    Process StartSaver(const std::vector<std::string>& args = {"/s"})
    {
        WritePictures(true, true);
        Process fendra = StartFendra(args);
        saverWindow = WaitForWindow("Fendra_Main");
        // The frame loop running on the shown window before the test acts: the background's green
        // on the screen.
        if (saverWindow != 0)
            WaitUntil([&] {
                const QImage shot = Screenshot();
                return Viewable(saverWindow) && !shot.isNull() && Share(shot, 0, 0, 640, 240, kGreen) > 0.3;
            }, 10s);
        return fendra;
    }

    // A screenshot that shows at least one sprite (a fading sprite can be all but invisible for a
    // moment); the last one taken when none does within two seconds.
    QImage ShotWithSprites(int x0, int x1)
    {
        QImage shot;
        for (int i = 0; i < 10; ++i) {
            shot = Screenshot();
            if (!shot.isNull() && SpritePixels(shot, x0, x1) > 50)
                break;
            std::this_thread::sleep_for(200ms);
        }
        return shot;
    }

    // Movements that arrive within one frame reach the window as one, the last position (as the
    // system merges pending pointer movements); a pause lets a movement arrive on its own.
    void SettleMovement() { std::this_thread::sleep_for(150ms); }

    std::uint32_t saverWindow = 0;
};

struct MissingCase {
    const char* name;
    bool object;
    bool background;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingPicture : public Saver, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPicture, AsksToOpenTheSettingsOnceAndNeverTakesTheScreen)
{
    WritePictures(GetParam().object, GetParam().background);
    auto fendra = StartFendra({"/s"});
    const auto box = WaitForShownWindow("Fendra");
    ASSERT_NE(box, 0u) << "the message box titled \"Fendra\" appears";
    const auto hidden = WindowsTitled("Fendra_Main");
    ASSERT_EQ(hidden.size(), 1u) << "the saver window exists from the start of its load, while the message waits";
    EXPECT_FALSE(Viewable(hidden.front())) << "but it is not on the screen";
    EXPECT_TRUE(fendra.Running()) << "the program waits for the user";
    // Another start while the message waits finds that window and ends at once, without a second box.
    const std::size_t titledFendra = WindowsTitled("Fendra").size();
    for (const char* commandLine : {"/s", "/c"}) {
        auto second = StartFendra({commandLine});
        EXPECT_EQ(second.Wait(10s), 0) << commandLine << " beside the waiting message ended at once";
        EXPECT_EQ(WindowsTitled("Fendra").size(), titledFendra) << "no second message box after " << commandLine;
        EXPECT_TRUE(WindowsTitled("Fendraの設定").empty()) << "no dialog opened beside it";
    }
    // The box takes the focus itself once it is on screen.
    Key("Return");
    const auto status = fendra.Wait(5s);
    ASSERT_TRUE(status.has_value()) << "Return closes the message and ends the program";
    EXPECT_EQ(*status, 0) << "a clean end";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty()) << "never a saver window";
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingPicture,
                         ::testing::Values(MissingCase{"NoObject", false, true}, MissingCase{"NoBackground", true, false},
                                           MissingCase{"Neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Saver, ShowsTheBackgroundStretchedOverTheScreenAndTheSprites)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    EXPECT_EQ(WindowGeometry(saverWindow), (std::vector<int>{0, 0, 640, 480})) << "it covers the screen";
    const QImage shot = ShotWithSprites(0, 640);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    // Sprites cover a part of the screen; most of each region still shows the background.
    EXPECT_GT(Share(shot, 0, 0, 640, 240, kGreen), 0.5) << "the top half is the background's green";
    EXPECT_GT(Share(shot, 0, 240, 320, 480, kBlue), 0.5) << "the bottom left is the background's blue";
    EXPECT_GT(Share(shot, 320, 240, 640, 480, kBlack), 0.5) << "black where the background is black";
    EXPECT_LT(Share(shot, 0, 0, 640, 240, kBlue) + Share(shot, 320, 240, 640, 480, kGreen), 0.01)
        << "the background is stretched, not placed at its own size";
    EXPECT_GT(SpritePixels(shot, 0, 640), 50) << "the sprites are drawn over it";
    EXPECT_EQ(fendra.Kill(SIGTERM), 0) << "ends cleanly";
}

struct EndCase {
    const char* name;
    void (*act)(Saver&);
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingInput : public Saver, public ::testing::WithParamInterface<EndCase> {
public:
    void PressKey() { Key("a"); }
    void PressButton() { Click(1); }
    void MoveDiagonally()
    {
        MouseMove(100, 100); // the first movement only notes the position
        SettleMovement();
        MouseMove(180, 150);
    }
};

TEST_P(EndingInput, EndsTheSaverWithinASecondAndGivesTheScreenBack)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    GetParam().act(*this);
    const auto status = fendra.Wait(1s);
    ASSERT_TRUE(status.has_value()) << "the saver ended within a second";
    EXPECT_EQ(*status, 0) << "with status 0";
    EXPECT_TRUE(WaitForNoWindow("Fendra_Main", 1s)) << "the saver window is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndingInput,
    ::testing::Values(EndCase{"Key", [](Saver& s) { static_cast<EndingInput&>(s).PressKey(); }},
                      EndCase{"Button", [](Saver& s) { static_cast<EndingInput&>(s).PressButton(); }},
                      EndCase{"DiagonalMovement", [](Saver& s) { static_cast<EndingInput&>(s).MoveDiagonally(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Saver, AHorizontalOrVerticalMovementDoesNotEndIt)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    MouseMove(100, 100); // notes the position
    SettleMovement();
    // Every later position shares one coordinate with the noted one, however the movements merge.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{300, 100}, {600, 100}, {0, 100}, {100, 300},
                                                               {100, 470}, {100, 0}, {639, 100}}) {
        MouseMove(x, y);
        SettleMovement();
    }
    EXPECT_FALSE(fendra.Wait(1s).has_value()) << "movements along one axis never end the saver";
    MouseMove(300, 300);
    EXPECT_EQ(fendra.Wait(5s), 0) << "a movement changing both coordinates still ends it";
}

TEST_F(Saver, StartedWithoutArgumentsMovementsNeverEndIt)
{
    auto fendra = StartSaver({});
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {200, 250}, {400, 50}}) {
        MouseMove(x, y);
        SettleMovement();
    }
    EXPECT_FALSE(fendra.Wait(1s).has_value()) << "without arguments only keys and buttons end it";
    Click(1);
    EXPECT_EQ(fendra.Wait(5s), 0) << "a button ends it";
}

TEST_F(Saver, SigtermEndsItCleanly)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    EXPECT_EQ(fendra.Kill(SIGTERM), 0) << "the screen-saver host's stop ends the saver with status 0";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty()) << "and takes its window away";
}

TEST_F(Saver, SighupAndSigintEndItCleanlyToo)
{
    for (int signal : {SIGHUP, SIGINT}) {
        auto fendra = StartSaver();
        ASSERT_NE(saverWindow, 0u) << "the saver window appears";
        EXPECT_EQ(fendra.Kill(signal), 0) << "signal " << signal << " ends the saver with status 0";
        ASSERT_TRUE(WaitForNoWindow("Fendra_Main", 2s)) << "the window is gone before the next start";
    }
}

TEST_F(Saver, TheWindowManagerClosingTheWindowEndsItCleanly)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    ASSERT_TRUE(CloseAsWindowManager(saverWindow)) << "the close request was sent";
    // Generous for a sanitizer build on a busy machine; a saver that ignored the request never ends.
    const auto status = fendra.Wait(3s);
    ASSERT_TRUE(status.has_value()) << "the saver ended after the window manager's close";
    EXPECT_EQ(*status, 0) << "with status 0";
    EXPECT_TRUE(WaitForNoWindow("Fendra_Main", 1s)) << "the saver window is gone";
}

TEST_F(Saver, HidesThePointerWhileTheSystemRunsItAndGivesItBack)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    EXPECT_EQ(VisiblePointerPixels(), 0) << "the pointer is hidden over the saver";
    Key("a");
    ASSERT_EQ(fendra.Wait(5s), 0) << "a key ends the saver";
    EXPECT_GT(VisiblePointerPixels(), 0) << "the pointer is back";
}

TEST_F(Saver, StartedWithoutArgumentsLeavesThePointerVisible)
{
    auto fendra = StartSaver({});
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    EXPECT_GT(VisiblePointerPixels(), 0) << "the pointer stays visible";
    Key("a");
    EXPECT_EQ(fendra.Wait(5s), 0) << "a key ends the saver";
}

class WideScreen : public Saver {
protected:
    ScreenSize Screen() const override { return {1920, 1080, 24}; }
};

TEST_F(WideScreen, ScalesThePictureToFitWithBlackBars)
{
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears";
    EXPECT_EQ(WindowGeometry(saverWindow), (std::vector<int>{0, 0, 1920, 1080})) << "it covers the screen";
    const QImage shot = ShotWithSprites(240, 1680);
    ASSERT_FALSE(shot.isNull()) << "a screenshot could be taken";
    // 640 x 480 scaled by 2.25 is 1440 x 1080, centred: bars of 240 pixels left and right.
    EXPECT_GT(Share(shot, 0, 0, 236, 1080, kBlack), 0.999) << "the left bar is black";
    EXPECT_GT(Share(shot, 1684, 0, 1920, 1080, kBlack), 0.999) << "the right bar is black";
    EXPECT_GT(Share(shot, 244, 0, 1676, 536, kGreen), 0.5) << "the picture's top half fills the middle";
    EXPECT_GT(Share(shot, 244, 544, 956, 1080, kBlue), 0.5) << "its bottom left";
    EXPECT_GT(SpritePixels(shot, 240, 1680), 50) << "the sprites are drawn, scaled too";
    EXPECT_EQ(SpritePixels(shot, 0, 236) + SpritePixels(shot, 1684, 1920), 0) << "nothing is drawn on the bars";
    EXPECT_EQ(fendra.Kill(SIGTERM), 0) << "ends cleanly";
}

class TwoScreens : public Saver {
protected:
    int Heads() const override { return 2; }
};

TEST_F(TwoScreens, TheSaverTakesBothAndHidesThePointerOnEach)
{
    ASSERT_GT(VisiblePointerPixels(), 0) << "the nested server shows a pointer";
    // Another program's white window on the second screen.
    HelperWindow other = OpenWindow("Another program", 400, 300, 0, {"--position", "760x90"});
    ASSERT_TRUE(WaitUntil([&] { return Share(Screenshot(), 760, 90, 1160, 390, kWhite) > 0.99; }))
        << "the other window shows on the second screen";
    auto fendra = StartSaver();
    ASSERT_NE(saverWindow, 0u) << "the saver window appears: " << fendra.Stderr();
    std::vector<std::vector<int>> areas;
    for (std::uint32_t w : WindowsTitled("Fendra_Main"))
        if (Viewable(w))
            areas.push_back(WindowGeometry(w));
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, (std::vector<std::vector<int>>{{0, 0, 640, 480}, {640, 0, 640, 480}}))
        << "a saver window covers each screen";
    const QImage shot = ShotWithSprites(0, 640);
    ASSERT_EQ(shot.size(), QSize(1280, 480)) << "a screenshot of the whole desktop";
    EXPECT_GT(Share(shot, 0, 0, 640, 240, kGreen), 0.5) << "the first screen shows the background";
    EXPECT_GT(Share(shot, 640, 0, 1280, 240, kGreen), 0.5) << "so does the second, the window on it covered";
    EXPECT_EQ(Share(shot, 760, 90, 1160, 390, kWhite), 0) << "nothing of the other window shows";
    EXPECT_EQ(VisiblePointerPixels(), 0) << "the pointer is hidden";
    MouseMove(1000, 300); // the pointer on the second screen: the first movement only notes it
    SettleMovement();
    EXPECT_EQ(VisiblePointerPixels(), 0) << "and hidden over the second screen too";
    Key("a");
    EXPECT_EQ(fendra.Wait(5s), 0) << "a key ends the saver";
    EXPECT_GT(VisiblePointerPixels(), 0) << "the pointer is back";
}

} // namespace
} // namespace fendra::e2e
