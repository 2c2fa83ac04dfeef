// Golden images of small scenes, with the expected pixels worked out by hand.

#include <cmath>
#include <numbers>
#include <vector>

#include "render/render.h"
#include "render_fixture.h"

namespace fendra::testing {
namespace {

constexpr std::uint16_t kFill = P565(1, 2, 1); // a dark grey that no picture of the tests holds

constexpr std::uint16_t kRed = P565(31, 0, 0);
constexpr std::uint16_t kGreen = P565(0, 63, 0);
constexpr std::uint16_t kBlue = P565(0, 0, 31);
constexpr std::uint16_t kWhite = P565(31, 63, 31);

class Draw : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        SetUpDisplay();
        Fill(kFill);
    }
    void Fill(std::uint16_t color) { ctx().Render.BackBuffer->BltColorFill(RECT{0, 0, 640, 480}, color); }
    // One sprite as the motion step draws it: the object at (x, y), scaled to size x size.
    void Sprite(float x, float y, std::int16_t size, float alpha, float angle, bool additive = false,
                std::int16_t surface = 0)
    {
        ctx().Render.D3DDevice->BeginScene();
        DrawSprite(ctx(), {.SurfaceIndex = surface,
                           .X = x,
                           .Y = y,
                           .SrcWidth = 64,
                           .SrcHeight = 64,
                           .DestWidth = size,
                           .DestHeight = size,
                           .Additive = additive,
                           .Alpha = alpha,
                           .Red = 1,
                           .Green = 1,
                           .Blue = 1,
                           .Angle = angle});
        ctx().Render.D3DDevice->EndScene();
    }
    // What the unturned 64 x 64 object at (100, 100) shows at (x, y): its texel, or the fill where the
    // texel is black or the quad does not reach.
    static std::uint16_t Unturned(int x, int y)
    {
        if (x < 100 || x >= 164 || y < 100 || y >= 164)
            return kFill;
        const std::uint16_t t = ObjectTexel(x - 100, y - 100);
        return t == 0 ? kFill : t;
    }
};

TEST_F(Draw, UnturnedQuadIsTheTextureOneToOne)
{
    Sprite(100, 100, 64, 1, 0);
    for (int y = 96; y < 168; ++y)
        for (int x = 96; x < 168; ++x)
            ASSERT_EQ(Back(x, y), Unturned(x, y)) << "pixel (" << x << ", " << y << ")";
}

TEST_F(Draw, QuarterTurnGivesTheSameCorners)
{
    Sprite(100, 100, 64, 1, static_cast<float>(std::numbers::pi / 2));
    for (int y = 96; y < 168; ++y)
        for (int x = 96; x < 168; ++x)
            ASSERT_EQ(Back(x, y), Unturned(x, y)) << "pixel (" << x << ", " << y << ") at angle pi/2";
}

TEST_F(Draw, AngleJustAboveZeroTurnsByAlmostAQuarterCounterClockwise)
{
    Sprite(100, 100, 64, 1, 0.001f);
    // The texture's top edge now runs up the left side: its red top-left quadrant lies bottom-left,
    // green top-right lies top-left, blue bottom-left lies bottom-right, white top-right.
    EXPECT_EQ(Back(116, 116), kGreen) << "top-left of the screen shows the texture's top-right";
    EXPECT_EQ(Back(148, 116), kWhite) << "top-right shows the bottom-right";
    EXPECT_EQ(Back(116, 148), kRed) << "bottom-left shows the top-left";
    EXPECT_EQ(Back(148, 148), kBlue) << "bottom-right shows the bottom-left";
    EXPECT_EQ(Back(131, 131), kFill) << "the black centre stays transparent";
    EXPECT_EQ(Back(131, 97), kFill) << "nothing above the quad";
    EXPECT_EQ(Back(131, 166), kFill) << "nothing below the quad";
    EXPECT_EQ(Back(97, 131), kFill) << "nothing left of the quad";
    EXPECT_EQ(Back(166, 131), kFill) << "nothing right of the quad";
}

TEST_F(Draw, StripBeyondOneRepeatsTheOppositeEdge)
{
    // Drawn at 130 x 130, each texel covers 2 x 2 pixels: u runs from 0 to 65/64, so columns 128 and
    // 129 sample texel 64, which wraps to texel 0.
    Sprite(0, 0, 130, 1, 0);
    for (int y = 0; y < 132; ++y) {
        for (int x = 0; x < 132; ++x) {
            std::uint16_t expected = kFill;
            if (x < 130 && y < 130) {
                const std::uint16_t t = ObjectTexel((x / 2) % 64, (y / 2) % 64);
                expected = t == 0 ? kFill : t;
            }
            ASSERT_EQ(Back(x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(Back(129, 10), kRed) << "the right strip repeats the left edge (red)";
    EXPECT_EQ(Back(10, 129), kRed) << "the bottom strip repeats the top edge (red)";
    EXPECT_EQ(Back(129, 129), kRed) << "the corner repeats the top-left texel";
}

TEST_F(Draw, HalfAlphaOverBlue)
{
    Fill(kBlue);
    Sprite(100, 100, 64, 0.5f, 0);
    // Alpha 0.5 is 128 of 255. Red over blue: red (255 x 128 + 127) / 255 = 128 -> 16; blue
    // (255 x 127 + 127) / 255 = 127 -> 15. White over blue: red and green 128 -> 16 and 32, blue
    // (255 x 128 + 255 x 127 + 127) / 255 = 255 -> 31.
    EXPECT_EQ(Back(110, 110), P565(16, 0, 15)) << "red at half opacity over blue";
    EXPECT_EQ(Back(150, 150), P565(16, 32, 31)) << "white at half opacity over blue";
    EXPECT_EQ(Back(131, 131), kBlue) << "black texels stay transparent";
}

TEST_F(Draw, EveryColourThatIsBlackInSixteenBitsIsSeeThrough)
{
    // The object again, its black centre now in the darkest colours a JPEG leaves around black: the
    // left half (7, 3, 7), which narrows to 0, and the right half (0, 4, 0), the first green step.
    WriteBmp24(dir / "Fendra_Obj.bmp", 64, 64, [](int x, int y) {
        if (x >= 28 && x < 36 && y >= 28 && y < 36)
            return x < 32 ? Rgb{7, 3, 7} : Rgb{0, 4, 0};
        return ObjectColor(x, y);
    });
    LoadSurfaces(ctx()); // the table's entries 2 (this object) and 3
    Fill(kBlue);
    Sprite(100, 100, 64, 1, 0, false, 2);
    EXPECT_EQ(Back(129, 131), kBlue) << "a colour that narrows to 0 is as see-through as black";
    EXPECT_EQ(Back(134, 131), P565(0, 1, 0)) << "the first green step is drawn";
    EXPECT_EQ(Back(110, 110), kRed) << "the rest of the object is drawn as before";
}

TEST_F(Draw, AdditiveAddsAndClamps)
{
    Fill(P565(16, 32, 16)); // 132, 130, 132 in 8 bits
    Sprite(100, 100, 64, 0.25f, 0, true);
    // Red adds 255 to red (clamped to 31), nothing to green and blue; the alpha plays no part.
    EXPECT_EQ(Back(110, 110), P565(31, 32, 16)) << "red added";
    EXPECT_EQ(Back(150, 110), P565(16, 63, 16)) << "green added";
    EXPECT_EQ(Back(131, 131), P565(16, 32, 16)) << "black adds nothing";
}

TEST_F(Draw, KeyedStretchOfTheBackground)
{
    DrawSprite(ctx(), {.SurfaceIndex = 1, .SrcWidth = 512, .SrcHeight = 384, .DestWidth = 640, .DestHeight = 480});
    // Column x samples source column floor((2x + 1) x 512 / 1280); the source is black, so keyed out,
    // at every multiple of 16 and otherwise (64, 128, (c / 2) mod 256).
    const auto source = [](int c) { return P565(8, 32, ((c / 2) % 256) >> 3); };
    EXPECT_EQ(Back(0, 0), kFill) << "x 0 samples column 0, black";
    EXPECT_EQ(Back(1, 0), source(1)) << "x 1 samples column 1";
    EXPECT_EQ(Back(3, 5), source(2)) << "x 3 samples column 2";
    EXPECT_EQ(Back(20, 100), kFill) << "x 20 samples column 16, black";
    EXPECT_EQ(Back(21, 479), source(17)) << "x 21 samples column 17";
    EXPECT_EQ(Back(639, 479), source(511)) << "x 639 samples column 511";
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; ++x) {
            const int c = (2 * x + 1) * 512 / 1280;
            ASSERT_EQ(Back(x, y), c % 16 == 0 ? kFill : source(c)) << "pixel (" << x << ", " << y << ")";
        }
}

// A plain entry is always blitted: the arguments that only textured quads use change nothing.
struct PlainEntryCase {
    const char* name;
    bool additive;
    float alpha, red, green, blue, angle;
};

void PrintTo(const PlainEntryCase& c, std::ostream* os) { *os << c.name; }

class PlainEntry : public Draw, public ::testing::WithParamInterface<PlainEntryCase> {};

TEST_P(PlainEntry, IsBlittedWhateverTheQuadArguments)
{
    const PlainEntryCase& c = GetParam();
    DrawSprite(
        ctx(),
        {.SurfaceIndex = 1, .X = 3, .Y = 5, .SrcWidth = 512, .SrcHeight = 384, .DestWidth = 320, .DestHeight = 240});
    std::vector<std::uint16_t> plain;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            plain.push_back(Back(x, y));
    ASSERT_NE(Back(4, 5), kFill) << "the plain blit draws the background from (3, 5)";
    ASSERT_EQ(Back(330, 250), kFill) << "the plain blit stops at (323, 245)";
    Fill(kFill);
    DrawSprite(ctx(), {.SurfaceIndex = 1,
                       .X = 3,
                       .Y = 5,
                       .SrcWidth = 512,
                       .SrcHeight = 384,
                       .DestWidth = 320,
                       .DestHeight = 240,
                       .Additive = c.additive,
                       .Alpha = c.alpha,
                       .Red = c.red,
                       .Green = c.green,
                       .Blue = c.blue,
                       .Angle = c.angle});
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(Back(x, y), plain[static_cast<std::size_t>(y) * 640 + x])
                << "pixel (" << x << ", " << y << ") is the plain blit's";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainEntry,
                         ::testing::Values(PlainEntryCase{"Additive", true, 0, 0, 0, 0, 0},
                                           PlainEntryCase{"HalfAlphaAndTinted", false, 0.5f, 1, 0.25f, 0.5f, 0},
                                           PlainEntryCase{"Turned", false, 1, 1, 1, 1, 1.0f},
                                           PlainEntryCase{"Everything", true, 1, 1, 1, 1, 0.001f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Draw, DestinationSizeZeroMeansTheSourceSize)
{
    DrawSprite(ctx(), {.SurfaceIndex = 1, .SrcWidth = 512, .SrcHeight = 384});
    EXPECT_EQ(Back(511, 383), P565(8, 32, 31)) << "the last source pixel lands at (511, 383)";
    EXPECT_EQ(Back(512, 0), kFill) << "nothing right of the source width";
    EXPECT_EQ(Back(0, 384), kFill) << "nothing below the source height";
}

TEST_F(Draw, PositionsRoundHalvesToEven)
{
    DrawSprite(ctx(), {.SurfaceIndex = 1, .X = 10.5f, .SrcWidth = 4, .SrcHeight = 1, .SrcX = 17});
    EXPECT_EQ(Back(9, 0), kFill) << "10.5 rounds to 10: nothing at 9";
    EXPECT_EQ(Back(10, 0), P565(8, 32, 1)) << "source column 17 lands at 10";
    EXPECT_EQ(Back(14, 0), kFill) << "four pixels wide";
    DrawSprite(ctx(), {.SurfaceIndex = 1, .X = 11.5f, .Y = 2, .SrcWidth = 4, .SrcHeight = 1, .SrcX = 17});
    EXPECT_EQ(Back(11, 2), kFill) << "11.5 rounds to 12: nothing at 11";
    EXPECT_EQ(Back(12, 2), P565(8, 32, 1)) << "source column 17 lands at 12";
}

TEST_F(Draw, RectangleSumsAreTakenInFloat)
{
    // Just below 1.5, X rounds to 1; X + 4 is exactly 5.5 in float, which rounds to 6, while in double
    // it stays below 5.5 and would round to 5.
    const float x = std::nextafter(1.5f, 0.0f);
    DrawSprite(ctx(), {.SurfaceIndex = 1, .X = x, .SrcWidth = 4, .SrcHeight = 1, .SrcX = 17});
    EXPECT_EQ(Back(0, 0), kFill) << "the left edge is R(X) = 1: nothing at 0";
    EXPECT_NE(Back(1, 0), kFill) << "the blit starts at 1";
    EXPECT_NE(Back(5, 0), kFill) << "the right edge is R(X + 4) = R(5.5f) = 6: the blit reaches 5";
    EXPECT_EQ(Back(6, 0), kFill) << "nothing at 6";
}

TEST_F(Draw, IndexOutsideTheTableDrawsNothing)
{
    for (std::int16_t index : {std::int16_t{2}, std::int16_t{-1}}) {
        DrawSprite(
            ctx(),
            {.SurfaceIndex = index, .SrcWidth = 64, .SrcHeight = 64, .Alpha = 1, .Red = 1, .Green = 1, .Blue = 1});
        EXPECT_EQ(Back(10, 10), kFill) << "index " << index << " draws nothing";
    }
}

TEST_F(Draw, TexturedDrawLeavesItsStatesBehind)
{
    Sprite(100, 100, 64, 0.5f, 0);
    const Direct3DDevice7& d = *ctx().Render.D3DDevice;
    EXPECT_EQ(d.GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE), 0u) << "blending is switched off again";
    EXPECT_EQ(d.GetRenderState(D3DRENDERSTATE_COLORKEYENABLE), 0xFFFFFFFFu) << "colour keying stays on, as -1";
    EXPECT_EQ(d.GetRenderState(D3DRENDERSTATE_SRCBLEND), D3DBLEND_SRCALPHA) << "source factor stays";
    EXPECT_EQ(d.GetRenderState(D3DRENDERSTATE_DESTBLEND), D3DBLEND_INVSRCALPHA) << "destination factor stays";
    EXPECT_EQ(d.GetRenderState(D3DRENDERSTATE_TEXTUREFACTOR), 0x80FFFFFFu) << "white at alpha 128";
    EXPECT_EQ(d.GetTextureStageState(0, D3DTSS_ALPHAOP), D3DTOP_SELECTARG2) << "alpha from the vertex";
    EXPECT_EQ(d.GetTextureStageState(0, D3DTSS_MIPFILTER), D3DTFP_LINEAR) << "the mip filter set";
    EXPECT_EQ(d.Texture(), ctx().Render.Surfaces[0].Surface) << "the object texture stays bound";
}

TEST_F(Draw, BuildQuadCornersAndTextureCoordinates)
{
    D3DTLVERTEX v[4] = {};
    BuildQuad(ctx(), v, 0, RECT{0, 0, 64, 64}, RECT{100, 100, 164, 164}, 1, 1, 1, 1, 0);
    const float end = 65.0f / 64.0f;
    const D3DTLVERTEX expected[4] = {{100, 164, 0, 1, 0xFFFFFFFF, 0, 0, end},
                                     {100, 100, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                     {164, 164, 0, 1, 0xFFFFFFFF, 0, end, end},
                                     {164, 100, 0, 1, 0xFFFFFFFF, 0, end, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v[i], expected[i]) << "vertex " << i << " at angle 0";
    BuildQuad(ctx(), v, 0, RECT{0, 0, 64, 64}, RECT{100, 100, 164, 164}, 1, 1, 1, 1, 0.001f);
    EXPECT_NEAR(v[1].sx, 100.0f, 0.05f) << "the top-left corner turns to x near 100";
    EXPECT_NEAR(v[1].sy, 163.0f, 0.05f) << "and to y near 163";
}

// An angle of pi (in float32) is a quarter turn clockwise about the quad's centre (cx, cy), up to the
// float32 rounding of pi: the corner (x, y) lands on (cx - (y - cy), cy + (x - cx)).
struct QuarterTurnCase {
    const char* name;
    RECT dest;
    double cx, cy;
};

void PrintTo(const QuarterTurnCase& c, std::ostream* os) { *os << c.name; }

class QuarterTurn : public Draw, public ::testing::WithParamInterface<QuarterTurnCase> {};

TEST_P(QuarterTurn, TurnsAboutTheCentre)
{
    const QuarterTurnCase& c = GetParam();
    D3DTLVERTEX v[4] = {};
    BuildQuad(ctx(), v, 0, RECT{0, 0, 64, 64}, c.dest, 1, 1, 1, 1, std::numbers::pi_v<float>);
    const double corners[4][2] = {{double(c.dest.left), double(c.dest.bottom)},
                                  {double(c.dest.left), double(c.dest.top)},
                                  {double(c.dest.right), double(c.dest.bottom)},
                                  {double(c.dest.right), double(c.dest.top)}};
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i][0] - c.cx;
        const double dy = corners[i][1] - c.cy;
        const double x = c.cx - dy;
        const double y = c.cy + dx;
        // pi in float32 is off by about 9e-8, which moves a corner by that much of its distance from
        // the centre; the float32 result is rounded once more.
        const double slack = 2e-7 * (std::fabs(dx) + std::fabs(dy) + std::fabs(x) + std::fabs(y)) + 1e-3;
        EXPECT_NEAR(v[i].sx, x, slack) << "vertex " << i << ": x of the turned corner";
        EXPECT_NEAR(v[i].sy, y, slack) << "vertex " << i << ": y of the turned corner";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuarterTurn,
    ::testing::Values(QuarterTurnCase{"Square", RECT{100, 100, 164, 164}, 131.5, 131.5},
                      QuarterTurnCase{"OddWidthEvenHeight", RECT{10, 20, 17, 30}, 13.0, 24.5},
                      // Wider than the 32-bit range: the centre must not come from a wrapped width.
                      QuarterTurnCase{"WiderThanThe32BitRange", RECT{-2147483647 - 1, 0, 2147483520, 64}, -64.5,
                                      31.5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::testing
