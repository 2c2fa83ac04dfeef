// The fast rasterizer draws exactly what the plain one draws, on thousands of randomised scenes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "platform/pixels/raster.h"
#include "platform/pixels/simd.h"

namespace fendra::dx_detail {
namespace {

TEST(Div255Fast, EqualsDivisionForEverySixteenBitValue)
{
    // The counter is an int because a 16-bit one would wrap from 65535 back to 0 and the loop
    // would never end.
    for (int x = 0; x <= 65535; ++x)
        ASSERT_EQ(Div255Fast(static_cast<std::uint16_t>(x)), x / 255) << "x = " << x;
}

// One random drawing job. The texture points into the texels vector, so a Scene may be moved,
// which keeps the vector's storage, but a copy's texture would still point at the texels of the
// Scene it was copied from.
struct Scene {
    std::vector<std::uint16_t> target;
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> texels;
    RasterTexture texture;
    bool textured = true;
    RasterState state;
    std::uint32_t cull = D3DCULL_CCW;
    std::vector<D3DTLVERTEX> vertices; // a triangle list
};

// Every choice comes from one seeded engine, so a seed gives the same sequence of scenes again
// with the same standard library. Adding, removing or reordering a draw changes everything drawn
// after it, including all later scenes.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    Scene Make()
    {
        Scene s;
        // Sizes start at 1 and are mostly no multiple of a vector's width, so rows shorter than
        // one vector and leftover pixels at a row's end both occur.
        s.width = Int(1, 97);
        s.height = Int(1, 71);
        s.target.resize(static_cast<std::size_t>(s.width) * s.height);
        for (auto& p : s.target)
            p = Pixel();
        // The added entries are zero, and they stay part of the vector, so the comparison at the
        // end of each scene covers them too.
        s.target.resize(s.target.size() + 16); // the padding surfaces keep for vector writes
        static constexpr int kSizes[] = {1, 2, 4, 8, 16, 32, 64, 3, 5, 48};
        // Width and height are picked separately, so a texture may be 64 by 3. The sizes 3, 5 and
        // 48 are no powers of two, and wrapping a coordinate by masking bits would go wrong on
        // them.
        const int tw = kSizes[Int(0, 9)], th = kSizes[Int(0, 9)];
        s.texels.resize(static_cast<std::size_t>(tw) * th);
        // About a quarter of the texels are set to the key on purpose. Among 65536 random values
        // it would hardly turn up, and the colour key would go untested.
        const std::uint16_t key = Chance(0.5) ? 0 : Pixel();
        for (auto& p : s.texels)
            p = Chance(0.25) ? key : Pixel();
        s.texels.resize(s.texels.size() + 16); // the padding surfaces keep for vector reads
        // The pointer is taken after the last resize, because a resize may move the storage and
        // leave an earlier pointer dangling.
        s.texture = RasterTexture{s.texels.data(), tw, th, Chance(0.8), key};
        s.textured = Chance(0.9);
        RasterState& st = s.state;
        static constexpr std::uint32_t kBlends[] = {D3DBLEND_ZERO, D3DBLEND_ONE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
        static constexpr std::uint32_t kOps[] = {D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE,
                                                D3DTOP_ADD};
        st.alphaBlend = Chance(0.7);
        // Most scenes draw as the saver does; the rest try every other combination.
        if (Chance(0.5)) {
            // The colour operation and all the arguments keep RasterState's defaults in this
            // branch.
            st.srcBlend = D3DBLEND_SRCALPHA;
            st.destBlend = D3DBLEND_INVSRCALPHA;
            st.alphaOp = D3DTOP_SELECTARG2;
        } else {
            st.srcBlend = kBlends[Int(0, 3)];
            st.destBlend = kBlends[Int(0, 3)];
            // The index starts at 1, so the colour operation is never D3DTOP_DISABLE, while the
            // alpha operation below may be.
            st.colorOp = kOps[Int(1, 4)];
            st.colorArg1 = static_cast<std::uint32_t>(Int(0, 3));
            st.colorArg2 = static_cast<std::uint32_t>(Int(0, 3));
            st.alphaOp = kOps[Int(0, 4)];
            st.alphaArg1 = static_cast<std::uint32_t>(Int(0, 3));
            st.alphaArg2 = static_cast<std::uint32_t>(Int(0, 3));
        }
        st.colorKey = Chance(0.8);
        st.shadeMode = Chance(0.5) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT;
        st.textureFactor = Argb();
        s.cull = static_cast<std::uint32_t>(Int(1, 3));
        const int triangles = Int(1, 4);
        // One shared colour makes Gouraud shading constant over a triangle; separate colours make
        // it interpolate. A quad has one colour in every case.
        const bool sameColour = Chance(0.7);
        const std::uint32_t colour = Argb();
        if (Chance(0.5)) {
            AddQuad(s, colour);
        } else {
            for (int i = 0; i < 3 * triangles; ++i) {
                D3DTLVERTEX v;
                v.sx = Coordinate(s.width);
                v.sy = Coordinate(s.height);
                v.rhw = 1;
                v.color = sameColour ? colour : Argb();
                // Coordinates reach well outside 0 to 1 on both sides, negative ones included, so
                // texture addressing beyond the edges is covered.
                v.tu = Real(-2.5, 3.5);
                v.tv = Real(-2.5, 3.5);
                s.vertices.push_back(v);
            }
        }
        return s;
    }

private:
    // A turned, scaled square like a sprite's, as two triangles of a strip.
    void AddQuad(Scene& s, std::uint32_t colour)
    {
        // The centre may lie up to 10 pixels outside the target and the half side may reach 60, so
        // many quads are cut by an edge or cover a small target whole.
        const double cx = Real(-10, s.width + 10), cy = Real(-10, s.height + 10);
        // A fifth of the quads are unturned. Their edges run exactly along rows and columns, where
        // a rule for pixels on an edge matters most.
        const double half = Real(1, 60), angle = Chance(0.2) ? 0.0 : Real(-7, 7);
        const double c = std::cos(angle), sn = std::sin(angle);
        const double corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
        // 65/64 ends one texel past the edge of a 64-texel texture: 65/64 * 64 = 65. The other
        // half of the quads get an arbitrary end between 0.5 and 2.
        const float end = Chance(0.5) ? 65.0f / 64.0f : static_cast<float>(Real(0.5, 2));
        D3DTLVERTEX q[4];
        for (int i = 0; i < 4; ++i) {
            const double dx = corners[i][0] * half, dy = corners[i][1] * half;
            q[i].sx = static_cast<float>(cx + dx * sn + dy * c);
            q[i].sy = static_cast<float>(cy + dy * sn - dx * c);
            q[i].rhw = 1;
            q[i].color = colour;
            q[i].tu = corners[i][0] < 0 ? 0.0f : end;
            q[i].tv = corners[i][1] < 0 ? 0.0f : end;
        }
        // The second triangle is listed as 1, 3, 2 so that it winds the same way as 0, 1, 2;
        // culling then keeps or drops both halves together.
        for (int i : {0, 1, 2, 1, 3, 2})
            s.vertices.push_back(q[i]);
    }

    // Both bounds are included, so an index into an array of ten runs from 0 to 9.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool Chance(double p) { return Real(0, 1) < p; }
    std::uint16_t Pixel() { return static_cast<std::uint16_t>(Int(0, 0xFFFF)); }
    // An int cannot hold 0xFFFFFFFF, so the upper 31 bits and the lowest bit are drawn separately:
    // 0x7FFFFFFF * 2 + 1 gives the largest value.
    std::uint32_t Argb() { return static_cast<std::uint32_t>(Int(0, 0x7FFFFFFF)) * 2u + static_cast<std::uint32_t>(Int(0, 1)); }
    float Coordinate(int size)
    {
        // Of the coordinates, 30% are rounded to whole pixels, 21% (0.7 * 0.3) to halves, and the
        // rest stay as drawn. For example, 10.3 becomes 10, 10.5 or stays 10.3. Whole and half
        // values put vertices and edges exactly on pixel corners and centres, where ties must be
        // broken alike.
        const double v = Real(-30, size + 30);
        return static_cast<float>(Chance(0.3) ? std::round(v) : Chance(0.3) ? std::round(v * 2) / 2 : v);
    }

    std::mt19937 rng_;
};

class FastRasterizer : public ::testing::TestWithParam<VectorCode> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so the vector code is not selected and the test body does
        // not run.
        if (GetParam() == VectorCode::Avx512 && !HasAvx512())
            GTEST_SKIP() << "this processor has no AVX-512";
        UseVectorCode(GetParam());
    }
    // Selects Avx512 again after each test, so that a choice of Portable or Avx2 does not carry
    // over into the tests that follow.
    void TearDown() override { UseVectorCode(VectorCode::Avx512); }
};

TEST_P(FastRasterizer, DrawsWhatThePlainOneDraws)
{
    // The vector code is added to the seed, so each variant draws scenes of its own.
    Generator generator(20261220 + static_cast<unsigned>(GetParam()));
    int fastTriangles = 0, saverLike = 0;
    for (int scene = 0; scene < 4000; ++scene) {
        Scene s = generator.Make();
        std::vector<std::uint16_t> plain = s.target, fast = s.target;
        const RasterTarget plainTarget{plain.data(), s.width, s.height};
        const RasterTarget fastTarget{fast.data(), s.width, s.height};
        const RasterTexture* texture = s.textured ? &s.texture : nullptr;
        for (std::size_t i = 0; i + 2 < s.vertices.size(); i += 3) {
            // One setup serves both rasterizers, so what is compared is the filling of pixels and
            // not the setup itself.
            const TriangleSetup setup = SetupTriangle(plainTarget, texture, s.state, s.cull, true, s.vertices[i],
                                                      s.vertices[i + 1], s.vertices[i + 2]);
            RasterizePlain(plainTarget, texture, s.state, setup);
            // A false result means the fast code declined the triangle. The plain code then draws
            // it on the fast copy, so that both copies stay equal beneath the triangles that
            // follow and may blend over them.
            if (RasterizeFast(fastTarget, texture, s.state, setup)) {
                fastTriangles += setup.visible;
                saverLike += setup.visible && s.state.srcBlend == D3DBLEND_SRCALPHA &&
                             s.state.destBlend == D3DBLEND_INVSRCALPHA;
            } else {
                RasterizePlain(fastTarget, texture, s.state, setup);
            }
        }
        // In a failure message, a row equal to or above the scene's height points to a write into
        // the padding.
        for (std::size_t p = 0; p < plain.size(); ++p) // the padding too: it must stay as it was
            ASSERT_EQ(fast[p], plain[p]) << "scene " << scene << ", pixel (" << p % s.width << ", " << p / s.width << ")";
    }
    // These two counts keep the comparison meaningful: if RasterizeFast declined everything, the
    // plain code would be compared with itself and every scene would pass.
    EXPECT_GT(fastTriangles, 2000) << "the fast path drew a good share of the triangles";
    EXPECT_GT(saverLike, 500) << "many of them blended as the saver does";
}

// The fast code may keep what it derived from a texture between triangles; a texture changed in place
// must be drawn with its new texels.
TEST_P(FastRasterizer, DrawsATextureChangedInPlaceWithItsNewTexels)
{
    constexpr int kWidth = 64, kHeight = 48, kSize = 16;
    std::mt19937 rng(5);
    const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::uint16_t> texels(kSize * kSize + 16);
    for (auto& t : texels)
        t = static_cast<std::uint16_t>(any(0, 0xFFFF));
    // The texture keeps the same address, size and key through all rounds, so nothing but the
    // texels themselves tells that it changed.
    const RasterTexture texture{texels.data(), kSize, kSize, true, 0};
    RasterState state;
    state.alphaBlend = true;
    state.srcBlend = D3DBLEND_SRCALPHA;
    state.destBlend = D3DBLEND_INVSRCALPHA;
    state.alphaOp = D3DTOP_SELECTARG2;
    state.colorKey = true;
    // A square magnified about 2.7 times and turned, as a sprite is, past the texture's edge by a texel.
    D3DTLVERTEX q[4];
    const double corners[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        // The square is 46 pixels wide and spans 17 texels (17/16 * 16), which gives the 2.7
        // pixels per texel.
        const double dx = corners[i][0] * 23, dy = corners[i][1] * 23, c = std::cos(0.4), sn = std::sin(0.4);
        q[i].sx = static_cast<float>(32 + dx * c - dy * sn);
        q[i].sy = static_cast<float>(24 + dx * sn + dy * c);
        q[i].rhw = 1;
        q[i].color = 0xB0FFFFFFu;
        q[i].tu = corners[i][0] < 0 ? 0.0f : 17.0f / 16.0f;
        q[i].tv = corners[i][1] < 0 ? 0.0f : 17.0f / 16.0f;
    }
    std::vector<std::uint16_t> plain(kWidth * kHeight + 16), fast;
    for (auto& p : plain)
        p = static_cast<std::uint16_t>(any(0, 0xFFFF));
    // Both images start equal, padding included, and are not reset between rounds, so each round
    // blends over the one before.
    fast = plain;
    const RasterTarget plainTarget{plain.data(), kWidth, kHeight}, fastTarget{fast.data(), kWidth, kHeight};
    for (int round = 0; round < 3; ++round) {
        for (const auto& [a, b, c] : {std::tuple{0, 1, 2}, std::tuple{1, 3, 2}}) {
            const TriangleSetup setup = SetupTriangle(plainTarget, &texture, state, D3DCULL_NONE, true, q[a], q[b], q[c]);
            RasterizePlain(plainTarget, &texture, state, setup);
            // Falling back to the plain code is not allowed here, since the test would then say
            // nothing about texels kept by the fast code.
            ASSERT_TRUE(RasterizeFast(fastTarget, &texture, state, setup)) << "the fast path takes a sprite";
        }
        ASSERT_EQ(fast, plain) << "round " << round;
        // Some texels change, in place.
        for (int i = 0; i < 20; ++i)
            texels[static_cast<std::size_t>(any(0, kSize * kSize - 1))] ^= 0x7BEF;
    }
}

INSTANTIATE_TEST_SUITE_P(Code, FastRasterizer, ::testing::Values(VectorCode::Portable, VectorCode::Avx2, VectorCode::Avx512),
                         [](const auto& info) {
                             return info.param == VectorCode::Portable ? "Portable"
                                    : info.param == VectorCode::Avx2   ? "Avx2"
                                                                       : "Avx512";
                         });

TEST(StretchBlit, VectorAndPortableLoopsAgree)
{
    std::mt19937 rng(7);
    const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        const int sw = any(1, 90), sh = any(1, 40), dw = any(1, 200);
        std::vector<std::uint16_t> source(static_cast<std::size_t>(sw * sh) + 16);
        // About a quarter of the source is 0, the key value used below, so keyed rows mix drawn
        // and skipped pixels.
        for (auto& p : source)
            p = any(0, 3) == 0 ? 0 : static_cast<std::uint16_t>(any(0, 0xFFFF));
        std::vector<std::int32_t> columns(static_cast<std::size_t>(dw));
        // Takes the source column under the centre of each destination pixel. With sw = 4 and dw =
        // 8, x = 0 gives 4 / 16 = 0 and x = 7 gives 60 / 16 = 3. The result stays below sw because
        // 2 * x + 1 is less than 2 * dw.
        for (int x = 0; x < dw; ++x)
            columns[x] = static_cast<std::int32_t>((2 * x + 1) * sw / (2 * dw));
        const std::vector<std::uint16_t> start(static_cast<std::size_t>(dw), 0x5A5A);
        const std::uint16_t fillValue = 0x1357;
        // Without a fill, a keyed pixel leaves the destination as it was, which shows as 0x5A5A;
        // with one, it is overwritten by the fill value.
        for (const std::uint16_t* fill : {static_cast<const std::uint16_t*>(nullptr), &fillValue}) {
            for (bool keyed : {false, true}) {
                std::vector<std::uint16_t> vector = start, portable = start;
                const std::uint16_t* row = source.data() + sw * any(0, sh - 1);
                // The vector code returns how many pixels it finished from the left, and the loop
                // after it completes the row by the same rule as the portable loop.
                const int done = StretchRowAvx2(row, columns.data(), vector.data(), dw, keyed, 0, fill);
                for (int i = done; i < dw; ++i)
                    vector[i] = keyed && row[columns[i]] == 0 ? (fill ? *fill : vector[i]) : row[columns[i]];
                for (int i = 0; i < dw; ++i)
                    portable[i] = keyed && row[columns[i]] == 0 ? (fill ? *fill : portable[i]) : row[columns[i]];
                ASSERT_EQ(vector, portable) << "round " << round << (keyed ? ", keyed" : "") << (fill ? ", onto a fill" : "");
            }
        }
    }
}

} // namespace
} // namespace fendra::dx_detail
