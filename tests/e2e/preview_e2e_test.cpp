// The preview under a real X server: inside the host window, covering it, until the host goes.

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "assets/builtin_assets.h"
#include "e2e_harness.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using e2e::HelperWindow;
using e2e::HexId;
using e2e::LargestDifference;
using e2e::ScreenSize;
using namespace std::chrono_literals;

// The helpers below find preview windows by this title alone and then sort them by parent, so it
// must match the program's caption exactly.
constexpr const char* kPreviewTitle = "Preview Window";

class PreviewE2e : public E2eTest {
protected:
    ScreenSize Screen() const override { return {640, 480, 24}; }

    // The host, as the system's display-settings window would hold it: a window of another program.
    HelperWindow Host(int width, int height, int x = 30, int y = 40)
    {
        // The defaults x = 30 and y = 40 are repeated as numbers in the geometry checks of the
        // tests, so the two have to change together.
        return OpenWindow("Display Settings", width, height, 0,
                          {"--position", std::to_string(x) + "x" + std::to_string(y)});
    }

    // The preview windows that are shown as children of `host`.
    std::vector<std::uint32_t> PreviewsIn(std::uint32_t host)
    {
        std::vector<std::uint32_t> inside;
        // The title search is not limited to one host, so each hit is checked for its parent; this
        // keeps two previews on one screen apart.
        for (const std::uint32_t window : WindowsTitled(kPreviewTitle)) {
            const std::string tree = Tool("xwininfo", {"-tree", "-id", std::to_string(window)});
            std::smatch parent;
            // xwininfo prints the parent in hex, and strtoul with base 16 accepts the 0x prefix:
            // "0x40002c" becomes 4194348, the number compared with `host`. The match refers into
            // `tree`, which therefore has to be a named variable that outlives it.
            if (!std::regex_search(tree, parent, std::regex("Parent window id: (0x[0-9a-f]+)")) ||
                std::strtoul(parent[1].str().c_str(), nullptr, 16) != host)
                continue;
            // The window exists, still hidden and at its design size, a moment before it is shown.
            if (Tool("xwininfo", {"-id", std::to_string(window)}).find("Map State: IsViewable") != std::string::npos)
                inside.push_back(window);
        }
        return inside;
    }

    // Waits for a preview window inside `host`; 0 after the timeout.
    std::uint32_t WaitForPreviewIn(std::uint32_t host, e2e::Milliseconds timeout = 10s)
    {
        // The steady clock is not moved by changes to the system time. The deadline is tested
        // between polls, so a slow last poll can run somewhat past it.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto found = PreviewsIn(host);
            if (!found.empty())
                return found.front();
            std::this_thread::sleep_for(50ms);
        }
        // X never gives a window the id 0, so it can stand for "none found".
        return 0;
    }

    // What the screen shows of the host, once the preview has drawn.
    QImage ShownIn(const HelperWindow& host, const QImage& expected)
    {
        // The geometry is read once, before the loop, which relies on the host staying where it
        // was opened.
        const std::vector<int> g = WindowGeometry(host.id);
        QImage shown;
        // The window is mapped before it has painted; give it a moment.
        for (int attempt = 0; attempt < 40; ++attempt) {
            shown = Screenshot().copy(g[0], g[1], g[2], g[3]);
            // Up to 40 tries with 50 ms between them give about two seconds plus the time of the
            // screenshots. If none matches, the last one is returned, and the caller's own
            // comparison reports the failure.
            if (LargestDifference(shown, expected) <= 8)
                break;
            std::this_thread::sleep_for(50ms);
        }
        return shown;
    }
};

struct HandleForm {
    const char* name;
    bool oneWord; // "/p:<id>" rather than "/p" "<id>"
    bool hex;     // the id as X tools print it, "0x40002c"
};

class PreviewHandleForm : public PreviewE2e, public ::testing::WithParamInterface<HandleForm> {};

TEST_P(PreviewHandleForm, ShowsTheStillInTheUsualPreviewArea)
{
    auto host = Host(152, 112);
    // The same window id in either spelling, for example 4194348 or 0x40002c; the colon form then
    // joins it to "/p" as one argument.
    const std::string id = GetParam().hex ? HexId(host.id) : std::to_string(host.id);
    auto fendra = GetParam().oneWord ? StartFendra({"/p:" + id}) : StartFendra({"/p", id});

    const std::uint32_t preview = WaitForPreviewIn(host.id);
    ASSERT_NE(preview, 0u) << "a preview window appears inside the host: " << fendra.Stderr();
    // The geometry is in screen coordinates: a child at the host's (0, 0) is reported at the
    // host's own position, 30, 40.
    EXPECT_EQ(WindowGeometry(preview), (std::vector<int>{30, 40, 152, 112})) << "at the host's (0, 0), 152 x 112";
    const QImage still = BuiltinImage("preview.jpg").convertToFormat(QImage::Format_RGB32);
    // The still is compared unscaled, which works because this host has the picture's own size.
    const QImage shown = ShownIn(host, still);
    EXPECT_LE(LargestDifference(shown, still), 8) << "the host shows the still, pixel for pixel";
    EXPECT_TRUE(fendra.Running()) << "the preview stays while the host is there";
}

// The two flags give four combinations, and all four are listed.
INSTANTIATE_TEST_SUITE_P(Forms, PreviewHandleForm,
                         ::testing::Values(HandleForm{"Separate", false, false}, HandleForm{"Colon", true, false},
                                           HandleForm{"Hex", false, true}, HandleForm{"HexColon", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HostSize {
    const char* name;
    int width;
    int height;
};

class PreviewHostSize : public PreviewE2e, public ::testing::WithParamInterface<HostSize> {
protected:
    // The largest host, 2500 x 1500 at 30, 40, reaches to 2530, 1540. It has to lie wholly on the
    // screen, since ShownIn cuts it out of a screenshot.
    ScreenSize Screen() const override { return {2600, 1600, 24}; }
};

TEST_P(PreviewHostSize, CoversTheWholeHost)
{
    const HostSize& size = GetParam();
    auto host = Host(size.width, size.height);
    auto fendra = StartFendra({"/p", std::to_string(host.id)});
    const std::uint32_t preview = WaitForPreviewIn(host.id);
    ASSERT_NE(preview, 0u) << "a preview window appears inside the host: " << fendra.Stderr();
    EXPECT_EQ(WindowGeometry(preview), (std::vector<int>{30, 40, size.width, size.height})) << "covers the host";
    // The still is scaled smoothly to the host's size.
    const QImage expected = BuiltinImage("preview.jpg")
                                .scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    // The expected picture is scaled with Qt's smooth transformation, so the program's scaling may
    // differ from it by no more than 8 per channel.
    EXPECT_LE(LargestDifference(ShownIn(host, expected), expected), 8) << "the scaled still fills the host";
}

// At 96 dpi a pixel is 15 twips, so a width of 2500 pixels is 37500 twips, beyond the 32767 a
// signed 16-bit number holds.
INSTANTIATE_TEST_SUITE_P(Sizes, PreviewHostSize,
                         ::testing::Values(HostSize{"Larger", 200, 150},
                                           HostSize{"WiderThan16BitTwips", 2500, 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

// A field of /proc/<pid>/status in kB ("VmHWM", the peak of its resident memory); 0 once it is gone.
std::uint64_t StatusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10);
    return 0;
}

// The processor time the process has used so far, user and system, in seconds.
double ProcessorSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name in parentheses: state is the 3rd, utime the 14th, stime the 15th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skipped;
    for (int i = 3; i < 14; ++i)
        fields >> skipped;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Whether every pixel of `shown` lies, channel by channel, within the range of the pixels of `block`
// (and `slack` either side): what a smooth magnification of that block can show, and no black.
bool WithinColoursOf(const QImage& shown, const QImage& block, int slack)
{
    int low[3] = {255, 255, 255};
    int high[3] = {0, 0, 0};
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x) {
            const QRgb p = block.pixel(x, y);
            const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], c[i]);
                high[i] = std::max(high[i], c[i]);
            }
        }
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int i = 0; i < 3; ++i)
                if (c[i] < low[i] - slack || c[i] > high[i] + slack)
                    return false;
        }
    return !shown.isNull();
}

TEST_F(PreviewE2e, AHugeHostCostsNoMoreMemoryThanAnOrdinaryOne)
{
    // An X window can be 32000 x 32000 pixels on any screen: 4 GB at 4 bytes a pixel. It stands so
    // that the screen shows the middle of it, host pixels 15700-16339 by 15800-16279.
    constexpr int kSide = 32000;
    auto host = Host(kSide, kSide, -15700, -15800);
    ASSERT_NE(host.id, 0u) << "the host window opens";
    auto fendra = StartFendra({"/p", std::to_string(host.id)});

    // Those host pixels magnify still pixels 74-77 by 54-57 some 210 and 286 times.
    const QImage still = BuiltinImage("preview.jpg").convertToFormat(QImage::Format_RGB32);
    const QImage middle = still.copy(73, 53, 6, 6);
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer's shadow memory and quarantine come on top of what the program itself
    // holds; what the bound catches (gigabytes for a window-sized picture) shows all the same.
    constexpr std::uint64_t kLimitKilobytes = 256 * 1024;
#else
    constexpr std::uint64_t kLimitKilobytes = 64 * 1024;
#endif
    std::uint64_t peak = 0;
    QImage shown;
    const bool settled = WaitUntil(
        [&] {
            peak = std::max(peak, StatusKilobytes(fendra.Pid(), "VmHWM"));
            if (peak > kLimitKilobytes)
                return true; // the test has seen enough; no need to wait for gigabytes
            if (PreviewsIn(host.id).empty())
                return false;
            shown = Screenshot();
            return WithinColoursOf(shown, middle, 8);
        },
        30s);
    peak = std::max(peak, StatusKilobytes(fendra.Pid(), "VmHWM"));
    const double seconds = ProcessorSeconds(fendra.Pid());
    std::printf("preview_host=%dx%d peak_rss_kb=%llu cpu_s=%.2f\n", kSide, kSide,
                static_cast<unsigned long long>(peak), seconds);
    EXPECT_LE(peak, kLimitKilobytes) << "the preview's peak resident memory stays within "
                                     << kLimitKilobytes / 1024 << " MB";
    EXPECT_TRUE(settled && WithinColoursOf(shown, middle, 8))
        << "the screen shows the middle of the still, magnified smoothly: " << fendra.Stderr();
    EXPECT_TRUE(fendra.Running()) << "the preview stays while the host is there";
    host.Close();
    EXPECT_EQ(fendra.Wait(1s), 0) << "the program ends with status 0 within a second of the host";
}

TEST_F(PreviewE2e, EndsWhenTheHostGoes)
{
    auto host = Host(152, 112);
    auto fendra = StartFendra({"/p", std::to_string(host.id)});
    // Without first seeing the preview, a program that quit straight away would pass the check for
    // ending with its host.
    ASSERT_NE(WaitForPreviewIn(host.id), 0u) << "the preview is shown: " << fendra.Stderr();
    host.Close();
    EXPECT_EQ(fendra.Wait(1s), 0) << "the program ends with status 0 within a second of the host";
}

struct NoWindowCase {
    const char* name;
    std::vector<std::string> args;
};

class PreviewWithoutHost : public PreviewE2e, public ::testing::WithParamInterface<NoWindowCase> {};

TEST_P(PreviewWithoutHost, EndsAtOnce)
{
    auto fendra = StartFendra(GetParam().args);
    EXPECT_EQ(fendra.Wait(5s), 0) << "the program ends by itself, status 0: " << fendra.Stderr();
    // Looks for the title without regard to a parent, as these cases have no host to search in.
    EXPECT_TRUE(WindowsTitled(kPreviewTitle).empty()) << "no preview window is left";
}

INSTANTIATE_TEST_SUITE_P(Handles, PreviewWithoutHost,
                         ::testing::Values(NoWindowCase{"NoHandle", {"/p"}}, NoWindowCase{"NoSuchWindow", {"/p", "99999"}},
                                           NoWindowCase{"Garbage", {"/p", "abc"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewE2e, TwoPreviewsRunSideBySide)
{
    // The first host spans x from 10 to 162 and the second starts at 300, so neither covers the
    // other.
    auto first = Host(152, 112, 10, 10);
    auto second = Host(152, 112, 300, 10);
    auto one = StartFendra({"/p", std::to_string(first.id)});
    auto two = StartFendra({"/p", std::to_string(second.id)});
    EXPECT_NE(WaitForPreviewIn(first.id), 0u) << "the first preview is shown: " << one.Stderr();
    EXPECT_NE(WaitForPreviewIn(second.id), 0u) << "the second preview is shown: " << two.Stderr();
    first.Close();
    EXPECT_EQ(one.Wait(1s), 0) << "the first ends with its host";
    EXPECT_TRUE(two.Running()) << "the second stays with its own host";
    // Running alone would not show that the window survived, so the second host is searched again
    // after the first preview has ended.
    EXPECT_EQ(PreviewsIn(second.id).size(), 1u) << "the second still shows";
}

class PreviewBesideOwnWindow : public PreviewE2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(PreviewBesideOwnWindow, EndsAtOnceAndShowsNothing)
{
    // This window has to be open before the program starts, since its caption is what should make
    // the program end. The host is valid, so a missing handle cannot be the cause.
    auto own = OpenWindow(GetParam(), 200, 100);
    auto host = Host(152, 112);
    auto fendra = StartFendra({"/p", std::to_string(host.id)});
    EXPECT_EQ(fendra.Wait(5s), 0) << "the program ends by itself beside \"" << GetParam() << "\"";
    EXPECT_TRUE(PreviewsIn(host.id).empty()) << "nothing is shown in the host";
}

// The test names come from the index because the captions contain an underscore and Japanese
// letters, which GoogleTest does not accept in parameter names.
INSTANTIATE_TEST_SUITE_P(Captions, PreviewBesideOwnWindow, ::testing::Values("Fendra_Main", "Fendraの設定"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Saver" : "Dialog"); });

} // namespace
} // namespace fendra
