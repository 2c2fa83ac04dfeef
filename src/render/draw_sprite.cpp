// Drawing sprites and the background into the back buffer.

#include <cmath>

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/dx/dx.h"
#include "render/render.h"
#include "render/render_detail.h"
#include "render/run_context.h"

namespace fendra {

using render_detail::Need;
using render_detail::Root;

namespace {

constexpr std::uint32_t kTrue = 0xFFFFFFFF; // -1, all bits set

// The nearest whole pixel, halves to even, of a position or a sum taken in 32-bit floating point.
std::int32_t NearestPixel(float value) { return CInt32(value); }

void DrawTexturedQuad(RunContext& ctx, const SurfaceEntry& entry, const DrawCall& call, const RECT& SrcRect,
                      const RECT& DestRect)
{
    D3DTLVERTEX Vertices[4] = {};
    BuildQuad(ctx, Vertices, call.SurfaceIndex, SrcRect, DestRect, call.Red, call.Green, call.Blue, call.Alpha,
              call.Angle);
    Direct3DDevice7& device = Need(ctx.Render.D3DDevice, "D3DDevice");
    device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, kTrue);
    device.SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, kTrue);
    device.SetRenderState(D3DRENDERSTATE_COLORKEYBLENDENABLE, kTrue);
    device.SetRenderState(D3DRENDERSTATE_SRCBLEND, call.Additive ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRENDERSTATE_DESTBLEND, call.Additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    if (!call.Additive) {
        device.SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, Root(ctx, ctx.Render.Dx).CreateColorRGBA(1, 1, 1, call.Alpha));
        device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    }
    device.SetTexture(0, entry.Surface);
    device.SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, Vertices, 4, 0);
    device.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
}

} // namespace

void DrawSprite(RunContext& ctx, const DrawCall& call)
{
    // Any failure ends this one draw silently; the frame goes on.
    try {
        const std::int16_t DestWidth = call.DestWidth == 0 ? call.SrcWidth : call.DestWidth;
        const std::int16_t DestHeight = call.DestHeight == 0 ? call.SrcHeight : call.DestHeight;
        const RECT SrcRect{NearestPixel(call.SrcX), NearestPixel(call.SrcY),
                           NearestPixel(call.SrcX + static_cast<float>(call.SrcWidth)),
                           NearestPixel(call.SrcY + static_cast<float>(call.SrcHeight))};
        const RECT DestRect{NearestPixel(call.X), NearestPixel(call.Y),
                            NearestPixel(call.X + static_cast<float>(DestWidth)),
                            NearestPixel(call.Y + static_cast<float>(DestHeight))};
        const SurfaceEntry& entry = SurfaceAt(ctx.Render, call.SurfaceIndex);
        if (entry.IsTexture) {
            DrawTexturedQuad(ctx, entry, call, SrcRect, DestRect);
            return;
        }
        // The blit's status is not examined: a blit that cannot be done draws nothing.
        Need(ctx.Render.BackBuffer, "BackBuffer.Blt").Blt(DestRect, entry.Surface, SrcRect, DDBLT_KEYSRC | DDBLT_WAIT);
    } catch (const HostError&) {
    }
}

void BuildQuad(RunContext& ctx, D3DTLVERTEX (&Vertices)[4], std::int16_t SurfaceIndex, const RECT& SrcRect,
               const RECT& DestRect, float Red, float Green, float Blue, float Alpha, float Angle)
{
    const SurfaceEntry& entry = SurfaceAt(ctx.Render, SurfaceIndex);
    const float W = entry.Width;
    const float H = entry.Height;
    if (W == 0 || H == 0)
        Fail("BuildQuad", "division by zero");
    // The differences are taken in double: a rectangle may span more than the 32-bit range, and every
    // 32-bit value and difference is exact there.
    const float cx = static_cast<float>((static_cast<double>(DestRect.right) - DestRect.left - 1) / 2.0 + DestRect.left);
    const float cy = static_cast<float>((static_cast<double>(DestRect.bottom) - DestRect.top - 1) / 2.0 + DestRect.top);
    struct Corner {
        std::int32_t x, y;
        double tu, tv;
    };
    const double left = SrcRect.left / static_cast<double>(W);
    const double right = (static_cast<double>(SrcRect.right) + 1) / static_cast<double>(W);
    const double top = SrcRect.top / static_cast<double>(H);
    const double bottom = (static_cast<double>(SrcRect.bottom) + 1) / static_cast<double>(H);
    const Corner corners[4] = {{DestRect.left, DestRect.bottom, left, bottom},
                               {DestRect.left, DestRect.top, left, top},
                               {DestRect.right, DestRect.bottom, right, bottom},
                               {DestRect.right, DestRect.top, right, top}};
    DirectX7& root = Root(ctx, ctx.Render.Dx);
    const double s = std::sin(static_cast<double>(Angle));
    const double c = std::cos(static_cast<double>(Angle));
    for (int i = 0; i < 4; ++i) {
        float sx = static_cast<float>(corners[i].x);
        float sy = static_cast<float>(corners[i].y);
        // This turns by Angle - pi/2 about the centre: an angle of exactly 0 is left unturned, while one
        // just above 0 turns the quad by almost a quarter turn. That is the saver's own look.
        if (Angle != 0) {
            const double dx = corners[i].x - static_cast<double>(cx);
            const double dy = corners[i].y - static_cast<double>(cy);
            sx = static_cast<float>(cx + dx * s + dy * c);
            sy = static_cast<float>(cy + dy * s - dx * c);
        }
        const std::uint32_t color = root.CreateColorRGBA(Red, Green, Blue, Alpha);
        root.CreateD3DTLVertex(sx, sy, 0, 1, color, 0, static_cast<float>(corners[i].tu), static_cast<float>(corners[i].tv),
                             Vertices[i]);
    }
}

} // namespace fendra
