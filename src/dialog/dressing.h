#pragma once
// The settings dialog's window dressing: the caption zoom between the mouse point and the window, the
// raised edges of the previews, the panel texture and the home-page link.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/value_types.h"
#include "platform/toolkit/gdi.h"

namespace fendra {

struct Context;
struct Host;
class PictureBox;

// The caption grows from the zoom point (CursorX, CursorY) to the window's rectangle, and back.
void ZoomOpen(const Context& ctx, Hwnd window);
void ZoomClose(const Context& ctx, Hwnd window);

// Draws the 3D edge `edge` around the box's client area into its persistent image.
void DrawFrameEdge(PictureBox& box, std::int32_t edge);

// The copy call that TileTexture makes, so that a test can watch every copy.
using BitBltCall = std::function<bool(Hdc, std::int32_t, std::int32_t, std::int32_t, std::int32_t, Hdc,
                                      std::int32_t, std::int32_t, std::uint32_t)>;

// Covers `box` with copies of `strip`, column by column from the left, each column from the top.
void TileTexture(PictureBox& box, PictureBox& strip, const BitBltCall& blit = BitBlt);

// Opens the web address with the user's browser, showing the wait pointer meanwhile.
void OpenLink(const Host& host, Hwnd owner, const std::string& address);

} // namespace fendra
