// The saver's calls into the renderer, as they are.

#include "platform/base/error.h"
#include "platform/dx/dx.h"
#include "render/render.h"
#include "render/run_context.h"
#include "saver/render_calls.h"

namespace fendra {

namespace {

// The device set up by InitDraw; without one, the call fails as a call on an empty reference does.
Direct3DDevice7& Device(RunContext& ctx, const char* call)
{
    if (!ctx.Render.D3DDevice)
        Fail(call, "object variable not set");
    return *ctx.Render.D3DDevice;
}

class Renderer final : public RenderCalls {
public:
    void InitDraw(RunContext& ctx, Hwnd window) override { fendra::InitDraw(ctx, window); }
    void TermDraw(RunContext& ctx, Hwnd window) override { fendra::TermDraw(ctx, window); }
    void InitKeyboard(RunContext& ctx, Hwnd window) override { fendra::InitKeyboard(ctx, window); }
    void TermKeyboard(RunContext& ctx) override { fendra::TermKeyboard(ctx); }
    void ClearBackBuffer(RunContext& ctx) override { fendra::ClearBackBuffer(ctx); }
    void FlipScreen(RunContext& ctx) override { fendra::FlipScreen(ctx); }
    void BeginScene(RunContext& ctx) override { Device(ctx, "BeginScene").BeginScene(); }
    void EndScene(RunContext& ctx) override { Device(ctx, "EndScene").EndScene(); }
    void DrawSprite(RunContext& ctx, const DrawCall& call) override { fendra::DrawSprite(ctx, call); }
};

} // namespace

RenderCalls& RealRenderCalls()
{
    static Renderer renderer;
    return renderer;
}

} // namespace fendra
