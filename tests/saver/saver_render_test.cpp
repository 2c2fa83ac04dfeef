// The saver over the real renderer on a headless screen: what the frames show, and that the screen is
// taken and given back, with no display at all.

#include <gtest/gtest.h>

#include <filesystem>

#include "bmp_writer.h"
#include "fake_host.h"
#include "headless_screen.h"
#include "platform/base/error.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/window_shell.h"
#include "temp_dir.h"

namespace fendra::testing {
namespace {

constexpr Hwnd kWindow = 0x2B0001;

class QuietShell final : public WindowShell {
public:
    Hwnd Create() override { return kWindow; }
    void Show() override {}
    bool StopRequested() override { return false; }
    void Close() override { closed = true; }
    bool closed = false;
};

class SaverOnHeadlessScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The object: a magenta square on black; the background: green above, black below.
        WriteBmp24(dir / "Fendra_Obj.bmp", 64, 64, [](int x, int y) {
            return (x >= 16 && x < 48 && y >= 16 && y < 48) ? Rgb{255, 0, 255} : Rgb{0, 0, 0};
        });
        WriteBmp24(dir / "Fendra_Back.bmp", 512, 384,
                   [](int, int y) { return y < 192 ? Rgb{0, 160, 0} : Rgb{0, 0, 0}; });
        // The program joins its folder and a file name with the toolkit's separator, "/" in the fake, on
        // every host.
        host.toolkit.appPath = dir.generic_string();
        host.toolkit.readableFiles = {(dir / "Fendra_Obj.bmp").generic_string(),
                                      (dir / "Fendra_Back.bmp").generic_string()};
        host.toolkit.commandLine = "/s";
        // The counter follows the screen's clock, so each frame lasts one refresh.
        screen.onWaitForRefresh = [this] { host.system.counter = static_cast<std::int64_t>(screen.clockMs * 1000.0); };
    }

    HeadlessScreen screen;
    FakeHost host;
    RunContext run{host.ctx, screen};
    QuietShell shell;
    TempDir temp;
    std::filesystem::path dir = temp.Path();
};

TEST_F(SaverOnHeadlessScreen, ShowsTheBackgroundAndTheSpritesAndGivesTheScreenBack)
{
    Fendra_S form(run, RealRenderCalls(), shell);
    // Every random number is 0.5: the sprites start half transparent and fade out over 0.5 s, so the
    // key comes after 10 frames while they still show.
    int frames = 0;
    host.toolkit.onDoEvents = [&](FakeToolkit&) {
        if (++frames == 10)
            form.KeyDown();
    };
    try {
        form.Load();
    } catch (const ProcessEnded&) {
    }
    EXPECT_EQ(frames, 10) << "the saver ran its frames until the key";
    EXPECT_EQ(screen.presents, 10) << "every frame was shown";
    ASSERT_EQ(screen.frameWidth, 640) << "the frame is 640 x 480";
    int green = 0;
    int black = 0;
    int sprite = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const std::uint16_t p = screen.FramePixel(x, y);
            if (p == P565(0, 40, 0))
                ++green;
            else if (p == 0)
                ++black;
            else if ((p >> 11) != 0)
                ++sprite;
        }
    }
    EXPECT_GT(green, 640 * 240 / 2) << "most of the top half shows the background's green, stretched";
    EXPECT_GT(black, 640 * 240 / 2) << "most of the bottom half is black where the background is black";
    EXPECT_GT(sprite, 0) << "sprites are drawn over it";
    EXPECT_EQ(screen.fullScreenWindow, 0) << "the screen was given back";
    EXPECT_TRUE(shell.closed) << "the window was closed";
    EXPECT_EQ(host.toolkit.calls.back(), "End()") << "the program ended";
}

} // namespace
} // namespace fendra::testing
