/*
 * Draws a triangle one pixel at a time, carrying nothing from one pixel to the next, and defines
 * the per-pixel arithmetic the fast rasterizer also calls. A pixel inside the three edges takes
 * its texel and its diffuse colour; StageOutput combines them, and BlendPixel mixes the result
 * with what the target holds. The box, edges and planes must come from SetupTriangle. A change to
 * the rounding here has to be matched in BlendIdentity, which repeats the blend in 16-bit
 * arithmetic.
 */
#include <algorithm>

#include "platform/pixels/rgb565.h"
#include "platform/pixels/raster.h"

namespace fendra::dx_detail {

// Adding 127 rounds to nearest: 128 x 127 = 16256 gives 64, where plain division gives 63. A
// factor of 255 leaves the other unchanged.
int Mul255(int x, int y) { return (x * y + 127) / 255; }
int Div255(int x) { return x / 255; }

Rgba TexelColor(std::uint16_t texel)
{
    // RGB565 has no alpha: every texel is opaque.
    return Rgba{Red8(texel), Green8(texel), Blue8(texel), 255};
}

int WrapIndex(Int128 coordinate, int size)
{
    // The remainder takes the sign of the coordinate, so a negative one is moved up by one size:
    // -3 with size 8 gives -3, then 5.
    const Int128 m = coordinate % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

namespace {

Rgba Argument(const RasterState& state, std::uint32_t arg, const Rgba& texel, const Rgba& diffuse)
{
    switch (arg) {
    case D3DTA_TEXTURE:
        return texel;
    case D3DTA_TFACTOR:
        return Rgba{static_cast<int>((state.textureFactor >> 16) & 255), static_cast<int>((state.textureFactor >> 8) & 255),
                    static_cast<int>(state.textureFactor & 255), static_cast<int>(state.textureFactor >> 24)};
    default:
        // At stage 0 the current colour is the diffuse colour.
        return diffuse;
    }
}

int Operate(std::uint32_t op, int x, int y, int disabled)
{
    switch (op) {
    case D3DTOP_SELECTARG1:
        return x;
    case D3DTOP_SELECTARG2:
        return y;
    case D3DTOP_MODULATE:
        return Mul255(x, y);
    case D3DTOP_ADD:
        return std::min(x + y, 255);
    // D3DTOP_DISABLE and unlisted operations pass on the caller's fallback, the diffuse channel.
    default:
        return disabled;
    }
}

} // namespace

Rgba StageOutput(const RasterState& state, const Rgba& texel, const Rgba& diffuse)
{
    const Rgba c1 = Argument(state, state.colorArg1, texel, diffuse);
    const Rgba c2 = Argument(state, state.colorArg2, texel, diffuse);
    const Rgba a1 = Argument(state, state.alphaArg1, texel, diffuse);
    const Rgba a2 = Argument(state, state.alphaArg2, texel, diffuse);
    return Rgba{Operate(state.colorOp, c1.r, c2.r, diffuse.r), Operate(state.colorOp, c1.g, c2.g, diffuse.g),
                Operate(state.colorOp, c1.b, c2.b, diffuse.b), Operate(state.alphaOp, a1.a, a2.a, diffuse.a)};
}

int BlendFactor(std::uint32_t blend, int srcAlpha)
{
    switch (blend) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_SRCALPHA:
        return srcAlpha;
    case D3DBLEND_INVSRCALPHA:
        return 255 - srcAlpha;
    default:
        return 255;
    }
}

std::uint16_t BlendPixel(const RasterState& state, const Rgba& source, std::uint16_t dest)
{
    if (!state.alphaBlend)
        return Pack565(source.r, source.g, source.b);
    const Rgba d = TexelColor(dest);
    const int fs = BlendFactor(state.srcBlend, source.a);
    const int fd = BlendFactor(state.destBlend, source.a);
    // The factors can add up to more than 255, hence the cap: with both at 255, 200 over 100 comes
    // to 300 and is held at 255.
    const auto mix = [&](int s, int t) { return std::min((s * fs + t * fd + 127) / 255, 255); };
    return Pack565(mix(source.r, d.r), mix(source.g, d.g), mix(source.b, d.b));
}

namespace {

int Channel(const Plane& plane, int x, int y, int x0, int y0)
{
    // Half a unit is added before the shift, which rounds down, so 254.5 becomes 255. The clamp
    // keeps the channel within a byte whatever the plane yields.
    const Int128 v = (plane.At(x, y, x0, y0) + 32768) >> 16;
    return static_cast<int>(std::clamp<Int128>(v, 0, 255));
}

} // namespace

void RasterizePlain(const RasterTarget& target, const RasterTexture* texture, const RasterState& state,
                    const TriangleSetup& s)
{
    if (!s.visible)
        return;
    for (int y = s.minY; y <= s.maxY; ++y) {
        for (int x = s.minX; x <= s.maxX; ++x) {
            if (!s.edges[0].Inside(x, y) || !s.edges[1].Inside(x, y) || !s.edges[2].Inside(x, y))
                continue;
            // Without a texture the texel is opaque white, which modulation leaves without effect.
            Rgba texel{255, 255, 255, 255};
            if (texture) {
                // The shift rounds towards minus infinity, so column -0.25 becomes -1 and wraps to
                // the last column.
                const int tx = WrapIndex(s.u.At(x, y, s.minX, s.minY) >> 16, texture->width);
                const int ty = WrapIndex(s.v.At(x, y, s.minX, s.minY) >> 16, texture->height);
                const std::uint16_t p = texture->pixels[static_cast<std::size_t>(ty) * texture->width + tx];
                // The key is compared with the raw texel, before any colour operation, and a match
                // leaves the target pixel untouched.
                if (state.colorKey && texture->keyed && p == texture->key)
                    continue;
                texel = TexelColor(p);
            }
            const Rgba diffuse = s.flatColor ? s.color
                                             : Rgba{Channel(s.r, x, y, s.minX, s.minY), Channel(s.g, x, y, s.minX, s.minY),
                                                    Channel(s.b, x, y, s.minX, s.minY),
                                                    Channel(s.alpha, x, y, s.minX, s.minY)};
            std::uint16_t& pixel = target.pixels[static_cast<std::size_t>(y) * target.width + x];
            pixel = BlendPixel(state, StageOutput(state, texel, diffuse), pixel);
        }
    }
}

} // namespace fendra::dx_detail
