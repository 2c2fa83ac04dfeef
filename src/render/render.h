#pragma once
// The saver's rendering back end: display set-up and teardown, the surface table, the keyboard
// device, and drawing sprites and the background into the back buffer.

#include <cstdint>
#include <string>

#include "platform/base/value_types.h"
#include "render/draw_call.h"

namespace fendra {

struct RunContext;
struct D3DTLVERTEX;
struct RenderObjects;
struct SurfaceEntry;

// The display mode the saver takes: 640 x 480 pixels at 16 bits per pixel. The background is
// stretched over the whole of it and the sprites bounce off its edges.
inline constexpr std::int16_t kScreenWidth = 640;
inline constexpr std::int16_t kScreenHeight = 480;
inline constexpr std::int16_t kScreenBitsPerPixel = 16;

// `window` is the saver window's handle throughout.
void InitDraw(RunContext& ctx, Hwnd window);
void TermDraw(RunContext& ctx, Hwnd window);
void LoadSurfaces(RunContext& ctx);
void LoadSurface(RunContext& ctx, const std::string& FileName, bool AsTexture);
// The entry at `index` of the surface table. The table's own bounds are the rule: an index below 0 or
// past its last entry is an error, as a subscript out of range is.
const SurfaceEntry& SurfaceAt(const RenderObjects& render, std::int32_t index);
void ClearBackBuffer(RunContext& ctx);
void FlipScreen(RunContext& ctx);
void InitKeyboard(RunContext& ctx, Hwnd window);
void TermKeyboard(RunContext& ctx);

void DrawSprite(RunContext& ctx, const DrawCall& call);
void BuildQuad(RunContext& ctx, D3DTLVERTEX (&Vertices)[4], std::int16_t SurfaceIndex, const RECT& SrcRect,
               const RECT& DestRect, float Red, float Green, float Blue, float Alpha, float Angle);

} // namespace fendra
