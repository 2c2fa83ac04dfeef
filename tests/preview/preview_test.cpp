// ShowPreview over the recording fakes, with the real preview window of the host's toolkit (Qt's
// offscreen platform on Linux, the system's windows on Windows).

#include "preview/preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <stdexcept>

#include "assets/builtin_pictures.h"
#include "fake_host.h"
#include "image_pixels.h"
#include "platform/toolkit/probe.h"
#include "platform/toolkit/still_window.h"
#include "preview/preview_window.h"
#include "test_toolkit.h"
#if defined(_WIN32)
#include "platform/system/win32_system.h"
#endif

namespace fendra {

// A rectangle as a failed check prints it.
static void PrintTo(const RECT& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using testing::FakeHost;

constexpr Hwnd kHost = 4242;

StillWindow* PreviewWindow() { return probe::FindStillWindow("Fendra_R"); }

class PreviewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        while (StillWindow* window = PreviewWindow())
            delete window;
    }

    // The host's outer rectangle, as the system reports it.
    void HostAt(RECT rect)
    {
        host.system.onGetWindowRect = [this, rect](Hwnd window, RECT& out) {
            if (window != kHost || !hostAlive)
                return false;
            out = rect;
            return true;
        };
    }

    FakeHost host;
    bool hostAlive = true;
};

struct SizeCase {
    const char* name;
    RECT host;
    int twipsPerPixel;
    int width;  // pixels
    int height; // pixels
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class PreviewSize : public PreviewTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PreviewSize, CoversTheHostAtItsTopLeft)
{
    const SizeCase& c = GetParam();
    HostAt(c.host);
    host.toolkit.twipsPerPixel = c.twipsPerPixel;
    const std::int32_t style = 0x16CF0000; // some style bits of the toolkit's own
    host.system.onGetWindowLongA = [style](Hwnd, std::int32_t) { return style; };

    ShowPreview(host.ctx, kHost);

    StillWindow* window = PreviewWindow();
    ASSERT_NE(window, nullptr) << "the preview window is loaded";
    const auto handle = std::to_string(window->Handle());
    const std::vector<std::string> expected = {
        "GetWindowRect(4242)",
        "GetWindowLongA(" + handle + ", -16)",
        "SetWindowLongA(" + handle + ", -16, " + std::to_string(style | WS_CHILD) + ")",
        "SetParent(" + handle + ", 4242)",
    };
    EXPECT_EQ(host.system.calls, expected) << "the host is measured, then the window made its child";
    const probe::StillWindowState state = probe::StateOf(*window);
    EXPECT_EQ(state.geometry, (RECT{0, 0, c.width, c.height})) << "the window covers the host from (0, 0)";
    EXPECT_TRUE(state.visible) << "the window is shown";
    EXPECT_EQ(state.title, "Preview Window");
    EXPECT_FALSE(state.framed) << "no border, no caption";
    EXPECT_EQ(state.pictureName, "Img_Prev") << "the window holds Img_Prev";
    EXPECT_EQ(state.pictureBox, (RECT{0, 0, c.width, c.height})) << "the picture fills the window";
#if defined(_WIN32)
    // GDI scales the still as it paints it into the window (checked by its pixels in a host window
    // of the test's own below): the window keeps the picture at its own size.
    EXPECT_EQ(state.heldStill.Dimensions(), (Size{152, 112})) << "the window keeps the still as it is";
#else
    EXPECT_EQ(state.heldStill.Dimensions(), (Size{c.width, c.height})) << "the still is scaled to the host's size";
#endif
}

const SizeCase kSizes[] = {
    {"UsualPreviewArea", {10, 20, 162, 132}, 15, 152, 112},
    {"LargerHost", {0, 0, 200, 150}, 15, 200, 150},
    // 2500 pixels are 37500 twips, beyond a 16-bit number: still previewed.
    {"HostWiderThan16BitTwips", {100, 50, 2600, 1550}, 15, 2500, 1500},
    {"LargeFonts", {0, 0, 152, 112}, 12, 152, 112},
};

INSTANTIATE_TEST_SUITE_P(Hosts, PreviewSize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, ShowsTheStillPixelForPixelInTheUsualArea)
{
    HostAt({0, 0, 152, 112});
    ShowPreview(host.ctx, kHost);
    StillWindow* window = PreviewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(probe::StateOf(*window).heldStill, BuiltinPicture("preview.jpg")) << "the built-in still, unscaled";
}

TEST_F(PreviewTest, AHugeHostCostsNoMoreThanThePicture)
{
    // 32000 x 32000 pixels would be 4 GB as a picture of their own.
    HostAt({0, 0, 32000, 32000});
    ShowPreview(host.ctx, kHost);
    StillWindow* window = PreviewWindow();
    ASSERT_NE(window, nullptr) << "the preview window is loaded";
    const probe::StillWindowState state = probe::StateOf(*window);
    EXPECT_EQ(state.pictureBox, (RECT{0, 0, 32000, 32000})) << "the picture still fills the window";
    EXPECT_EQ(state.heldStill, BuiltinPicture("preview.jpg"))
        << "the window holds the still at its own 152 x 112, which the window system magnifies as it draws";
}

TEST_F(PreviewTest, AHandleThatNamesNoWindowEndsAtOnce)
{
    hostAlive = false;
    HostAt({0, 0, 152, 112});
    EXPECT_THROW(ShowPreview(host.ctx, kHost), ProcessEnded) << "the program ends";
    EXPECT_EQ(host.system.calls, std::vector<std::string>{"GetWindowRect(4242)"}) << "nothing after the failed query";
    EXPECT_EQ(PreviewWindow(), nullptr) << "no preview window is loaded";
}

TEST_F(PreviewTest, AHostTooLargeForTwipsEndsAtOnce)
{
    // 200 million pixels wide cannot be held in 32-bit twips.
    HostAt({0, 0, 200000000, 112});
    EXPECT_THROW(ShowPreview(host.ctx, kHost), ProcessEnded) << "the program ends";
    EXPECT_EQ(PreviewWindow(), nullptr) << "no preview window is loaded";
}

TEST_F(PreviewTest, ClosesItselfOnceTheHostHasGone)
{
    HostAt({0, 0, 152, 112});
    ShowPreview(host.ctx, kHost);
    StillWindow* window = PreviewWindow();
    ASSERT_NE(window, nullptr);
    const std::string close = "PostMessageA(" + std::to_string(window->Handle()) + ", 16, 0, 0)";
    auto closes = [&] { return std::count(host.system.calls.begin(), host.system.calls.end(), close); };

    testing::RunEvents(350);
    EXPECT_EQ(closes(), 0) << "no close request while the host is there";
    EXPECT_GE(std::count(host.system.calls.begin(), host.system.calls.end(), "GetWindowRect(4242)"), 3)
        << "the host is looked for every 100 ms";

    hostAlive = false;
    testing::RunEvents(250);
    EXPECT_GE(closes(), 1) << "the preview window is asked to close once the host is gone";
}

TEST_F(PreviewTest, UnloadingEndsTheProgram)
{
    HostAt({0, 0, 152, 112});
    ShowPreview(host.ctx, kHost);
    // Closing the shown window runs its unload handler.
    StillWindow* window = PreviewWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Closed) << "the window has its unload handler";
    EXPECT_THROW(window->Closed(), ProcessEnded) << "no window of the program remains, so it ends";
}

#if defined(_WIN32)
// The preview in a real host window of this process, through the system's own calls: a host in
// another process is not painted under Wine on a virtual X server, one of the same process is.
class PreviewInAHostWindow : public PreviewTest {
protected:
    void SetUp() override
    {
        StillWindowDesign design;
        design.name = "Host";
        design.title = "Host";
        design.width = 200;
        design.height = 150;
        hostWindow = &MakeStillWindow(design);
        hostWindow->Show();
    }
    void TearDown() override
    {
        PreviewTest::TearDown();
        delete probe::FindStillWindow("Host");
    }

    // Shows the preview in the host at `width` x `height` and lets it paint.
    StillWindow& Shown(int width, int height)
    {
        hostWindow->SetGeometry(0, 0, width, height);
        ShowPreview(ctx, hostWindow->Handle());
        testing::RunEvents(150);
        StillWindow* window = PreviewWindow();
        if (!window)
            throw std::runtime_error("no preview window");
        return *window;
    }

    Win32System system;
    Context ctx{system, host.toolkit};
    StillWindow* hostWindow = nullptr;
};

TEST_F(PreviewInAHostWindow, ShowsTheStillPixelForPixelInTheUsualArea)
{
    Shown(152, 112);
    const Image shown = probe::GrabShown(hostWindow->Handle());
    ASSERT_EQ(shown.Dimensions(), (Size{152, 112})) << "the host's client area";
    const Image still = BuiltinPicture("preview.jpg");
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 152; ++x)
            ASSERT_EQ(testing::Pixel(shown, x, y), testing::Pixel(still, x, y)) << "(" << x << ", " << y << ")";
}

// How far two colours lie apart: the largest difference of a channel.
int Distance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return most;
}

TEST_F(PreviewInAHostWindow, ScalesTheStillToFillALargerHost)
{
    Shown(304, 224);
    const Image shown = probe::GrabShown(hostWindow->Handle());
    ASSERT_EQ(shown.Dimensions(), (Size{304, 224})) << "the host's client area";
    // Twice the still's size: every pixel lies near the still's pixel under it (smoothing moves
    // colours at its sharp edges a little), the last row and column too, so no black of the window
    // is left.
    const Image still = BuiltinPicture("preview.jpg");
    long total = 0;
    int far = 0;
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 304; ++x) {
            const int d = Distance(testing::Pixel(shown, x, y), testing::Pixel(still, x / 2, y / 2));
            total += d;
            far += d > 96 ? 1 : 0;
        }
    EXPECT_LT(total / (304 * 224), 12) << "the shown pixels follow the still's, scaled twice";
    EXPECT_LT(far, 304 * 224 / 50) << "few pixels lie far from the still's";
    for (int x = 0; x < 304; ++x)
        EXPECT_LT(Distance(testing::Pixel(shown, x, 223), testing::Pixel(still, x / 2, 111)), 96)
            << "the last row shows the still at " << x;
}

TEST_F(PreviewInAHostWindow, ClosesOnceTheHostHasGone)
{
    StillWindow& window = Shown(152, 112);
    bool closed = false;
    // The unload handler would end the test program: it is only counted here.
    window.Closed = [&closed] { closed = true; };
    testing::RunEvents(250);
    EXPECT_FALSE(closed) << "the preview stays while its host is there";
    EXPECT_TRUE(probe::StateOf(window).visible) << "and shows";

    // The host's going takes its child window with it, and the preview closes as if asked.
    delete hostWindow;
    hostWindow = nullptr;
    testing::RunEvents(250);
    EXPECT_TRUE(closed) << "the preview has closed with its host";
    EXPECT_EQ(PreviewWindow(), nullptr) << "no preview window is left";
}
#endif

} // namespace
} // namespace fendra
