#pragma once
// What the saver asks of the rendering back end, as one interface: the real one forwards to the
// renderer, tests record the calls and their arguments.

#include <cstdint>

#include "platform/system/system.h"
#include "render/draw_call.h"

namespace fendra {

struct Context;

class RenderCalls {
public:
    virtual ~RenderCalls() = default;

    virtual void InitDraw(Context& ctx, Hwnd window) = 0;
    virtual void TermDraw(Context& ctx, Hwnd window) = 0;
    virtual void InitKeyboard(Context& ctx, Hwnd window) = 0;
    virtual void TermKeyboard(Context& ctx) = 0;
    virtual void ClearBackBuffer(Context& ctx) = 0;
    virtual void FlipScreen(Context& ctx) = 0;
    // The scene brackets of the Direct3D device around the sprites of a frame.
    virtual void BeginScene(Context& ctx) = 0;
    virtual void EndScene(Context& ctx) = 0;
    virtual void DrawSprite(Context& ctx, const DrawCall& call) = 0;
};

// The renderer itself.
RenderCalls& RealRenderCalls();

} // namespace fendra
