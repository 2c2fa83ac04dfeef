// HandleSprites: moving, bouncing, spinning, pulsing, fading and the fifteen arguments of each draw.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "saver_fakes.h"

namespace fendra::testing {
namespace {

class Motion : public ::testing::Test {
protected:
    // Runs one motion step over `sprites` with the given frame time; returns the table after it.
    const SpriteTable& Step(SpriteTable sprites, double frameTime)
    {
        h.state().Sprites = std::move(sprites);
        h.state().FrameTime = frameTime;
        h.form.HandleSprites();
        return h.state().Sprites;
    }
    SaverHarness h;
};

TEST_F(Motion, FirstFrameMovesNothingButDrawsEveryLiveSprite)
{
    Sprite a = LiveSprite();
    a.X = 100.0f;
    a.VelocityX = 150.0f;
    a.AngularVelocity = 3.0f;
    Sprite b = a;
    b.X = 200.0f;
    const SpriteTable after = Step({a, b}, 0.0);
    EXPECT_EQ(after, (SpriteTable{a, b})) << "with FrameTime 0 nothing moves, spins, pulses or fades";
    EXPECT_EQ(h.render.draws.size(), 2u) << "both live sprites are drawn";
}

TEST_F(Motion, FreeSlotsAreNeitherMovedNorDrawnAndTheSceneIsAlwaysBracketed)
{
    Sprite free = LiveSprite();
    free.Live = false;
    free.VelocityX = 100.0f;
    const SpriteTable after = Step({free, free}, 0.5);
    EXPECT_EQ(after, (SpriteTable{free, free})) << "free slots keep their values";
    EXPECT_TRUE(h.render.draws.empty()) << "free slots are not drawn";
    EXPECT_EQ(h.calls(), (std::vector<std::string>{"BeginScene()", "EndScene()"}))
        << "the scene brackets come even when no sprite is live";
}

TEST_F(Motion, DrawsOneCallWithHalvesGoingToEven)
{
    Sprite s = LiveSprite();
    s.X = 10.5f;
    s.Y = 20.25f;
    s.Scale = 0.5078125f; // 64 x Scale = 32.5, which goes to 32
    s.Height = 67;        // 67 x Scale = 34.0234375, which goes to 34
    s.Alpha = 0.75f;
    s.Angle = 1.5f;
    s.Additive = true;
    Step({s}, 0.0);
    ASSERT_EQ(h.render.draws.size(), 1u);
    const DrawCall expected{.SurfaceIndex = 0,
                            .X = 10.5f,
                            .Y = 20.25f,
                            .SrcWidth = 64,
                            .SrcHeight = 67,
                            .DestWidth = 32,
                            .DestHeight = 34,
                            .Additive = false,
                            .Alpha = 0.75f,
                            .Red = 1.0f,
                            .Green = 1.0f,
                            .Blue = 1.0f,
                            .Angle = 1.5f};
    EXPECT_EQ(h.render.draws[0], expected) << "surface, position, source size and origin, scaled size, the "
                                              "cleared Additive, alpha, colour factors and angle";

    Sprite t = LiveSprite();
    t.Scale = 0.5234375f; // 64 x Scale = 33.5, which goes to 34
    h.render.draws.clear();
    Step({t}, 0.0);
    EXPECT_EQ(h.render.draws[0].DestWidth, 34) << "33.5 goes to the even neighbour 34";
    EXPECT_EQ(h.render.draws[0].DestHeight, 34) << "33.5 goes to the even neighbour 34";
}

TEST_F(Motion, SpritesAreDrawnInSlotOrderEachAfterItsOwnMove)
{
    Sprite a = LiveSprite();
    a.VelocityX = 100.0f;
    Sprite b = LiveSprite();
    b.X = 300.0f;
    b.VelocityX = -100.0f;
    Step({a, b}, 0.5);
    ASSERT_EQ(h.render.draws.size(), 2u);
    EXPECT_EQ(h.render.draws[0].X, 50.0f) << "slot 0 first, already moved";
    EXPECT_EQ(h.render.draws[1].X, 250.0f) << "slot 1 second, already moved";
}

struct BounceCase {
    const char* name;
    float x, y, vx, vy;
    double frameTime;
    float expectedX, expectedY, expectedVx, expectedVy;
};

void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }

class Bounce : public Motion, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bounce, PutsTheSpriteOnTheEdgeAndTurnsThatComponent)
{
    const BounceCase& c = GetParam();
    Sprite s = LiveSprite();
    s.ScaleRate = 0.0f; // the limits stay where they are: 640 - 64 = 576 and 480 - 64 = 416
    s.X = c.x;
    s.Y = c.y;
    s.VelocityX = c.vx;
    s.VelocityY = c.vy;
    const Sprite after = Step({s}, c.frameTime)[0];
    EXPECT_EQ(after.X, c.expectedX) << "X after the step";
    EXPECT_EQ(after.Y, c.expectedY) << "Y after the step";
    EXPECT_EQ(after.VelocityX, c.expectedVx) << "VelocityX after the step";
    EXPECT_EQ(after.VelocityY, c.expectedVy) << "VelocityY after the step";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounce,
    ::testing::Values(BounceCase{"RightEdge", 570.0f, 100.0f, 100.0f, 10.0f, 0.1, 576.0f, 101.0f, -100.0f, 10.0f},
                      BounceCase{"LeftEdge", 5.0f, 100.0f, -100.0f, 10.0f, 0.1, 0.0f, 101.0f, 100.0f, 10.0f},
                      BounceCase{"BottomEdge", 100.0f, 410.0f, 10.0f, 100.0f, 0.1, 101.0f, 416.0f, 10.0f, -100.0f},
                      BounceCase{"TopEdge", 100.0f, 5.0f, 10.0f, -100.0f, 0.1, 101.0f, 0.0f, 10.0f, 100.0f},
                      BounceCase{"Corner", 570.0f, 5.0f, 100.0f, -100.0f, 0.1, 576.0f, 0.0f, -100.0f, 100.0f},
                      BounceCase{"ExactlyOnTheLimitIsNoBounce", 566.0f, 406.0f, 100.0f, 100.0f, 0.1, 576.0f, 416.0f,
                                 100.0f, 100.0f},
                      BounceCase{"ExactlyOnZeroIsNoBounce", 10.0f, 10.0f, -100.0f, -100.0f, 0.1, 0.0f, 0.0f, -100.0f,
                                 -100.0f},
                      BounceCase{"StartBeyondTheLimit", 639.0f, 479.0f, 60.0f, 60.0f, 0.0, 576.0f, 416.0f, -60.0f,
                                 -60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, TheRightLimitShrinksWhileTheSpriteGrows)
{
    // On the right edge and growing faster than it moves away, the sprite is put back on the limit in
    // every frame, and its speed changes sign in every such frame.
    Sprite s = LiveSprite();
    s.Scale = 1.25f;
    s.ScaleRate = 1.0f;
    s.X = 576.0f;
    s.VelocityX = -10.0f;
    SpriteTable table{s};
    for (int frame = 1; frame <= 4; ++frame) {
        const float before = table[0].VelocityX;
        // The limit is taken with the Scale the sprite has before this frame's pulse.
        const float limit = 640.0f - 64.0f * table[0].Scale;
        table = Step(table, 0.25);
        EXPECT_EQ(table[0].X, limit) << "frame " << frame << ": back on the shrunk limit";
        EXPECT_EQ(table[0].VelocityX, -before) << "frame " << frame << ": the speed turned";
    }
}

// Width x Scale is a 32-bit product, both in the bounce limits and in the drawn size: the cases are
// ones where a product taken in double would give a different limit or a different whole size.
struct FloatProductCase {
    const char* name;
    std::int16_t size;
    float scale, x, y;
    float expectedX, expectedY;
    std::int16_t expectedDestSize;
};

void PrintTo(const FloatProductCase& c, std::ostream* os) { *os << c.name; }

class FloatProduct : public Motion, public ::testing::WithParamInterface<FloatProductCase> {};

TEST_P(FloatProduct, WidthTimesScaleIsTakenInFloat)
{
    const FloatProductCase& c = GetParam();
    Sprite s = LiveSprite();
    s.Width = s.Height = c.size;
    s.Scale = c.scale;
    s.X = c.x;
    s.Y = c.y;
    const Sprite after = Step({s}, 0.0)[0];
    EXPECT_EQ(after.X, c.expectedX) << "X put on 640 - Width x Scale, taken in float (or left alone)";
    EXPECT_EQ(after.Y, c.expectedY) << "Y put on 480 - Height x Scale, taken in float (or left alone)";
    ASSERT_EQ(h.render.draws.size(), 1u);
    EXPECT_EQ(h.render.draws[0].DestWidth, c.expectedDestSize) << "Width x Scale in float, halves to even";
    EXPECT_EQ(h.render.draws[0].DestHeight, c.expectedDestSize) << "Height x Scale in float, halves to even";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatProduct,
    ::testing::Values(
        // 50 x 2.56100011 is 128.050005 in float; in double the limits would end ...332 instead of ...334.
        FloatProductCase{"BounceLimits", 50, 0x1.47cedap+1f, 600.0f, 450.0f, 0x1.fff334p+8f, 0x1.5ff334p+8f, 128},
        // 5 x 0.699999988 is exactly 3.5 in float, which goes to 4; in double it is below 3.5 and gives 3.
        FloatProductCase{"DrawnSize", 5, 0.7f, 100.0f, 100.0f, 100.0f, 100.0f, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct PulseCase {
    const char* name;
    float scale, rate;
    double frameTime;
    float expectedScale, expectedRate;
};

void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }

class Pulse : public Motion, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(Pulse, TurnsAtTheBoundsWithoutClamping)
{
    const PulseCase& c = GetParam();
    Sprite s = LiveSprite();
    s.Scale = c.scale;
    s.ScaleRate = c.rate;
    const Sprite after = Step({s}, c.frameTime)[0];
    EXPECT_EQ(after.Scale, c.expectedScale) << "Scale after the step";
    EXPECT_EQ(after.ScaleRate, c.expectedRate) << "ScaleRate after the step";
}

const float kAboveSmallest = std::nextafter(0.4f, 1.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, Pulse,
    ::testing::Values(PulseCase{"ReachesExactly2_5", 2.0f, 1.0f, 0.5, 2.5f, -1.0f},
                      PulseCase{"Passes2_5Unclamped", 2.4f, 1.0f, 0.5, 2.9f, -1.0f},
                      PulseCase{"Below2_5KeepsGrowing", 2.0f, 1.0f, 0.25, 2.25f, 1.0f},
                      PulseCase{"StartsAbove2_5", 2.9f, 1.0f, 0.0, 2.9f, -1.0f},
                      // 0.4 is the float nearest to 0.4; the step lands on it exactly.
                      PulseCase{"ReachesExactly0_4", 0.9f, -1.0f, static_cast<double>(0.9f) - static_cast<double>(0.4f),
                                0.4f, 1.0f},
                      PulseCase{"JustAbove0_4KeepsShrinking", 0.9f, -1.0f,
                                static_cast<double>(0.9f) - static_cast<double>(kAboveSmallest), kAboveSmallest, -1.0f},
                      PulseCase{"PassesZeroUnclamped", 0.2f, -1.0f, 0.5, static_cast<float>(0.2f - 0.5), 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct FadeCase {
    const char* name;
    float alpha, rate;
    double frameTime;
    float expectedAlpha, expectedRate;
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

class Fade : public Motion, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fade, ClampsToZeroAndOneAndTurns)
{
    const FadeCase& c = GetParam();
    Sprite s = LiveSprite();
    s.Alpha = c.alpha;
    s.AlphaRate = c.rate;
    const Sprite after = Step({s}, c.frameTime)[0];
    EXPECT_EQ(after.Alpha, c.expectedAlpha) << "Alpha after the step";
    EXPECT_EQ(after.AlphaRate, c.expectedRate) << "AlphaRate after the step";
    ASSERT_EQ(h.render.draws.size(), 1u);
    EXPECT_EQ(h.render.draws[0].Alpha, c.expectedAlpha) << "the draw gets the clamped Alpha";
}

INSTANTIATE_TEST_SUITE_P(Cases, Fade,
                         ::testing::Values(FadeCase{"PassesOne", 0.75f, 1.0f, 0.5, 1.0f, -1.0f},
                                           FadeCase{"ReachesOne", 0.5f, 1.0f, 0.5, 1.0f, -1.0f},
                                           FadeCase{"PassesZero", 0.25f, -1.0f, 0.5, 0.0f, 1.0f},
                                           FadeCase{"ReachesZero", 0.5f, -1.0f, 0.5, 0.0f, 1.0f},
                                           FadeCase{"InBetween", 0.5f, -1.0f, 0.25, 0.25f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, SpinsWithoutBringingTheAngleBack)
{
    Sprite s = LiveSprite();
    s.Angle = 6.0f;
    s.AngularVelocity = 8.0f;
    EXPECT_EQ(Step({s}, 0.5)[0].Angle, 10.0f) << "the angle grows past 2 pi";
}

TEST_F(Motion, ProductsAreTakenInDoubleAndStoredAsFloat)
{
    Sprite s = LiveSprite();
    s.ScaleRate = 0.0f;
    s.X = 100.1f;
    s.VelocityX = 61.0f;
    const double frameTime = 1.0 / 60.0;
    EXPECT_EQ(Step({s}, frameTime)[0].X, static_cast<float>(static_cast<double>(100.1f) + 61.0 * frameTime))
        << "X + VelocityX x FrameTime in double, rounded once to float";
}

// Each step adds a product with the frame time: the product and the sum are taken in double and the
// sum is rounded to float once. In each case below a float sum of the product rounded to float first
// lands one step away (given in the comment), so a step that rounds twice is caught; the last two
// catch a step taken wholly in float too.
struct RoundOnceCase {
    const char* name;
    Sprite before;
    double frameTime;
    float Sprite::*field;
    float expected;
};

void PrintTo(const RoundOnceCase& c, std::ostream* os) { *os << c.name; }

Sprite With(float Sprite::*field, float value, float Sprite::*rate, float rateValue)
{
    Sprite s = LiveSprite();
    s.ScaleRate = 0.0f;
    s.AlphaRate = 0.0f;
    s.*field = value;
    s.*rate = rateValue;
    return s;
}

class RoundOnce : public Motion, public ::testing::WithParamInterface<RoundOnceCase> {};

TEST_P(RoundOnce, SumsInDoubleAndRoundsToFloatOnce)
{
    const RoundOnceCase& c = GetParam();
    EXPECT_EQ(Step({c.before}, c.frameTime)[0].*c.field, c.expected)
        << "the field plus its rate x FrameTime, in double, rounded once to float";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundOnce,
    ::testing::Values(
        // 1 + 100/60; rounded twice, 0x1.555554p+1.
        RoundOnceCase{"X", With(&Sprite::X, 1.0f, &Sprite::VelocityX, 100.0f), 1.0 / 60.0, &Sprite::X, 0x1.555556p+1f},
        // 2 + 100/60; rounded twice, 0x1.d55554p+1.
        RoundOnceCase{"Y", With(&Sprite::Y, 2.0f, &Sprite::VelocityY, 100.0f), 1.0 / 60.0, &Sprite::Y, 0x1.d55556p+1f},
        // 1 + 11/60; rounded twice, or taken wholly in float from the frame time in float, 0x1.2eeefp+0.
        RoundOnceCase{"XNotInFloat", With(&Sprite::X, 1.0f, &Sprite::VelocityX, 11.0f), 1.0 / 60.0, &Sprite::X,
                      0x1.2eeeeep+0f},
        RoundOnceCase{"YNotInFloat", With(&Sprite::Y, 1.0f, &Sprite::VelocityY, 11.0f), 1.0 / 60.0, &Sprite::Y,
                      0x1.2eeeeep+0f},
        // 1 + 9 x 0.02; rounded twice, 0x1.2e147cp+0.
        RoundOnceCase{"Angle", With(&Sprite::Angle, 1.0f, &Sprite::AngularVelocity, 9.0f), 0.02, &Sprite::Angle,
                      0x1.2e147ap+0f},
        // 0.25 + 0.029; rounded twice, 0x1.1db22cp-2.
        RoundOnceCase{"Scale", With(&Sprite::Scale, 0.25f, &Sprite::ScaleRate, 1.0f), 0.029, &Sprite::Scale,
                      0x1.1db22ep-2f},
        // 0.5 - 0.029; rounded twice, 0x1.e24dd4p-2.
        RoundOnceCase{"Alpha", With(&Sprite::Alpha, 0.5f, &Sprite::AlphaRate, -1.0f), 0.029, &Sprite::Alpha,
                      0x1.e24dd2p-2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, ADeviceFailurePassesToTheCaller)
{
    h.render.failing = {"BeginScene"};
    h.state().Sprites = {LiveSprite()};
    EXPECT_THROW(h.form.HandleSprites(), HostError) << "a failing BeginScene leaves HandleSprites";
}

} // namespace
} // namespace fendra::testing
