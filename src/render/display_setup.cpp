// Display, device and keyboard: set-up, clear, flip and teardown.

#include "platform/base/error.h"
#include "platform/dx/dx.h"
#include "render/render.h"
#include "render/render_detail.h"
#include "render/run_context.h"

namespace fendra {

using render_detail::Need;
using render_detail::Root;

void InitDraw(RunContext& ctx, Hwnd window)
{
    RenderObjects& r = ctx.Render;
    // The first step that fails ends set-up; what was made stays for TermDraw to release.
    try {
        r.DDraw = Root(ctx, r.Dx).DirectDrawCreate("");
        r.DDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
        r.DDraw->SetDisplayMode(kScreenWidth, kScreenHeight, kScreenBitsPerPixel, 0, 0);
        r.PrimaryDesc = DDSURFACEDESC2{};
        r.PrimaryDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        r.PrimaryDesc.ddsCaps.dwCaps =
            DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        r.PrimaryDesc.dwBackBufferCount = 1;
        r.Primary = r.DDraw->CreateSurface(r.PrimaryDesc);
        DDSCAPS2 backCaps;
        backCaps.dwCaps = DDSCAPS_BACKBUFFER;
        r.BackBuffer = r.Primary->GetAttachedSurface(backCaps);
        r.BackBuffer->SetForeColor(16777215);
        r.D3D = r.DDraw->GetDirect3D();
        r.D3DDevice = r.D3D->CreateDevice("IID_IDirect3DHALDevice", r.BackBuffer);
        r.LastSurface = -1;
        LoadSurfaces(ctx);
        ClearBackBuffer(ctx);
    } catch (const HostError&) {
        ctx.Running = false;
    }
}

void TermDraw(RunContext& ctx, Hwnd window)
{
    RenderObjects& r = ctx.Render;
    r.Primary.reset();
    r.BackBuffer.reset();
    // The entries stay, with their sizes and flags; only their surfaces go.
    for (SurfaceEntry& entry : r.Surfaces)
        entry.Surface.reset();
    r.D3D.reset();
    r.D3DDevice.reset();
    if (r.DDraw) {
        r.DDraw->RestoreDisplayMode();
        r.DDraw->SetCooperativeLevel(window, DDSCL_NORMAL);
    }
    r.DDraw.reset();
    r.Dx.reset();
}

void ClearBackBuffer(RunContext& ctx)
{
    // The fill's status is not examined: a lost surface shows up at the next flip.
    Need(ctx.Render.BackBuffer, "BackBuffer.BltColorFill").BltColorFill(RECT{0, 0, kScreenWidth, kScreenHeight}, 0);
}

void FlipScreen(RunContext& ctx)
{
    Need(ctx.Render.Primary, "Primary.Flip").Flip(nullptr, DDFLIP_WAIT);
}

void InitKeyboard(RunContext& ctx, Hwnd window)
{
    RenderObjects& r = ctx.Render;
    r.DInput = Root(ctx, r.DxInput).DirectInputCreate();
    r.KeyboardDevice = r.DInput->CreateDevice("GUID_SysKeyboard");
    r.KeyboardDevice->SetCommonDataFormat(DIFORMAT_KEYBOARD);
    r.KeyboardDevice->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    r.KeyboardDevice->Acquire();
}

void TermKeyboard(RunContext& ctx)
{
    if (ctx.Render.KeyboardDevice)
        ctx.Render.KeyboardDevice->Unacquire();
}

} // namespace fendra
