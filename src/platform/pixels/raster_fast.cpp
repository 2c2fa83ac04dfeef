// The fast rasterizer: spans found exactly from the edge functions, texels fetched by stepping the
// integer planes, and the blend done a span at a time in 16-bit arithmetic that the compiler turns
// into vector code. It computes the same integers as the plain rasterizer, so it draws the same pixels.

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/pixels/rgb565.h"
#include "platform/pixels/raster.h"
#include "platform/pixels/simd.h"

namespace fendra::dx_detail {

namespace {

constexpr int kChunk = 256;

// floor(n / d) for d > 0.
std::int64_t FloorDivPositive(std::int64_t n, std::int64_t d)
{
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// One edge's bound on x, row after row, without a division per row. The edge a x + (b y + c) >= bias
// bounds x from below when a > 0 (x >= ceil(k / a) with k = bias - b y - c, which is -floor(-k / a))
// and from above when a < 0 (x <= floor(-k / -a)). Either is floor(n / d) of a numerator n = -k that
// grows by b each row, kept as a quotient and a remainder 0 <= r < d.
struct EdgeWalker {
    int kind = 0; // 1: lower bound, -1: upper bound, 0: the whole row in or out (a == 0)
    std::int64_t d = 1, q = 0, r = 0, stepQ = 0, stepR = 0;

    EdgeWalker(const Edge& e, int y)
    {
        const std::int64_t n = (e.b * y + e.c) - e.bias;
        if (e.a == 0) {
            // A horizontal edge: the row is inside while n >= 0; q holds n itself.
            q = n;
            stepQ = e.b;
            return;
        }
        kind = e.a > 0 ? 1 : -1;
        d = e.a > 0 ? e.a : -e.a;
        q = FloorDivPositive(n, d);
        r = n - q * d;
        stepQ = FloorDivPositive(e.b, d);
        stepR = e.b - stepQ * d;
    }
    std::int64_t Bound() const { return kind > 0 ? -q : q; }
    void NextRow()
    {
        q += stepQ;
        // Without a branch: whether the remainder carries is as good as random from row to row.
        r += stepR;
        const bool carry = r >= d;
        r -= carry ? d : 0;
        q += carry;
    }
};

// Blends a span of texels whose colour is the texel's own, with constant factors fs + fd <= 255.
void BlendIdentity(const std::uint16_t* __restrict texels, std::uint16_t* __restrict dest, int count,
                   std::uint16_t fs, std::uint16_t fd, bool keyed, std::uint16_t key)
{
    for (int i = 0; i < count; ++i) {
        const std::uint16_t t = texels[i];
        const std::uint16_t d = dest[i];
        const auto widen5 = [](std::uint16_t v) { return static_cast<std::uint16_t>((v << 3) | (v >> 2)); };
        const auto widen6 = [](std::uint16_t v) { return static_cast<std::uint16_t>((v << 2) | (v >> 4)); };
        const std::uint16_t tr = widen5(t >> 11), tg = widen6((t >> 5) & 63), tb = widen5(t & 31);
        const std::uint16_t dr = widen5(d >> 11), dg = widen6((d >> 5) & 63), db = widen5(d & 31);
        const std::uint16_t r = Div255Fast(static_cast<std::uint16_t>(tr * fs + dr * fd + 127));
        const std::uint16_t g = Div255Fast(static_cast<std::uint16_t>(tg * fs + dg * fd + 127));
        const std::uint16_t b = Div255Fast(static_cast<std::uint16_t>(tb * fs + db * fd + 127));
        const auto out = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        dest[i] = (keyed && t == key) ? d : out;
    }
}

// Everything else the fast path takes: the colour through per-channel tables.
struct Tables {
    std::uint8_t r[32];
    std::uint8_t g[64];
    std::uint8_t b[32];
    int alpha = 255;
    bool identity = true;
};

Tables MakeTables(const RasterState& state, const Rgba& diffuse)
{
    Tables t;
    for (int v = 0; v < 64; ++v) {
        const int w5 = Widen5(v & 31), w6 = Widen6(v);
        const Rgba out = StageOutput(state, Rgba{w5, w6, w5, 255}, diffuse);
        if (v < 32) {
            t.r[v] = static_cast<std::uint8_t>(out.r);
            t.b[v] = static_cast<std::uint8_t>(out.b);
            t.identity = t.identity && out.r == w5 && out.b == w5;
        }
        t.g[v] = static_cast<std::uint8_t>(out.g);
        t.identity = t.identity && out.g == w6;
        t.alpha = out.a;
    }
    return t;
}

// The tables of the last triangle's states and colour, which a sprite's second triangle shares (each
// sprite has an alpha of its own).
const Tables& TablesFor(const RasterState& state, const Rgba& diffuse)
{
    struct Kept {
        bool valid = false;
        RasterState state;
        Rgba diffuse;
        Tables tables;
    };
    thread_local Kept kept;
    if (!kept.valid || !(kept.state == state) || !(kept.diffuse == diffuse)) {
        kept.tables = MakeTables(state, diffuse);
        kept.state = state;
        kept.diffuse = diffuse;
        kept.valid = true;
    }
    return kept.tables;
}

void BlendTables(const std::uint16_t* texels, std::uint16_t* dest, int count, const Tables& t,
                 const RasterState& state, bool keyed, std::uint16_t key)
{
    const Rgba probe{0, 0, 0, t.alpha};
    for (int i = 0; i < count; ++i) {
        const std::uint16_t p = texels[i];
        if (keyed && p == key)
            continue;
        Rgba source = probe;
        source.r = t.r[p >> 11];
        source.g = t.g[(p >> 5) & 63];
        source.b = t.b[p & 31];
        dest[i] = BlendPixel(state, source, dest[i]);
    }
}

// The texels of a small texture with its first 8 columns repeated after the last of each row and its
// first 8 rows after the last (GatherBlend::wrapped), kept while the texture stays as it is: a sprite's
// texture is drawn with again and again, so its copy is made once, and compared with the texture once
// a triangle. Larger textures, whose comparison would cost more than the copy saves, go without.
struct WrappedTexels {
    static constexpr int kMaxTexels = 128 * 128;
    std::vector<std::uint16_t> source;
    std::vector<std::uint16_t> texels;
    int width = 0;
    int height = 0;

    int Stride() const { return width + 8; }
    const std::uint16_t* For(const RasterTexture& texture)
    {
        const auto count = static_cast<std::size_t>(texture.width) * texture.height;
        if (texture.width != width || texture.height != height || source.size() != count ||
            std::memcmp(source.data(), texture.pixels, count * sizeof(std::uint16_t)) != 0) {
            width = texture.width;
            height = texture.height;
            source.assign(texture.pixels, texture.pixels + count);
            // The windows read no further than the 8 repeated columns and rows; 16 texels more are the
            // padding every surface keeps for vector reads.
            texels.assign(static_cast<std::size_t>(Stride()) * (height + 8) + 16, 0);
            for (int y = 0; y < height + 8; ++y)
                for (int x = 0; x < width + 8; ++x)
                    texels[static_cast<std::size_t>(y) * Stride() + x] =
                        texture.pixels[static_cast<std::size_t>(y % height) * width + x % width];
        }
        return texels.data();
    }
};

bool Fits(Int128 v)
{
    constexpr Int128 kLimit = Int128{1} << 62;
    return v > -kLimit && v < kLimit;
}

// Whether a plane stepped `count - 1` times from `start` stays within 32 bits, and so does its step.
bool Fits32(std::int64_t start, std::int64_t step, int count)
{
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    const std::int64_t end = start + step * (count - 1);
    return start >= kLow && start <= kHigh && end >= kLow && end <= kHigh && step >= kLow && step <= kHigh;
}

} // namespace

bool RasterizeFast(const RasterTarget& target, const RasterTexture* texture, const RasterState& state,
                   const TriangleSetup& s)
{
    if (!s.visible)
        return true;
    if (!texture || !s.flatColor || !std::has_single_bit(static_cast<unsigned>(texture->width)) ||
        !std::has_single_bit(static_cast<unsigned>(texture->height)))
        return false;
    // Stepping the planes in 64 bits is exact when every value in the box fits; a linear function
    // takes its extremes at the corners. When they also fit 32 bits there, and so do the steps, they
    // do everywhere in the box, and no span of the vector code needs checking.
    const bool stepsFit = Fits32(0, s.u.a, 1) && Fits32(0, s.v.a, 1);
    bool boxFits = stepsFit;
    for (const Plane* p : {&s.u, &s.v})
        for (int y : {s.minY, s.maxY})
            for (int x : {s.minX, s.maxX}) {
                const Int128 corner = p->At(x, y, s.minX, s.minY);
                if (!Fits(corner))
                    return false;
                boxFits = boxFits && Fits32(static_cast<std::int64_t>(corner), 0, 1);
            }

    const Tables& tables = TablesFor(state, s.color);
    const int fs = state.alphaBlend ? BlendFactor(state.srcBlend, tables.alpha) : 255;
    const int fd = state.alphaBlend ? BlendFactor(state.destBlend, tables.alpha) : 0;
    const bool vector = tables.identity && fs + fd <= 255;
    const bool keyed = state.colorKey && texture->keyed;
    const int widthShift = std::countr_zero(static_cast<unsigned>(texture->width));
    const std::int64_t uMask = texture->width - 1;
    const std::int64_t vMask = texture->height - 1;

    // Spans for the vector code are gathered and drawn a batch at a time, so that its set-up is paid
    // once a batch rather than once a row. A triangle has one span a row, so they never overlap.
    const bool vectorSpans = vector && HasAvx2();
    const auto drawSpans = HasAvx512() ? GatherBlendAvx512 : GatherBlendAvx2;
    GatherBlend batch{texture->pixels, widthShift, static_cast<std::int32_t>(uMask), static_cast<std::int32_t>(vMask),
                      static_cast<std::int32_t>(s.u.a), static_cast<std::int32_t>(s.v.a), static_cast<std::uint16_t>(fs),
                      static_cast<std::uint16_t>(fd), keyed, texture->key};
    if (vectorSpans && HasAvx512() && texture->width * texture->height <= WrappedTexels::kMaxTexels) {
        thread_local WrappedTexels wrapped;
        batch.wrapped = wrapped.For(*texture);
        batch.wrappedStride = wrapped.Stride();
    }
    constexpr int kBatch = 64;
    TexelSpan spans[kBatch];
    int pending = 0;
    const auto addSpan = [&](const TexelSpan& span) {
        spans[pending++] = span;
        if (pending == kBatch) {
            drawSpans(batch, spans, pending);
            pending = 0;
        }
    };

    std::uint16_t texels[kChunk];
    EdgeWalker edges[3] = {{s.edges[0], s.minY}, {s.edges[1], s.minY}, {s.edges[2], s.minY}};
    // The planes at the start of each row, stepped down the box; every value in it fits 64 bits.
    auto rowU = static_cast<std::int64_t>(s.u.At(s.minX, s.minY, s.minX, s.minY));
    auto rowV = static_cast<std::int64_t>(s.v.At(s.minX, s.minY, s.minX, s.minY));
    // A triangle without a horizontal edge has one edge on one side and two on the other, each bounding
    // every row; when all its spans go to the vector code, its rows are walked by a shorter loop.
    const int lowerEdges = (edges[0].kind > 0) + (edges[1].kind > 0) + (edges[2].kind > 0);
    if (vectorSpans && boxFits && edges[0].kind != 0 && edges[1].kind != 0 && edges[2].kind != 0 &&
        (lowerEdges == 1 || lowerEdges == 2)) {
        // The pair bounds one side, the single edge the other.
        const int single = lowerEdges == 1 ? (edges[0].kind > 0 ? 0 : edges[1].kind > 0 ? 1 : 2)
                                           : (edges[0].kind < 0 ? 0 : edges[1].kind < 0 ? 1 : 2);
        EdgeWalker a = edges[(single + 1) % 3], b = edges[(single + 2) % 3], c = edges[single];
        const bool pairBelow = lowerEdges == 2;
        std::uint16_t* row = target.pixels + static_cast<std::size_t>(s.minY) * target.width;
        for (int y = s.minY; y <= s.maxY; ++y, rowU += s.u.b, rowV += s.v.b, row += target.width) {
            const std::int64_t pair = pairBelow ? std::max(-a.q, -b.q) : std::min(a.q, b.q);
            const std::int64_t lo = std::max<std::int64_t>(s.minX, pairBelow ? pair : -c.q);
            const std::int64_t hi = std::min<std::int64_t>(s.maxX, pairBelow ? c.q : pair);
            a.NextRow();
            b.NextRow();
            c.NextRow();
            if (lo > hi)
                continue;
            const int first = static_cast<int>(lo);
            addSpan(TexelSpan{row + first, static_cast<std::int32_t>(rowU + s.u.a * (first - s.minX)),
                              static_cast<std::int32_t>(rowV + s.v.a * (first - s.minX)), static_cast<int>(hi - lo + 1)});
        }
        if (pending > 0)
            drawSpans(batch, spans, pending);
        return true;
    }
    for (int y = s.minY; y <= s.maxY; ++y, rowU += s.u.b, rowV += s.v.b) {
        // The columns of this row inside all three edges, clipped to the box.
        std::int64_t lo = s.minX, hi = s.maxX;
        for (EdgeWalker& e : edges) {
            if (e.kind > 0)
                lo = std::max(lo, e.Bound());
            else if (e.kind < 0)
                hi = std::min(hi, e.Bound());
            else if (e.q < 0)
                hi = lo - 1;
            e.NextRow();
        }
        const int first = static_cast<int>(lo);
        const int last = static_cast<int>(std::max(hi, lo - 1));
        if (first > last)
            continue;
        std::uint16_t* row = target.pixels + static_cast<std::size_t>(y) * target.width;
        std::int64_t u = rowU + s.u.a * (first - s.minX);
        std::int64_t v = rowV + s.v.a * (first - s.minX);
        const int count = last - first + 1;
        if (vectorSpans && (boxFits || (stepsFit && Fits32(u, s.u.a, count) && Fits32(v, s.v.a, count)))) {
            addSpan(TexelSpan{row + first, static_cast<std::int32_t>(u), static_cast<std::int32_t>(v), count});
            continue;
        }
        for (int x0 = first; x0 <= last; x0 += kChunk) {
            const int n = std::min(kChunk, last - x0 + 1);
            for (int i = 0; i < n; ++i) {
                texels[i] = texture->pixels[(((v >> 16) & vMask) << widthShift) | ((u >> 16) & uMask)];
                u += s.u.a;
                v += s.v.a;
            }
            if (vector)
                BlendIdentity(texels, row + x0, n, static_cast<std::uint16_t>(fs), static_cast<std::uint16_t>(fd), keyed,
                              texture->key);
            else
                BlendTables(texels, row + x0, n, tables, state, keyed, texture->key);
        }
    }
    if (pending > 0)
        drawSpans(batch, spans, pending);
    return true;
}

} // namespace fendra::dx_detail
