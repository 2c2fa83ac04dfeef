// The saver's heaviest frame, stage by stage and whole, by our renderer and by pixman and SDL2; the
// saver window's scaling of a finished frame to a 1920 x 1080 screen; and the heap allocations of a frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "bmp_writer.h"
#include "fake_host.h"
#include "headless_screen.h"
#include "peers.h"
#include "platform/display/window_scaler.h"
#include "platform/dx/dx.h"
#include "process/context.h"
#include "render/render.h"
#include "render/run_context.h"
#include "scene.h"

namespace fendra::bench {
namespace {

// Widens each RGB565 channel to 8 bits by repeating its top bits below it, so the ends of the
// range are kept: red 31 becomes 248 | 7 = 255, red 16 becomes 128 | 4 = 132, and black stays
// exactly 0, which the colour key depends on.
void WritePicture(const std::filesystem::path& path, const std::vector<std::uint16_t>& p, int width, int height)
{
    testing::WriteBmp24(path, width, height, [&](int x, int y) {
        const std::uint16_t v = p[static_cast<std::size_t>(y) * width + x];
        return testing::Rgb{((v >> 11) << 3) | (v >> 13), (((v >> 5) & 63) << 2) | ((v >> 9) & 3),
                            ((v & 31) << 3) | ((v >> 2) & 7)};
    });
}

// Our renderer behind the same Clear, Background, Sprites and Pixels calls as the two peers, so
// that Stage can drive all three. It takes its pictures from files, so the constructor writes them
// to a temporary directory and points the application path there before InitDraw.
class FendraFrame {
public:
    FendraFrame() : dir_(std::filesystem::temp_directory_path() / "fendra_bench")
    {
        std::filesystem::create_directories(dir_);
        WritePicture(dir_ / "Fendra_Obj.bmp", ObjectPicture(), 64, 64);
        WritePicture(dir_ / "Fendra_Back.bmp", BackgroundPicture(), 512, 384);
        host_.toolkit.appPath = dir_.string();
        // Set before InitDraw because the check after it takes a false value as failure.
        run_.Running = true;
        InitDraw(run_, 1);
        if (!run_.Running || !run_.Render.Surfaces[0].IsTexture || !run_.Render.Surfaces[1].Surface) {
            std::fprintf(stderr, "the display could not be set up\n");
            std::exit(1);
        }
    }
    ~FendraFrame()
    {
        // The renderer is shut down while the host and screen it was built on still exist; members
        // are destroyed only after this body.
        TermDraw(run_, 1);
        std::filesystem::remove_all(dir_);
    }
    void Clear() { ClearBackBuffer(run_); }
    void Background()
    {
        // The source size comes from the loaded surface. From 512 x 384 to 640 x 480 is a stretch
        // of 1.25 both ways.
        const SurfaceEntry& back = run_.Render.Surfaces[1];
        DrawSprite(
            run_,
            {.SurfaceIndex = 1, .SrcWidth = back.Width, .SrcHeight = back.Height, .DestWidth = 640, .DestHeight = 480});
    }
    // The sprites, `shift` pixels to the right of their places.
    void Sprites(float shift = 0)
    {
        // The scene calls are part of the sprites stage, so their cost is timed with the drawing.
        run_.Render.D3DDevice->BeginScene();
        for (const SpriteDraw& s : sprites_)
            DrawSprite(run_, {.SurfaceIndex = 0,
                                   .X = s.x + shift,
                                   .Y = s.y,
                                   .SrcWidth = 64,
                                   .SrcHeight = 64,
                                   .DestWidth = s.size,
                                   .DestHeight = s.size,
                                   .Alpha = s.alpha,
                                   .Red = 1,
                                   .Green = 1,
                                   .Blue = 1,
                                   .Angle = s.angle});
        run_.Render.D3DDevice->EndScene();
    }
    // Points into the live back buffer, which the next drawing call changes; copy the pixels to
    // keep a frame.
    const std::uint16_t* Pixels() const { return run_.Render.BackBuffer->Pixels(); }

private:
    std::filesystem::path dir_;
    HeadlessScreen screen_;
    testing::FakeHost host_;
    // Must stay below the host and the screen, since members are built in order of declaration and
    // this one takes both.
    RunContext run_{host_.ctx, screen_};
    std::vector<SpriteDraw> sprites_ = HeaviestSprites();
};

// Benchmark functions receive only their State, so they reach the renderers through these globals.
// They are empty until main fills them, which must happen before any benchmark runs.
std::unique_ptr<FendraFrame> fendraFrame;
std::unique_ptr<PixmanFrame> pixmanFrame;
std::unique_ptr<SdlFrame> sdlFrame;

// Times one stage, given as a StageId value. In the sprites stage nothing is cleared between
// iterations, so each pass blends over the result of the last one.
template <class Frame>
void Stage(benchmark::State& state, Frame& frame, int stage)
{
    // Every stage starts from the frame before it, as in the saver.
    frame.Clear();
    if (stage > 1)
        frame.Background();
    // Taken after the preparing draws, so those are not counted.
    const std::uint64_t before = Allocations();
    for (auto _ : state) {
        switch (stage) {
        case 0:
            frame.Clear();
            break;
        case 1:
            frame.Background();
            break;
        case 2:
            frame.Sprites();
            break;
        default:
            frame.Clear();
            frame.Background();
            frame.Sprites();
        }
        // Makes the compiler assume that the pixels are read, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    // Capture looks this counter up by the same name. Three allocations in 1000 iterations show as
    // 0.003.
    state.counters["allocs_per_iteration"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}

// The values must match the cases in Stage; kFrame is handled by its default case.
enum StageId { kClear, kBackground, kSprites, kFrame };

// The least of the repetitions, beside their median: on a shared machine it is the run the others
// disturbed least, which is what comparing two versions of the code needs.
double Least(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Defines and registers the four stages of one renderer. The pasted names, such as fendra_clear,
// are the keys main uses to find the medians, so a name changed here alone would print as 0 in the
// table. The frame pointer is dereferenced only when a benchmark runs, not at registration.
#define FENDRA_STAGES(name, frame)                                                                                    \
    void name##_clear(benchmark::State& s) { Stage(s, *frame, kClear); }                                             \
    void name##_background(benchmark::State& s) { Stage(s, *frame, kBackground); }                                   \
    void name##_sprites(benchmark::State& s) { Stage(s, *frame, kSprites); }                                         \
    void name##_frame(benchmark::State& s) { Stage(s, *frame, kFrame); }                                             \
    BENCHMARK(name##_clear)->Unit(benchmark::kMicrosecond)->Repetitions(15)->MinTime(0.05)->ReportAggregatesOnly(true)->ComputeStatistics("min", Least);             \
    BENCHMARK(name##_background)->Unit(benchmark::kMicrosecond)->Repetitions(15)->MinTime(0.05)->ReportAggregatesOnly(true)->ComputeStatistics("min", Least);        \
    BENCHMARK(name##_sprites)->Unit(benchmark::kMicrosecond)->Repetitions(15)->MinTime(0.05)->ReportAggregatesOnly(true)->ComputeStatistics("min", Least);           \
    BENCHMARK(name##_frame)->Unit(benchmark::kMicrosecond)->Repetitions(15)->MinTime(0.05)->ReportAggregatesOnly(true)->ComputeStatistics("min", Least);

FENDRA_STAGES(fendra, fendraFrame)
FENDRA_STAGES(pixman, pixmanFrame)
FENDRA_STAGES(sdl2, sdlFrame)

// What the saver's full-screen window does with each finished frame on a 1920 x 1080 screen: scale it
// to 1440 x 1080 in the X server's 32-bit format, only where it changed. Whole: every pixel changed
// (the first frame); moved: the heaviest frame against itself with its sprites 7 pixels to the side,
// more than a frame changes while the saver runs.
std::vector<std::uint16_t> HeaviestFrame(float shift)
{
    fendraFrame->Clear();
    fendraFrame->Background();
    fendraFrame->Sprites(shift);
    // A copy is needed because the next call draws over the same back buffer.
    return std::vector<std::uint16_t>(fendraFrame->Pixels(), fendraFrame->Pixels() + 640 * 480);
}

// Both frames are drawn before the timed loop, so only the scaler is measured.
void SaverWindowScale(benchmark::State& state, bool whole)
{
    const std::vector<std::uint16_t> frame = HeaviestFrame(0);
    const std::vector<std::uint16_t> moved = HeaviestFrame(7);
    // The height sets the scale: 1080 / 480 = 2.25, and 640 x 2.25 = 1440 columns.
    std::vector<std::uint32_t> window(1440 * 1080);
    WindowScaler scaler;
    // The last argument is the window's row length in bytes, 5760, while Update below takes the
    // frame's in pixels.
    scaler.Configure(640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888, window.data(), 1440 * 4);
    // Gives the scaler a first frame outside the timing. The loop then starts with the moved one,
    // so even its first pass compares two different frames.
    scaler.Update(frame.data(), 640);
    bool flip = false;
    for (auto _ : state) {
        if (whole)
            scaler.Invalidate();
        flip = !flip;
        benchmark::DoNotOptimize(scaler.Update(flip ? moved.data() : frame.data(), 640).size());
        benchmark::ClobberMemory();
    }
}
void saver_window_scale_whole(benchmark::State& state) { SaverWindowScale(state, true); }
void saver_window_scale_moved(benchmark::State& state) { SaverWindowScale(state, false); }
BENCHMARK(saver_window_scale_whole)->Unit(benchmark::kMicrosecond)->Repetitions(15)->MinTime(0.05)->ReportAggregatesOnly(true)->ComputeStatistics("min", Least);
BENCHMARK(saver_window_scale_moved)->Unit(benchmark::kMicrosecond)->Repetitions(15)->MinTime(0.05)->ReportAggregatesOnly(true)->ComputeStatistics("min", Least);

// Keeps the medians, in microseconds, and the allocation counts as the console shows them.
class Capture : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> median;
    std::map<std::string, double> allocations;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                // Keyed by the bare function name, without the repetition and time settings that
                // the full name carries. The value is in the benchmark's own unit, so every
                // benchmark must stay registered in microseconds.
                median[r.run_name.function_name] = r.GetAdjustedRealTime();
                const auto it = r.counters.find("allocs_per_iteration");
                if (it != r.counters.end())
                    allocations[r.run_name.function_name] = it->second.value;
            }
        }
        // Still prints the usual console lines, which this override would otherwise swallow.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace
} // namespace fendra::bench

int main(int argc, char** argv)
{
    using namespace fendra::bench;
    // Takes the library's own options out of the arguments.
    benchmark::Initialize(&argc, argv);
    fendraFrame = std::make_unique<FendraFrame>();
    pixmanFrame = std::make_unique<PixmanFrame>();
    sdlFrame = std::make_unique<SdlFrame>();
    // Each renderer draws the sprites on black once: how many pixels they cover shows they do alike work.
    const auto covered = [](auto& frame) {
        frame.Clear();
        frame.Sprites();
        const std::uint16_t* p = frame.Pixels();
        // Black is 0 in RGB565, so any other value counts as drawn. The sprites left behind do no
        // harm, as each stage clears first.
        return std::count_if(p, p + 640 * 480, [](std::uint16_t v) { return v != 0; });
    };
    std::printf("sprite pixels drawn on black: fendra %ld, pixman %ld, sdl2 %ld\n", static_cast<long>(covered(*fendraFrame)),
                static_cast<long>(covered(*pixmanFrame)), static_cast<long>(covered(*sdlFrame)));
    Capture capture;
    benchmark::RunSpecifiedBenchmarks(&capture);
    auto& m = capture.median;
    const auto ratio = [&](const char* peer, const char* stage) {
        // Looking up a benchmark that a filter left out inserts 0, hence the guard against
        // dividing by it. With 200 us for ours and 500 us for a peer the ratio is 2.5, so above 1
        // means ours is faster.
        const double ours = m[std::string("fendra_") + stage];
        return ours > 0 ? m[std::string(peer) + "_" + stage] / ours : 0.0;
    };
    for (const char* stage : {"clear", "background", "sprites", "frame"})
        std::printf("%-10s fendra %8.1f us   pixman %8.1f us (%.1fx)   sdl2 %8.1f us (%.1fx)\n", stage,
                    m[std::string("fendra_") + stage], m[std::string("pixman_") + stage], ratio("pixman", stage),
                    m[std::string("sdl2_") + stage], ratio("sdl2", stage));
    std::printf("saver window on 1920x1080: whole frame %.1f us, moved sprites %.1f us\n",
                m["saver_window_scale_whole"], m["saver_window_scale_moved"]);
    std::printf("heap allocations per frame: %.3f\n", capture.allocations["fendra_frame"]);
    std::printf("frame_us fendra=%.1f pixman=%.1f sdl2=%.1f\n", m["fendra_frame"], m["pixman_frame"], m["sdl2_frame"]);
    // Released here rather than at static destruction, while the process is still fully up; the
    // last reset also removes the temporary pictures.
    sdlFrame.reset();
    pixmanFrame.reset();
    fendraFrame.reset();
    benchmark::Shutdown();
    return 0;
}
