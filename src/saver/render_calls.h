#pragma once
// What the saver asks of the rendering back end, as one interface: the real one forwards to the
// renderer, tests record the calls and their arguments.

#include <cstdint>

#include "platform/base/value_types.h"
#include "render/draw_call.h"

namespace fendra {

struct RunContext;

class RenderCalls {
public:
    virtual ~RenderCalls() = default;

    virtual void InitDraw(RunContext& ctx, Hwnd window) = 0;
    virtual void TermDraw(RunContext& ctx, Hwnd window) = 0;
    virtual void InitKeyboard(RunContext& ctx, Hwnd window) = 0;
    virtual void TermKeyboard(RunContext& ctx) = 0;
    virtual void ClearBackBuffer(RunContext& ctx) = 0;
    virtual void FlipScreen(RunContext& ctx) = 0;
    // The scene brackets of the Direct3D device around the sprites of a frame.
    virtual void BeginScene(RunContext& ctx) = 0;
    virtual void EndScene(RunContext& ctx) = 0;
    virtual void DrawSprite(RunContext& ctx, const DrawCall& call) = 0;
};

// The renderer itself.
RenderCalls& RealRenderCalls();

} // namespace fendra
