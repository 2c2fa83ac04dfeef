// AddSprite: the slot it takes, the random numbers it draws and what it makes of them.

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "saver_fakes.h"

namespace fendra::testing {
namespace {

// The eight draws of one spawn, in the order they are made, and the sprite they give.
const std::deque<float> kDraws = {0.25f, 0.5f, 0.0f, 0.99f, 0.75f, 0.5f, 0.3f, 0.5f};

// The sprite that kDraws must give. Draws one and two place it: 0.25 x 640 = 160 and 0.5 x 480 =
// 240. The third, 0.0, gives the lowest sideways speed, 60, and the seventh goes unchanged into
// Alpha. Angle is a parameter because no draw sets it.
Sprite SpawnedFromDraws(float angle)
{
    Sprite s;
    s.Live = true;
    s.X = 160.0f;
    s.Y = 240.0f;
    s.VelocityX = 60.0f;
    s.VelocityY = 184.0f;            // floor(0.99 x 126 + 60)
    s.AngularVelocity = -5.2f;       // r 0.75 > 0.5 turns left; floor(0.5 x 75 + 15) / 10
    s.Red = s.Green = s.Blue = 1.0f;
    s.Alpha = 0.3f;
    s.Width = 64;
    s.Height = 64;
    s.Scale = 1.7f;                  // floor(0.5 x 25 + 5) / 10
    s.ScaleRate = 1.0f;
    s.AlphaRate = -1.0f;
    s.Angle = angle;
    return s;
}

// A free slot with leftovers: X = 7 must be overwritten by a spawn, while Angle must survive it.
Sprite Retired(float angle)
{
    Sprite s = LiveSprite();
    s.Live = false;
    s.Angle = angle;
    s.X = 7.0f;
    return s;
}

// An expectedIndex equal to the size of before means that the table must grow.
struct SlotCase {
    const char* name;
    std::vector<Sprite> before;
    std::size_t expectedIndex;
};

// GoogleTest calls this to describe the parameter in its output, by name instead of raw bytes.
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class AddSpriteSlot : public ::testing::TestWithParam<SlotCase> {};

TEST_P(AddSpriteSlot, TakesTheLowestFreeSlotOrGrowsAtTheEnd)
{
    const SlotCase& c = GetParam();
    SaverHarness h;
    LoadPictures(h.run);
    h.state().Sprites = c.before;
    h.host.toolkit.randoms = kDraws;

    h.form.AddSprite();

    const auto& after = h.state().Sprites;
    // Two live slots and index 2 give max(2, 3) = 3; three slots and index 1 stay at max(3, 2) =
    // 3.
    const std::size_t expectedSize = std::max(c.before.size(), c.expectedIndex + 1);
    ASSERT_EQ(after.size(), expectedSize) << "the table grows only when every slot is live, by one slot";
    const float keptAngle = c.expectedIndex < c.before.size() ? c.before[c.expectedIndex].Angle : 0.0f;
    EXPECT_EQ(after[c.expectedIndex], SpawnedFromDraws(keptAngle))
        << "the chosen slot holds the new sprite, keeping only its old Angle";
    for (std::size_t i = 0; i < c.before.size(); ++i) {
        if (i != c.expectedIndex) {
            EXPECT_EQ(after[i], c.before[i]) << "slot " << i << " is not touched";
        }
    }
}

// In the third case slots 1 and 2 are both free, and their angles 1.25 and 2.0 tell which one was
// taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddSpriteSlot,
    ::testing::Values(SlotCase{"FreshTable", {Sprite{}}, 0},
                      SlotCase{"AllLiveGrowsAtTheEnd", {LiveSprite(), LiveSprite()}, 2},
                      SlotCase{"LowestFreeSlotReusedKeepingItsAngle", {LiveSprite(), Retired(1.25f), Retired(2.0f)}, 1},
                      SlotCase{"FreeSlotAfterLiveOnes", {LiveSprite(), LiveSprite(), Retired(-3.5f)}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddSprite, ReseedsOnceThenDrawsExactlyEightNumbers)
{
    SaverHarness h;
    LoadPictures(h.run);
    h.state().Sprites.assign(1, Sprite{});
    h.form.AddSprite();
    const std::vector<std::string> expected = {"Randomize()", "Rnd()", "Rnd()", "Rnd()", "Rnd()",
                                               "Rnd()",       "Rnd()", "Rnd()", "Rnd()"};
    // Comparing the whole list also catches a ninth draw, a second reseed or a change of order.
    EXPECT_EQ(h.host.toolkit.calls, expected) << "a reseed from the clock, then eight draws";
}

struct RangeCase {
    const char* name;
    float r;
    Sprite expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// Starts from the kDraws sprite for the fields that do not depend on a draw, then replaces the
// seven that do. Eight draws fill seven fields because the spin takes two, one for direction and
// one for speed.
Sprite FromEqualDraws(float x, float y, float vx, float vy, float av, float alpha, float scale)
{
    Sprite s = SpawnedFromDraws(0.0f);
    s.X = x;
    s.Y = y;
    s.VelocityX = vx;
    s.VelocityY = vy;
    s.AngularVelocity = av;
    s.Alpha = alpha;
    s.Scale = scale;
    return s;
}

class AddSpriteRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AddSpriteRange, EveryDrawEqualGivesTheEndsOfTheRanges)
{
    const RangeCase& c = GetParam();
    SaverHarness h;
    LoadPictures(h.run);
    h.state().Sprites.assign(1, Sprite{});
    h.host.toolkit.randoms = std::deque<float>(8, c.r);
    h.form.AddSprite();
    EXPECT_EQ(h.state().Sprites[0], c.expected) << "all eight draws equal to " << c.r;
}

constexpr float kLargestDraw = 0.99999994f; // the largest float below 1

// With 0.5 the spin is positive, because only a draw above 0.5 turns left. The largest draw shows
// that the upper ends are not reached: floor(0.99999994 x 75 + 15) = 89, so the spin is -8.9 and
// not -9.0, and the scale is 2.9 and not 3.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddSpriteRange,
    ::testing::Values(
        RangeCase{"Zero", 0.0f, FromEqualDraws(0.0f, 0.0f, 60.0f, 60.0f, 1.5f, 0.0f, 0.5f)},
        RangeCase{"HalfSpinsRight", 0.5f, FromEqualDraws(320.0f, 240.0f, 125.0f, 123.0f, 5.2f, 0.5f, 1.7f)},
        RangeCase{"LargestBelowOne", kLargestDraw,
                  FromEqualDraws(static_cast<float>(kLargestDraw * 640.0), static_cast<float>(kLargestDraw * 480.0),
                                 190.0f, 185.0f, -8.9f, kLargestDraw, 2.9f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddSprite, WithoutASurfaceTableStopsAtTheSizeLookUp)
{
    SaverHarness h;
    // LoadPictures is left out here, so the size look-up has no surface to read.
    h.state().Sprites.assign(1, Sprite{});
    h.host.toolkit.randoms = kDraws;
    EXPECT_THROW(h.form.AddSprite(), HostError) << "the failure passes to the caller";
    // Live stays true in the expected sprite: the slot is already taken when the look-up throws.
    Sprite expected = SpawnedFromDraws(0.0f);
    expected.Width = 0;
    expected.Height = 0;
    expected.Scale = 0.0f;
    expected.ScaleRate = 0.0f;
    expected.AlphaRate = 0.0f;
    EXPECT_EQ(h.state().Sprites[0], expected) << "the fields before the look-up are set, the ones after are not";
}

} // namespace
} // namespace fendra::testing
