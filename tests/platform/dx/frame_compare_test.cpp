// Whole frames drawn as the saver draws them, with every fast path (the base kept from an earlier
// frame and redrawn only under what was drawn over it, the vector stretches, the fast rasterizer)
// against the plain paths, on randomised frame sequences: the screen is shown the same pictures, and
// every frame said to have changed only in some boxes did.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dx_fixture.h"
#include "platform/dx/dx_detail.h"
#include "platform/pixels/simd.h"

namespace fendra::testing {
namespace {

// One choice of drawing code for a whole run. It steers how frames are drawn, not what is drawn,
// so two runs that differ in it alone must show equal pictures.
struct Paths {
    const char* name;
    // Passed to KeepUnchangedBase before the surfaces are made; the test also reads it to decide
    // whether frames ought to have named changed boxes.
    bool keepBase;
    bool vectorCode;
    bool plainRasterizer;
};

void PrintTo(const Paths& paths, std::ostream* os) { *os << paths.name; }

// What one run left on the screen: a copy of the picture after each flip, and the screen's two
// counters read once after the last frame.
struct Shown {
    std::vector<std::vector<std::uint16_t>> frames;
    int presentsWithChanges = 0;
    int changesMissed = 0;
};

// A random drawing script fixed by its seed. Both runs make the same draws from rng_ in the same
// order, so no call to Int, Box or Pixel may depend on the paths; one extra draw would shift
// everything after it and the pictures would differ for no real reason.
class Sequence {
public:
    explicit Sequence(unsigned seed) : seed_(seed) {}

    // Draws the sequence with the given paths and returns what the screen was shown.
    Shown Run(const Paths& paths)
    {
        // These switches belong to no object and outlast the run, so they are set before anything
        // is created and put back at the end.
        dx_detail::KeepUnchangedBase(paths.keepBase);
        dx_detail::UseVectorCode(paths.vectorCode ? dx_detail::VectorCode::Avx512 : dx_detail::VectorCode::Portable);
        // Reseeding here rather than in the constructor lets one Sequence run twice and repeat
        // itself exactly.
        rng_.seed(seed_);
        HeadlessScreen screen;
        DirectX7 dx{screen};
        auto ddraw = dx.DirectDrawCreate("");
        ddraw->SetCooperativeLevel(kWindow, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
        ddraw->SetDisplayMode(640, 480, 16, 0, 0);
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        // One or two back buffers. With two, the buffer drawn into next was last drawn two flips
        // ago, so a kept base has to be matched to the right earlier frame.
        desc.dwBackBufferCount = static_cast<std::uint32_t>(Int(1, 2));
        auto primary = ddraw->CreateSurface(desc);
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        auto back = primary->GetAttachedSurface(caps);
        auto device = ddraw->GetDirect3D()->CreateDevice("IID_IDirect3DHALDevice", back);
        device->UsePlainRasterizer(paths.plainRasterizer);

        // A background of an odd size, stretched up or down, with black dots (the key) in it.
        const int bw = Int(100, 700), bh = Int(80, 500);
        auto background = Surface(*ddraw, bw, bh, false);
        // About one fill in four is 0, the key, which leaves holes where the fill below shows
        // through a keyed blit.
        for (int i = 0; i < 30; ++i)
            background->BltColorFill(Box(bw, bh, 120), Int(0, 3) == 0 ? 0 : Pixel());
        background->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0, 0});
        auto texture = Surface(*ddraw, 64, 64, true);
        for (int i = 0; i < 12; ++i)
            texture->BltColorFill(Box(64, 64, 40), Int(0, 2) == 0 ? 0 : Pixel());
        texture->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0, 0});

        Shown shown;
        std::uint16_t fill = 0;
        RECT source{0, 0, bw, bh};
        RECT dest{0, 0, 640, 480};
        for (int frame = 0; frame < 32; ++frame) {
            // Now and then the frame's recipe changes: the background's pixels, its key, the part of
            // it shown, where it goes, the fill.
            const int change = Int(0, 19);
            // Values 6 to 19 change nothing, so about 14 frames in 20 repeat the recipe of the
            // frame before; without such repeats there would be no unchanged base to reuse.
            if (change == 0)
                background->BltColorFill(Box(bw, bh, 50), Pixel());
            else if (change == 1) {
                // The key becomes 0 or 1. With 1, the black dots are no longer skipped and are
                // drawn as black.
                const std::uint32_t key = Pixel() & 1u;
                background->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{key, key});
            }
            else if (change == 2)
                source = Box(bw, bh, std::max(bw, bh));
            else if (change == 3)
                dest = RECT{Int(-50, 10), Int(-50, 10), Int(600, 700), Int(440, 530)};
            else if (change == 4)
                fill = static_cast<std::uint16_t>(Int(0, 1) ? Pixel() : 0);
            else if (change == 5)
                dest = RECT{0, 0, 640, 480};

            // About one frame in ten skips the fill, so what the buffer held before stays wherever
            // the background does not cover it.
            if (Int(0, 9) != 0)
                back->BltColorFill(RECT{0, 0, 640, 480}, fill);
            if (Int(0, 9) != 0)
                back->Blt(dest, background, source, Int(0, 5) != 0 ? DDBLT_KEYSRC | DDBLT_WAIT : DDBLT_WAIT);
            // A fill between the background and the sprites, in about one frame in ten, breaks the
            // usual order of drawing.
            if (Int(0, 9) == 0)
                back->BltColorFill(Box(640, 480, 100), Pixel());
            device->BeginScene();
            for (int sprites = Int(0, 6); sprites > 0; --sprites)
                DrawSprite(*device, texture);
            device->EndScene();
            // A keyed blit over what is drawn, magnified or reduced.
            if (Int(0, 3) == 0)
                back->Blt(Box(640, 480, 300), background, Box(bw, bh, 60), DDBLT_KEYSRC);
            // Drawing on the front buffer after it was shown changes nothing on the screen until the
            // next flip shows it.
            if (Int(0, 19) == 0)
                primary->BltColorFill(Box(640, 480, 150), Pixel());
            // The picture is copied straight after the flip, before the next frame can replace it.
            primary->Flip(nullptr, DDFLIP_WAIT);
            shown.frames.push_back(screen.frame);
        }
        shown.presentsWithChanges = screen.presentsWithChanges;
        shown.changesMissed = screen.changesMissed;
        // Both fast paths go back on, so code that runs later in the same process does not inherit
        // the plain settings.
        dx_detail::KeepUnchangedBase(true);
        dx_detail::UseVectorCode(dx_detail::VectorCode::Avx512);
        return shown;
    }

private:
    std::shared_ptr<DirectDrawSurface7> Surface(DirectDraw7& ddraw, int width, int height, bool texture)
    {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<std::uint32_t>(width);
        desc.dwHeight = static_cast<std::uint32_t>(height);
        desc.ddsCaps.dwCaps = texture ? DDSCAPS_TEXTURE : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        return ddraw.CreateSurface(desc);
    }

    // A turned, scaled, faded sprite as the saver draws it, somewhere on or partly off the screen.
    void DrawSprite(Direct3DDevice7& device, const std::shared_ptr<DirectDrawSurface7>& texture)
    {
        const double cx = Int(-40, 680), cy = Int(-40, 520), half = Int(4, 120);
        // About one sprite in five is exactly unturned, which puts its edges along the pixel rows;
        // the rest turn by -7.00 to 7.00 radians, a little over a full circle either way.
        const double angle = Int(0, 4) == 0 ? 0.0 : Int(-700, 700) / 100.0;
        const auto alpha = static_cast<std::uint32_t>(Int(0, 255));
        const bool additive = Int(0, 4) == 0;
        device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0xFFFFFFFF);
        device.SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0xFFFFFFFF);
        device.SetRenderState(D3DRENDERSTATE_SRCBLEND, additive ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
        device.SetRenderState(D3DRENDERSTATE_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        // The alpha goes into the top byte over white, so 128 gives 0x80FFFFFF. The vertices below
        // carry the same value, so texture factor and vertex colour agree on the fade.
        device.SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, (alpha << 24) | 0xFFFFFF);
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        device.SetTexture(0, texture);
        const double c = std::cos(angle), s = std::sin(angle);
        // In strip order, the first three corners make one triangle and the last three the other,
        // sharing the edge between the second and third; another order would fold the quad.
        const double corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
        D3DTLVERTEX q[4];
        for (int i = 0; i < 4; ++i) {
            const double dx = corners[i][0] * half, dy = corners[i][1] * half;
            // At angle 0 the corner (-1, 1) lands at (cx + half, cy + half). The far texture
            // coordinate 65/64 is 65 texels on a 64-texel side, one past the edge.
            q[i] = D3DTLVERTEX{static_cast<float>(cx + dx * s + dy * c), static_cast<float>(cy + dy * s - dx * c), 0, 1,
                               (alpha << 24) | 0xFFFFFF, 0, corners[i][0] < 0 ? 0.0f : 65.0f / 64.0f,
                               corners[i][1] < 0 ? 0.0f : 65.0f / 64.0f};
        }
        device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, q, 4, 0);
    }

    // A box that is never empty and stays inside width x height, right and bottom exclusive. With
    // width 640, left 630 and an extent of 100, right is cut from 730 to 640.
    RECT Box(int width, int height, int most)
    {
        const int left = Int(0, width - 1), top = Int(0, height - 1);
        return RECT{left, top, std::min(width, left + Int(1, most)), std::min(height, top + Int(1, most))};
    }
    // Both ends are included, so Int(0, 9) == 0 holds about one time in ten. It advances rng_, so
    // adding or moving a call changes the rest of the sequence.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::uint16_t Pixel() { return static_cast<std::uint16_t>(Int(0, 0xFFFF)); }

    unsigned seed_;
    std::mt19937 rng_;
};

class FastPaths : public ::testing::TestWithParam<Paths> {};

TEST_P(FastPaths, ShowWhatThePlainPathsShowAndSayWhereFramesChanged)
{
    const Paths plain{"Plain", false, false, true};
    int told = 0, frames = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Sequence sequence(seed);
        const Shown expected = sequence.Run(plain);
        const Shown shown = sequence.Run(GetParam());
        // This has to stop the test on failure, as the loop below indexes both lists by the length
        // of one.
        ASSERT_EQ(shown.frames.size(), expected.frames.size()) << "seed " << seed << ": every frame was presented";
        for (std::size_t f = 0; f < expected.frames.size(); ++f)
            ASSERT_TRUE(shown.frames[f] == expected.frames[f]) << "seed " << seed << ", frame " << f << ": the same picture";
        EXPECT_EQ(shown.changesMissed, 0) << "seed " << seed << ": no frame changed outside the boxes it named";
        EXPECT_EQ(expected.presentsWithChanges, 0) << "seed " << seed << ": without the kept base no frame names boxes";
        told += shown.presentsWithChanges;
        frames += static_cast<int>(shown.frames.size());
    }
    // Eight seeds of 32 frames make 256, and 256 / 3 is 85, so at least 86 frames must have named
    // boxes. Without this a kept base that was never used would still pass the picture comparison.
    if (GetParam().keepBase) {
        EXPECT_GT(told, frames / 3) << "many frames were built on the base of the one before and said where they changed";
    }
}

// The first case turns every fast path on. The second keeps the base and the fast rasterizer but
// drops the vector code, and the third has the vector code alone, so a failure in one and not
// another narrows down the culprit.
INSTANTIATE_TEST_SUITE_P(Cases, FastPaths,
                         ::testing::Values(Paths{"AsTheSaverRuns", true, true, false},
                                           Paths{"KeptBasePortableLoops", true, false, false},
                                           Paths{"VectorStretchesOnly", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::testing
