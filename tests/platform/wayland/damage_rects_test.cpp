// The damage a saver surface sends: every changed pixel covered, few rectangles, and for moving
// sprites a region over two frames that a wlroots compositor still repaints rectangle by rectangle,
// counted as the compositor counts it.

#include <gtest/gtest.h>

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/display/window_scaler.h"
#include "platform/wayland/damage_rects.h"

namespace fendra {
namespace {

// wlroots repaints the damage of the last two frames one rectangle at a time up to this many
// rectangles, and the rectangle around all of it beyond.
constexpr int kCompositorMostRects = 20;

class Region {
public:
    Region() { pixman_region32_init(&r_); }
    explicit Region(const std::vector<RECT>& rects) : Region() { Add(rects); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    ~Region() { pixman_region32_fini(&r_); }

    void Add(const std::vector<RECT>& rects)
    {
        for (const RECT& x : rects)
            pixman_region32_union_rect(&r_, &r_, x.left, x.top, static_cast<unsigned>(x.right - x.left),
                                       static_cast<unsigned>(x.bottom - x.top));
    }
    int Rects() { return pixman_region32_n_rects(&r_); }
    long long Area()
    {
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&r_, &n);
        long long area = 0;
        for (int i = 0; i < n; ++i)
            area += static_cast<long long>(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
        return area;
    }
    long long ExtentsArea()
    {
        const pixman_box32_t* e = pixman_region32_extents(&r_);
        return static_cast<long long>(e->x2 - e->x1) * (e->y2 - e->y1);
    }
    // Whether every pixel of `other` lies in this region.
    bool Covers(Region& other)
    {
        pixman_region32_t left;
        pixman_region32_init(&left);
        pixman_region32_subtract(&left, &other.r_, &r_);
        const bool covered = !pixman_region32_not_empty(&left);
        pixman_region32_fini(&left);
        return covered;
    }

private:
    pixman_region32_t r_;
};

struct JoinCase {
    const char* name;
    std::vector<RECT> rects;
    std::size_t most;
    std::vector<RECT> expected;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

bool ByPlace(const RECT& a, const RECT& b)
{
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
}

class Join : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Join, JoinsWhatWastesFewestPixels)
{
    const JoinCase& c = GetParam();
    std::vector<RECT> joined = JoinDamage(c.rects, c.most);
    std::vector<RECT> expected = c.expected;
    std::sort(joined.begin(), joined.end(), ByPlace);
    std::sort(expected.begin(), expected.end(), ByPlace);
    EXPECT_EQ(joined, expected) << "the rectangles sent for the damage";
}

// Bands of 100 rows, as far apart that no join of two of them is among those made at once.
constexpr RECT kTop {0, 0, 100, 100};
constexpr RECT kBelow {0, 100, 100, 200};
constexpr RECT kNear {150, 0, 250, 100};
constexpr RECT kFar {3000, 2000, 3100, 2100};

INSTANTIATE_TEST_SUITE_P(
    Cases, Join,
    ::testing::Values(JoinCase{"WithinTheBudgetNothingJoins", {kTop, kNear, kFar}, 5, {kTop, kNear, kFar}},
                      JoinCase{"EmptyRectanglesAreDropped", {kTop, {5, 5, 5, 9}, {7, 7, 9, 7}}, 5, {kTop}},
                      JoinCase{"BandsOfOneSpriteJoinWithoutWaste", {kFar, kTop, kNear, kBelow}, 3,
                               {{0, 0, 100, 200}, kNear, kFar}},
                      JoinCase{"NeighboursJoinBeforeDistantOnes", {kTop, kFar, kNear}, 2, {{0, 0, 250, 100}, kFar}},
                      JoinCase{"SmallGapsInARowJoinAtOnce",
                               {kTop, {110, 0, 200, 100}, {210, 0, 300, 100}, kFar, {3000, 0, 3100, 100}}, 4,
                               {{0, 0, 300, 100}, kFar, {3000, 0, 3100, 100}}},
                      JoinCase{"ABudgetOfOneIsTheBoundingBox", {kTop, kFar, kBelow}, 1, {{0, 0, 3100, 2100}}},
                      JoinCase{"ABudgetOfNoneStillSendsOne", {kTop, kBelow}, 0, {{0, 0, 100, 200}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames of a background with `count` sprites of 64 x 64 pixels moving a few pixels each frame, as the
// scaler of a 1920 x 1080 output reports their changes (in the 1440 x 1080 picture).
class SpriteFrames {
public:
    explicit SpriteFrames(int count) : frame_(640 * 480)
    {
        std::mt19937 random(7);
        for (int i = 0; i < count; ++i)
            sprites_.push_back({static_cast<int>(random() % 560), static_cast<int>(random() % 400),
                                static_cast<int>(random() % 7) - 3, static_cast<int>(random() % 5) - 2,
                                static_cast<std::uint16_t>(0x8000 | (random() & 0x7fff))});
        scaler_.Configure(640, 480, 1440, 1080, WindowScaler::Format::Xrgb8888, nullptr, 0);
        Draw();
        scaler_.Update(frame_.data(), 640);
    }

    std::vector<RECT> Next()
    {
        for (Sprite& s : sprites_) {
            s.x = std::clamp(s.x + s.dx, 0, 640 - 64);
            s.y = std::clamp(s.y + s.dy, 0, 480 - 64);
        }
        Draw();
        return scaler_.Update(frame_.data(), 640);
    }

private:
    struct Sprite {
        int x, y, dx, dy;
        std::uint16_t colour;
    };

    void Draw()
    {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                frame_[y * 640 + x] = static_cast<std::uint16_t>((y / 8) << 5);
        for (const Sprite& s : sprites_)
            for (int y = s.y; y < s.y + 64; ++y)
                for (int x = s.x + (y - s.y) / 4; x < s.x + 64 - (y - s.y) / 4; ++x)
                    frame_[y * 640 + x] = s.colour;
    }

    std::vector<std::uint16_t> frame_;
    std::vector<Sprite> sprites_;
    WindowScaler scaler_;
};

struct PopulationCase {
    const char* name;
    int sprites;
    // The most the repainted pixels may be of those of the rectangles around the changes.
    double mostShare;
};

void PrintTo(const PopulationCase& c, std::ostream* os) { *os << c.name; }

class SpriteDamage : public ::testing::TestWithParam<PopulationCase> {};

TEST_P(SpriteDamage, TwoFramesStayWithinWhatTheCompositorRepaintsRectangleByRectangle)
{
    const PopulationCase& c = GetParam();
    SpriteFrames frames(c.sprites);
    std::vector<RECT> before = FrameDamage(frames.Next(), {}, 8, kCompositorMostRects);
    long long repaintedArea = 0;
    long long aroundArea = 0;
    for (int i = 0; i < 30; ++i) {
        const std::vector<RECT> changed = frames.Next();
        const std::vector<RECT> sent = FrameDamage(changed, before, 8, kCompositorMostRects);
        ASSERT_LE(sent.size(), 8u) << "the rectangles sent for frame " << i;
        Region damage(sent);
        Region exact(changed);
        ASSERT_TRUE(damage.Covers(exact)) << "the damage sent for frame " << i << " covers every changed pixel";

        Region repainted(before);
        repainted.Add(sent);
        EXPECT_LE(repainted.Rects(), kCompositorMostRects)
            << "the region repainted for frame " << i << " and the one before, in rectangles";
        Region unjoined(before);
        unjoined.Add(changed);
        repaintedArea += repainted.Area();
        aroundArea += unjoined.ExtentsArea();
        before = sent;
    }
    EXPECT_LE(static_cast<double>(repaintedArea), c.mostShare * static_cast<double>(aroundArea))
        << "the pixels repainted over 30 frames against the rectangles around each frame's and the last one's";
}

TEST(SpriteDamage, TheChangesThemselvesAreMoreThanTheCompositorTakesOneByOne)
{
    // What the joining is for: the scaler's own rectangles of one frame are already too many.
    SpriteFrames frames(12);
    frames.Next();
    const std::vector<RECT> changed = frames.Next();
    Region exact(changed);
    EXPECT_GT(exact.Rects(), kCompositorMostRects) << "the rectangles of one frame's changes of 12 moving sprites";
}

TEST(RegionRects, CountsAsPixmanKeepsTheRegion)
{
    std::mt19937 random(11);
    const auto coordinate = [&random](int most) { return static_cast<int>(random() % static_cast<unsigned>(most)); };
    for (int round = 0; round < 300; ++round) {
        std::vector<RECT> a, b;
        for (std::vector<RECT>* list : {&a, &b})
            for (int i = coordinate(12); i > 0; --i) {
                // Coarse coordinates, so that edges often meet, runs touch and bands repeat.
                const int left = coordinate(20) * 8, top = coordinate(20) * 8;
                list->push_back({left, top, left + coordinate(10) * 8, top + coordinate(10) * 8});
            }
        Region region(a);
        region.Add(b);
        ASSERT_EQ(RegionRects(a, b), static_cast<std::size_t>(region.Rects()))
            << "the rectangles of the region of round " << round;
    }
}

// One sprite's changes fill most of the rectangle around them; sprites spread over the picture leave
// most of theirs unchanged.
INSTANTIATE_TEST_SUITE_P(Population, SpriteDamage,
                         ::testing::Values(PopulationCase{"OneSprite", 1, 0.95}, PopulationCase{"FourSprites", 4, 0.2},
                                           PopulationCase{"TwelveSprites", 12, 0.55},
                                           PopulationCase{"TwentyFourSprites", 24, 0.65}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
