#pragma once
// The GDI drawing calls of the settings dialog, our own, drawn into the persistent images of picture
// boxes. An Hdc is a picture box's drawing surface: its persistent image and the surface's stretch
// mode, as the window toolkit behind it keeps them. The calls answer as the system's do (a success
// flag, the previous mode) and never throw.

#include <cstdint>

#include "platform/base/value_types.h"

namespace fendra {

// The drawing surface of a persistent image; each window toolkit defines it.
struct DrawingSurface;
using Hdc = DrawingSurface*;

inline constexpr std::int32_t BLACKONWHITE = 1;
inline constexpr std::int32_t WHITEONBLACK = 2;
inline constexpr std::int32_t COLORONCOLOR = 3;
inline constexpr std::int32_t HALFTONE = 4;

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

inline constexpr std::uint32_t BDR_RAISEDOUTER = 0x0001;
inline constexpr std::uint32_t BDR_SUNKENOUTER = 0x0002;
inline constexpr std::uint32_t BDR_RAISEDINNER = 0x0004;
inline constexpr std::uint32_t BDR_SUNKENINNER = 0x0008;
inline constexpr std::uint32_t EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr std::uint32_t EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr std::uint32_t BF_LEFT = 0x0001;
inline constexpr std::uint32_t BF_TOP = 0x0002;
inline constexpr std::uint32_t BF_RIGHT = 0x0004;
inline constexpr std::uint32_t BF_BOTTOM = 0x0008;
inline constexpr std::uint32_t BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// The classic desktop colours (0xRRGGBB) that the edges and control faces are drawn in.
inline constexpr std::uint32_t kColor3DFace = 0xC0C0C0;
inline constexpr std::uint32_t kColor3DLight = 0xC0C0C0;
inline constexpr std::uint32_t kColor3DHighlight = 0xFFFFFF;
inline constexpr std::uint32_t kColor3DShadow = 0x808080;
inline constexpr std::uint32_t kColor3DDarkShadow = 0x000000;
inline constexpr std::uint32_t kColorWindow = 0xFFFFFF;

// Sets how StretchBlt scales; answers the previous mode, 0 for an unknown mode or no surface.
std::int32_t SetStretchBltMode(Hdc surface, std::int32_t mode);

// Scales the source rectangle into the destination rectangle. Whole rows and columns are dropped or
// repeated (nearest neighbour, no blending): destination column i takes source column
// sx + floor(i * sw / dw), so halving takes every other column from the first. Negative extents
// mirror, as the system's call does. Only SRCCOPY is known. Pixels outside either image are left out.
bool StretchBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                Hdc source, std::int32_t sx, std::int32_t sy, std::int32_t sw, std::int32_t sh, std::uint32_t rop);

// Copies a rectangle one to one, clipped to both images. Only SRCCOPY is known.
bool BitBlt(Hdc destination, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            Hdc source, std::int32_t sx, std::int32_t sy, std::uint32_t rop);

// Draws the classic 3D edge inside `rect` (right and bottom exclusive): the outer border on the
// rectangle itself, the inner border one pixel in. Raised: light above and left, dark below and right.
bool DrawEdge(Hdc surface, RECT& rect, std::uint32_t edge, std::uint32_t flags);

} // namespace fendra
