#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/pixels/raster.h"
#include "platform/base/error.h"

namespace fendra::dx_detail {

namespace {

// Vertices beyond this many pixels from the origin are refused rather than drawn wrongly.
constexpr double kGuardBand = 16384.0;
// Texture coordinates, in texels, beyond which the planes would lose their precision.
constexpr double kMaxTexel = 1073741824.0;
// Plane gradients are held within this, so that stepping them along a span never overflows.
constexpr double kMaxGradient = 140737488355328.0; // 2^47

struct Snapped {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

Snapped Snap(const D3DTLVERTEX& v)
{
    if (!std::isfinite(v.sx) || !std::isfinite(v.sy) || std::fabs(v.sx) > kGuardBand || std::fabs(v.sy) > kGuardBand)
        Fail("Direct3DDevice7.DrawPrimitive", "a vertex lies outside the guard band (16384 pixels)");
    return {static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v.sx) * 16.0)),
            static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v.sy) * 16.0))};
}

Edge MakeEdge(const Snapped& from, const Snapped& to)
{
    const std::int64_t dx = to.x - from.x;
    const std::int64_t dy = to.y - from.y;
    // With the vertices turning clockwise on the screen, a top edge runs to the right and a left edge
    // runs up; pixel centres on those edges belong to the triangle, on the others they do not.
    const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
    return Edge{-16 * dy, 16 * dx, dy * from.x - dx * from.y, topLeft ? 0 : 1};
}

Int128 ToFixed(double value)
{
    constexpr double kLimit = 1.2676506002282294e30; // 2^100
    return static_cast<Int128>(std::nearbyint(std::clamp(value * 65536.0, -kLimit, kLimit)));
}

std::int64_t ToFixedGradient(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(value * 65536.0, -kMaxGradient, kMaxGradient)));
}

// The plane through three values at the snapped vertices, referred to the box corner (x0, y0).
Plane MakePlane(const Snapped (&p)[3], const double (&f)[3], int x0, int y0)
{
    const double px0 = p[0].x / 16.0, py0 = p[0].y / 16.0;
    const double ex1 = p[1].x / 16.0 - px0, ey1 = p[1].y / 16.0 - py0;
    const double ex2 = p[2].x / 16.0 - px0, ey2 = p[2].y / 16.0 - py0;
    const double det = ex1 * ey2 - ex2 * ey1;
    const double dfdx = ((f[1] - f[0]) * ey2 - (f[2] - f[0]) * ey1) / det;
    const double dfdy = ((f[2] - f[0]) * ex1 - (f[1] - f[0]) * ex2) / det;
    Plane plane;
    plane.a = ToFixedGradient(dfdx);
    plane.b = ToFixedGradient(dfdy);
    plane.c = ToFixed(f[0] + dfdx * (x0 - px0) + dfdy * (y0 - py0));
    return plane;
}

Rgba Unpack(std::uint32_t argb)
{
    return Rgba{static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
                static_cast<int>(argb & 255), static_cast<int>(argb >> 24)};
}

std::int64_t FloorDiv16(std::int64_t v) { return v >= 0 ? v / 16 : -((-v + 15) / 16); }
std::int64_t CeilDiv16(std::int64_t v) { return -FloorDiv16(-v); }

} // namespace

TriangleSetup SetupTriangle(const RasterTarget& target, const RasterTexture* texture, const RasterState& state,
                            std::uint32_t cullMode, bool perspective, const D3DTLVERTEX& v0, const D3DTLVERTEX& v1,
                            const D3DTLVERTEX& v2)
{
    TriangleSetup setup;
    const D3DTLVERTEX* v[3] = {&v0, &v1, &v2};
    Snapped p[3] = {Snap(v0), Snap(v1), Snap(v2)};
    const std::int64_t area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    // A positive area turns clockwise on the screen (y points down).
    if (area == 0 || (cullMode == D3DCULL_CCW && area < 0) || (cullMode == D3DCULL_CW && area > 0))
        return setup;
    // The flat colour is the first vertex's, whatever the winding.
    setup.color = Unpack(v0.color);
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
    }
    for (int i = 0; i < 3; ++i)
        setup.edges[i] = MakeEdge(p[i], p[(i + 1) % 3]);

    const auto [loX, hiX] = std::minmax({p[0].x, p[1].x, p[2].x});
    const auto [loY, hiY] = std::minmax({p[0].y, p[1].y, p[2].y});
    setup.minX = static_cast<int>(std::max<std::int64_t>(CeilDiv16(loX), 0));
    setup.minY = static_cast<int>(std::max<std::int64_t>(CeilDiv16(loY), 0));
    setup.maxX = static_cast<int>(std::min<std::int64_t>(FloorDiv16(hiX), target.width - 1));
    setup.maxY = static_cast<int>(std::min<std::int64_t>(FloorDiv16(hiY), target.height - 1));
    if (setup.minX > setup.maxX || setup.minY > setup.maxY)
        return setup;

    if (texture) {
        if (perspective && (v[0]->rhw != v[1]->rhw || v[0]->rhw != v[2]->rhw))
            Fail("Direct3DDevice7.DrawPrimitive",
                 "perspective-correct texturing is not offered; the vertices of a triangle must share rhw");
        double u[3], t[3];
        for (int i = 0; i < 3; ++i) {
            u[i] = static_cast<double>(v[i]->tu) * texture->width;
            t[i] = static_cast<double>(v[i]->tv) * texture->height;
            if (!(std::fabs(u[i]) <= kMaxTexel) || !(std::fabs(t[i]) <= kMaxTexel))
                Fail("Direct3DDevice7.DrawPrimitive", "a texture coordinate is out of range");
        }
        setup.u = MakePlane(p, u, setup.minX, setup.minY);
        setup.v = MakePlane(p, t, setup.minX, setup.minY);
    }
    const Rgba c[3] = {Unpack(v[0]->color), Unpack(v[1]->color), Unpack(v[2]->color)};
    const auto same = [](const Rgba& x, const Rgba& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    setup.flatColor = state.shadeMode == D3DSHADE_FLAT || (same(c[0], c[1]) && same(c[0], c[2]));
    if (!setup.flatColor) {
        const auto plane = [&](int Rgba::*channel) {
            const double f[3] = {double(c[0].*channel), double(c[1].*channel), double(c[2].*channel)};
            return MakePlane(p, f, setup.minX, setup.minY);
        };
        setup.r = plane(&Rgba::r);
        setup.g = plane(&Rgba::g);
        setup.b = plane(&Rgba::b);
        setup.alpha = plane(&Rgba::a);
    }
    setup.visible = true;
    return setup;
}

} // namespace fendra::dx_detail
