#pragma once
// The device's triangle rasterizer. One setup, shared by two rasterizers: the plain one, which tests
// every pixel of the bounding box and evaluates every attribute from its plane equation, and the fast
// one, which walks spans and steps the same integer planes. Both compute the same integers, so they
// draw the same pixels; a test holds them to that on randomised scenes.
//
// The rules are Direct3D 7's: pixel centres on integer coordinates, vertices snapped to 1/16 pixel,
// the top-left fill rule, point sampling of texel floor(u x W) with wrap addressing, the stage-0
// colour and alpha operations, blending, and narrowing to RGB565 by dropping low bits, no dithering.

#include <cstdint>

#include "platform/pixels/pixel_states.h"

namespace fendra::dx_detail {

// Wide enough for any plane value over the largest surface, however thin the triangle.
__extension__ typedef __int128 Int128;

// The pixels are followed by 16 more writable pixels (see simd.h).
struct RasterTarget {
    std::uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// The pixels are followed by at least one more readable pixel (see simd.h).
struct RasterTexture {
    const std::uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool keyed = false;
    std::uint16_t key = 0;
};

// The device states the rasterizers read, already checked to be ones they can draw with.
struct RasterState {
    bool alphaBlend = false;
    std::uint32_t srcBlend = D3DBLEND_ONE;
    std::uint32_t destBlend = D3DBLEND_ZERO;
    bool colorKey = false;
    std::uint32_t shadeMode = D3DSHADE_GOURAUD;
    std::uint32_t textureFactor = 0xFFFFFFFF;
    std::uint32_t colorOp = D3DTOP_MODULATE;
    std::uint32_t colorArg1 = D3DTA_TEXTURE;
    std::uint32_t colorArg2 = D3DTA_CURRENT;
    std::uint32_t alphaOp = D3DTOP_SELECTARG1;
    std::uint32_t alphaArg1 = D3DTA_TEXTURE;
    std::uint32_t alphaArg2 = D3DTA_CURRENT;
    friend bool operator==(const RasterState&, const RasterState&) = default;
};

// An attribute as an integer plane over the pixel grid: value(x, y) = c + a (x - x0) + b (y - y0), in
// units of 1/65536, with (x0, y0) the top-left corner of the clipped bounding box.
struct Plane {
    std::int64_t a = 0;
    std::int64_t b = 0;
    Int128 c = 0;
    Int128 At(int x, int y, int x0, int y0) const
    {
        return c + static_cast<Int128>(a) * (x - x0) + static_cast<Int128>(b) * (y - y0);
    }
};

// Edge function e(x, y) = a x + b y + c, in 1/256 pixel squared; a pixel is inside when e >= bias for
// all three edges (bias 0 on top and left edges, 1 on the others: the top-left rule).
struct Edge {
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t c = 0;
    std::int64_t bias = 0;
    bool Inside(int x, int y) const { return a * x + b * y + c >= bias; }
};

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct TriangleSetup {
    bool visible = false;
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;
    Edge edges[3];
    Plane u;  // texel column, times 65536
    Plane v;  // texel row, times 65536
    bool flatColor = true;
    Rgba color;           // the diffuse colour when it is flat
    Plane r, g, b, alpha; // the diffuse colour when it varies, 0..255 times 65536
};

// Snaps, culls and clips one triangle and builds its planes. Throws HostError for vertices outside
// the guard band or texture coordinates out of range.
TriangleSetup SetupTriangle(const RasterTarget& target, const RasterTexture* texture, const RasterState& state,
                            std::uint32_t cullMode, bool perspective, const D3DTLVERTEX& v0, const D3DTLVERTEX& v1,
                            const D3DTLVERTEX& v2);

void RasterizePlain(const RasterTarget& target, const RasterTexture* texture, const RasterState& state,
                    const TriangleSetup& setup);
// Draws the triangle and returns true, or returns false without drawing when the states or the
// triangle are outside what it handles (the plain rasterizer then draws it).
bool RasterizeFast(const RasterTarget& target, const RasterTexture* texture, const RasterState& state,
                   const TriangleSetup& setup);

// The per-pixel rules both rasterizers share.
int Mul255(int x, int y);                                    // x y / 255, rounded
int Div255(int x);                                           // floor(x / 255) for 0 <= x < 65536
// floor(x / 255) for any 16-bit x, as a multiplication keeping the high half (which vectorises), and a
// shift: (x 0x8081) >> 23.
inline std::uint16_t Div255Fast(std::uint16_t x)
{
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(x) * 0x8081u) >> 23);
}
Rgba StageOutput(const RasterState& state, const Rgba& texel, const Rgba& diffuse);
int BlendFactor(std::uint32_t blend, int srcAlpha);
std::uint16_t BlendPixel(const RasterState& state, const Rgba& source, std::uint16_t dest);
Rgba TexelColor(std::uint16_t texel);
int WrapIndex(Int128 coordinate, int size);

} // namespace fendra::dx_detail
