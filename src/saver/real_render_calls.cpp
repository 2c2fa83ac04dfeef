// The saver's calls into the renderer, as they are.

#include "context.h"
#include "platform/dx/dx.h"
#include "platform/base/error.h"
#include "render/render.h"
#include "saver/render_calls.h"

namespace fendra {

namespace {

// The device set up by InitDraw; without one, the call fails as a call on an empty reference does.
Direct3DDevice7& Device(Context& ctx, const char* call)
{
    if (!ctx.Render.D3DDevice)
        Fail(call, "object variable not set");
    return *ctx.Render.D3DDevice;
}

class Renderer final : public RenderCalls {
public:
    void InitDraw(Context& ctx, Hwnd window) override { fendra::InitDraw(ctx, window); }
    void TermDraw(Context& ctx, Hwnd window) override { fendra::TermDraw(ctx, window); }
    void InitKeyboard(Context& ctx, Hwnd window) override { fendra::InitKeyboard(ctx, window); }
    void TermKeyboard(Context& ctx) override { fendra::TermKeyboard(ctx); }
    void ClearBackBuffer(Context& ctx) override { fendra::ClearBackBuffer(ctx); }
    void FlipScreen(Context& ctx) override { fendra::FlipScreen(ctx); }
    void BeginScene(Context& ctx) override { Device(ctx, "BeginScene").BeginScene(); }
    void EndScene(Context& ctx) override { Device(ctx, "EndScene").EndScene(); }
    void DrawSprite(Context& ctx, const DrawCall& call) override { fendra::DrawSprite(ctx, call); }
};

} // namespace

RenderCalls& RealRenderCalls()
{
    static Renderer renderer;
    return renderer;
}

} // namespace fendra
