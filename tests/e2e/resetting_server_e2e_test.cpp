// Starts on an X server that resets when its last client leaves, as Xvfb does by default and as a
// kiosk session does that starts the program first: the program is the server's only client, every
// core is kept busy (the start-up races show under load), and each mode is started twenty times in a
// row. Every start must come up; none may abort or fail to reach the display.

#include <QImage>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e_harness.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using e2e::ScreenSize;
using namespace std::chrono_literals;

constexpr int kStarts = 20;

// One spinning thread per core for as long as the object lives.
class BusyCores {
public:
    BusyCores()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores()
    {
        stop_ = true;
        for (auto& thread : threads_)
            thread.join();
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// How a start shows that it came up, and how the test then ends it.
enum class Comes { EndsAtOnce, SaverShown, DialogShown, PreviewShown };

struct ModeCase {
    const char* name;
    std::vector<std::string> args; // "<root>" stands for the root window's id
    Comes comes;
};

// The share of pixels in `area` of the screen that are not black.
double Covered(const QImage& screen, const QRect& area)
{
    if (screen.isNull())
        return 0.0;
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((screen.pixel(x, y) & 0xFFFFFF) != 0)
                ++lit;
    return static_cast<double>(lit) / (static_cast<double>(area.width()) * area.height());
}

class StartsAlone : public E2eTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    // Runs a tool to its end as Tool() does, but without the harness's connection beside it: the
    // program stays the server's only client.
    std::string RunAlone(const std::string& program, const std::vector<std::string>& args)
    {
        auto tool = Start(program, args);
        EXPECT_EQ(tool.Wait(20s), 0) << program << " failed: " << tool.Stderr();
        return tool.Stdout();
    }

    ScreenSize Screen() const override { return {640, 480, 24}; }
    // The screen is read from the server's screen file: a look at it through a connection would make
    // the harness a client beside the program.
    bool ScreenInFile() const override { return true; }

    // Where a mode's window covers the screen once it is up: the saver and the preview (inside the
    // root window) the whole screen, the dialog its centre.
    static QRect Area(Comes comes)
    {
        return comes == Comes::DialogShown ? QRect(100, 60, 440, 360) : QRect(0, 0, 640, 480);
    }
};

TEST_P(StartsAlone, EveryStartComesUp)
{
#if defined(FENDRA_SANITIZED_BUILD)
    GTEST_SKIP() << "the sanitizer build starts too slowly for twenty starts under load; the normal build runs them";
#endif
    const ModeCase& mode = GetParam();
    std::vector<std::string> args = mode.args;
    for (std::string& word : args)
        if (word == "<root>") {
            // The root window's id stays the same across the server's resets.
            std::smatch id;
            const std::string info = RunAlone("xwininfo", {"-root"});
            ASSERT_TRUE(std::regex_search(info, id, std::regex("Window id: (0x[0-9a-f]+)"))) << info;
            word = std::to_string(std::strtoul(id[1].str().c_str(), nullptr, 16));
        }
    // Prepared pictures, so that the saver runs: a green background fills the screen.
    RunAlone("convert", {"-size", "64x64", "xc:black", "-fill", "#ff2020", "-draw", "circle 32,32 32,6",
                     "BMP3:" + (ProgramDir() / "Fendra_Obj.bmp").string()});
    RunAlone("convert", {"-size", "512x384", "xc:#20c040", "BMP3:" + (ProgramDir() / "Fendra_Back.bmp").string()});
    WriteProgramFile("Fendra.ini", "[Section]\r\nObj=1\r\nBack=1\r\nMax=20\r\n");

    const BusyCores load;
    for (int start = 1; start <= kStarts; ++start) {
        auto fendra = StartFendra(args);
        if (mode.comes == Comes::EndsAtOnce) {
            ASSERT_EQ(fendra.Wait(20s), 0) << "start " << start << " ended with status 0; stderr: " << fendra.Stderr();
            ASSERT_EQ(fendra.Stderr(), "") << "start " << start << " said nothing";
            continue;
        }
        double covered = 0.0;
        WaitUntil(
            [&] {
                covered = Covered(FramebufferScreenshot(), Area(mode.comes));
                return covered > 0.5 || !fendra.Running();
            },
            20s);
        ASSERT_GT(covered, 0.5) << "start " << start << " came up on the screen; status "
                                << fendra.Wait(0ms).value_or(-1) << ", stderr: " << fendra.Stderr();
        if (mode.comes == Comes::PreviewShown) {
            // The preview lives as long as its host, and the root window never goes.
            fendra.Kill(SIGTERM);
        } else {
            if (mode.comes == Comes::DialogShown)
                RunAlone("xdotool", {"mousemove", std::to_string(e2e::kDialogCancelX), std::to_string(e2e::kDialogCancelY),
                                     "click", "1"});
            else
                RunAlone("xdotool", {"key", "a"});
            ASSERT_EQ(fendra.Wait(20s), 0) << "start " << start << " ended with status 0 when asked; stderr: "
                                           << fendra.Stderr();
        }
        // Its windows are gone before the next start, so that the next look at the screen sees only
        // what the next start shows.
        ASSERT_TRUE(WaitUntil([&] { return Covered(FramebufferScreenshot(), Area(mode.comes)) < 0.01; }, 20s))
            << "start " << start << " left nothing on the screen behind it";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StartsAlone,
                         ::testing::Values(ModeCase{"Saver", {"/s"}, Comes::SaverShown},
                                           ModeCase{"EmptyCommandLine", {}, Comes::SaverShown},
                                           ModeCase{"Settings", {"/c"}, Comes::DialogShown},
                                           ModeCase{"Preview", {"/p", "<root>"}, Comes::PreviewShown},
                                           ModeCase{"Password", {"/a"}, Comes::EndsAtOnce}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
