/*
 * Holds the plain data that callers and the DirectX subset pass each other: argument values,
 * returned status codes and the records that describe a surface. The bit-flag groups (cooperative
 * levels, DDSD, DDSCAPS, blit and flip flags) are combined with OR, while primitive types, state
 * numbers and state values are plain numbers of which one is chosen. To make a surface, a caller
 * fills a DDSURFACEDESC2, marks the fields in use in dwFlags and states the kind of surface in
 * ddsCaps. Code that takes a description must read dwFlags first, since an unset field simply
 * holds 0.
 */
#pragma once
// The records and constants of our DirectX 7 subset. The values are the documented ones of DirectX 7,
// so that code written against it reads the same here. The vertex and the device states that the
// pixel engine reads are its own (platform/pixels/pixel_states.h), included here.

#include <cstdint>

#include "platform/base/value_types.h"
#include "platform/pixels/pixel_states.h"

namespace fendra {

// Status codes that Blt and BltColorFill return (every other call throws HostError instead).
inline constexpr std::int32_t DD_OK = 0;
// The top bit is set, so the value does not fit a signed 32-bit integer until it is cast; it
// becomes -2147024809, which makes a failure negative and DD_OK zero.
inline constexpr std::int32_t DDERR_INVALIDPARAMS = static_cast<std::int32_t>(0x80070057u);
inline constexpr std::int32_t DDERR_INVALIDRECT = static_cast<std::int32_t>(0x887600F0u);
inline constexpr std::int32_t DDERR_SURFACELOST = static_cast<std::int32_t>(0x887601C2u);

// Cooperative levels.
inline constexpr std::uint32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr std::uint32_t DDSCL_ALLOWREBOOT = 0x2;
inline constexpr std::uint32_t DDSCL_NOWINDOWCHANGES = 0x4;
inline constexpr std::uint32_t DDSCL_NORMAL = 0x8;
// DirectDraw wants this together with DDSCL_FULLSCREEN (0x11 in all); DDSCL_NORMAL is the windowed
// alternative to the pair.
inline constexpr std::uint32_t DDSCL_EXCLUSIVE = 0x10;
inline constexpr std::uint32_t DDSCL_ALLOWMODEX = 0x40;

// Which fields of a surface description are valid.
inline constexpr std::uint32_t DDSD_CAPS = 0x1;
inline constexpr std::uint32_t DDSD_HEIGHT = 0x2;
inline constexpr std::uint32_t DDSD_WIDTH = 0x4;
inline constexpr std::uint32_t DDSD_PITCH = 0x8;
inline constexpr std::uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
inline constexpr std::uint32_t DDSD_PIXELFORMAT = 0x1000;
inline constexpr std::uint32_t DDSD_CKSRCBLT = 0x10000;

// Surface capabilities, first word.
inline constexpr std::uint32_t DDSCAPS_BACKBUFFER = 0x4;
inline constexpr std::uint32_t DDSCAPS_COMPLEX = 0x8;
// A primary flip chain needs three bits at once: 0x200 | 0x10 | 0x8 = 0x218, along with
// DDSD_BACKBUFFERCOUNT in the description's dwFlags.
inline constexpr std::uint32_t DDSCAPS_FLIP = 0x10;
inline constexpr std::uint32_t DDSCAPS_FRONTBUFFER = 0x20;
inline constexpr std::uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr std::uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr std::uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr std::uint32_t DDSCAPS_TEXTURE = 0x1000;
inline constexpr std::uint32_t DDSCAPS_3DDEVICE = 0x2000;
inline constexpr std::uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
// Second word.
inline constexpr std::uint32_t DDSCAPS2_TEXTUREMANAGE = 0x10;

// Colour keys.
inline constexpr std::uint32_t DDCKEY_SRCBLT = 0x8;

// Blits and flips.
inline constexpr std::uint32_t DDBLT_COLORFILL = 0x400;
// The key colour comes from the source surface, not from the blit call, so it has to be set there
// with DDCKEY_SRCBLT beforehand.
inline constexpr std::uint32_t DDBLT_KEYSRC = 0x8000;
inline constexpr std::uint32_t DDBLT_WAIT = 0x1000000;
inline constexpr std::uint32_t DDFLIP_WAIT = 0x1;

// An inclusive range of raw pixel values. SetColorKey accepts a single colour only, so both ends
// must be equal, such as 0xF81F twice for RGB565 magenta. A default-made key means black, not the
// absence of a key.
struct DDCOLORKEY {
    std::uint32_t dwColorSpaceLowValue = 0;
    std::uint32_t dwColorSpaceHighValue = 0;
    friend bool operator==(const DDCOLORKEY&, const DDCOLORKEY&) = default;
};

// Each word has its own bit meanings: 0x10 is DDSCAPS_FLIP in dwCaps but DDSCAPS2_TEXTUREMANAGE in
// dwCaps2, so a flag put in the wrong word silently asks for something else.
struct DDSCAPS2 {
    std::uint32_t dwCaps = 0;
    std::uint32_t dwCaps2 = 0;
    std::uint32_t dwCaps3 = 0;
    std::uint32_t dwCaps4 = 0;
    friend bool operator==(const DDSCAPS2&, const DDSCAPS2&) = default;
};

// The surface description. Surfaces are always RGB565, so the pixel format is not described here.
struct DDSURFACEDESC2 {
    std::uint32_t dwFlags = 0;
    std::uint32_t dwHeight = 0;
    std::uint32_t dwWidth = 0;
    std::int32_t lPitch = 0;
    // Counts the buffers behind the front one: 1 describes a chain of two buffers.
    std::uint32_t dwBackBufferCount = 0;
    DDCOLORKEY ddckCKSrcBlt;
    DDSCAPS2 ddsCaps;
    // Compares every field, even those that dwFlags does not mark as valid, so leftovers in an
    // unused field make two descriptions unequal.
    friend bool operator==(const DDSURFACEDESC2&, const DDSURFACEDESC2&) = default;
};

// The sum of the vertex parts: transformed position with rhw 0x4, diffuse colour 0x40, specular
// colour 0x80 and one texture coordinate set 0x100.
inline constexpr std::uint32_t D3DFVF_TLVERTEX = 0x1C4;

// Primitive types.
inline constexpr std::uint32_t D3DPT_POINTLIST = 1;
inline constexpr std::uint32_t D3DPT_LINELIST = 2;
inline constexpr std::uint32_t D3DPT_LINESTRIP = 3;
inline constexpr std::uint32_t D3DPT_TRIANGLELIST = 4;
// After the first triangle each vertex adds another: 6 vertices give 4 triangles here, but 2 as a
// list.
inline constexpr std::uint32_t D3DPT_TRIANGLESTRIP = 5;
inline constexpr std::uint32_t D3DPT_TRIANGLEFAN = 6;

// Render states.
inline constexpr std::uint32_t D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4;
inline constexpr std::uint32_t D3DRENDERSTATE_ZENABLE = 7;
inline constexpr std::uint32_t D3DRENDERSTATE_FILLMODE = 8;
inline constexpr std::uint32_t D3DRENDERSTATE_SHADEMODE = 9;
inline constexpr std::uint32_t D3DRENDERSTATE_ZWRITEENABLE = 14;
inline constexpr std::uint32_t D3DRENDERSTATE_ALPHATESTENABLE = 15;
inline constexpr std::uint32_t D3DRENDERSTATE_LASTPIXEL = 16;
inline constexpr std::uint32_t D3DRENDERSTATE_SRCBLEND = 19;
inline constexpr std::uint32_t D3DRENDERSTATE_DESTBLEND = 20;
inline constexpr std::uint32_t D3DRENDERSTATE_CULLMODE = 22;
inline constexpr std::uint32_t D3DRENDERSTATE_ZFUNC = 23;
inline constexpr std::uint32_t D3DRENDERSTATE_ALPHAREF = 24;
inline constexpr std::uint32_t D3DRENDERSTATE_ALPHAFUNC = 25;
inline constexpr std::uint32_t D3DRENDERSTATE_DITHERENABLE = 26;
inline constexpr std::uint32_t D3DRENDERSTATE_ALPHABLENDENABLE = 27;
inline constexpr std::uint32_t D3DRENDERSTATE_FOGENABLE = 28;
inline constexpr std::uint32_t D3DRENDERSTATE_SPECULARENABLE = 29;
inline constexpr std::uint32_t D3DRENDERSTATE_STIPPLEDALPHA = 33;
inline constexpr std::uint32_t D3DRENDERSTATE_COLORKEYENABLE = 41;
inline constexpr std::uint32_t D3DRENDERSTATE_STENCILENABLE = 52;
inline constexpr std::uint32_t D3DRENDERSTATE_TEXTUREFACTOR = 60;
inline constexpr std::uint32_t D3DRENDERSTATE_CLIPPING = 136;
inline constexpr std::uint32_t D3DRENDERSTATE_LIGHTING = 137;
inline constexpr std::uint32_t D3DRENDERSTATE_COLORVERTEX = 141;
// The device's render-state array has 256 entries, so state numbers added here must stay below
// that.
inline constexpr std::uint32_t D3DRENDERSTATE_COLORKEYBLENDENABLE = 144;

inline constexpr std::uint32_t D3DFILL_SOLID = 3;
inline constexpr std::uint32_t D3DCMP_LESSEQUAL = 4;
// Comparison values serve both D3DRENDERSTATE_ZFUNC and D3DRENDERSTATE_ALPHAFUNC; this one passes
// whatever the operands are.
inline constexpr std::uint32_t D3DCMP_ALWAYS = 8;

// Texture-stage states.
inline constexpr std::uint32_t D3DTSS_COLOROP = 1;
inline constexpr std::uint32_t D3DTSS_COLORARG1 = 2;
inline constexpr std::uint32_t D3DTSS_COLORARG2 = 3;
inline constexpr std::uint32_t D3DTSS_ALPHAOP = 4;
inline constexpr std::uint32_t D3DTSS_ALPHAARG1 = 5;
inline constexpr std::uint32_t D3DTSS_ALPHAARG2 = 6;
inline constexpr std::uint32_t D3DTSS_TEXCOORDINDEX = 11;
// Sets the addressing of both directions at once; the next two set U and V separately.
inline constexpr std::uint32_t D3DTSS_ADDRESS = 12;
inline constexpr std::uint32_t D3DTSS_ADDRESSU = 13;
inline constexpr std::uint32_t D3DTSS_ADDRESSV = 14;
inline constexpr std::uint32_t D3DTSS_MAGFILTER = 16;
inline constexpr std::uint32_t D3DTSS_MINFILTER = 17;
inline constexpr std::uint32_t D3DTSS_MIPFILTER = 18;

inline constexpr std::uint32_t D3DTADDRESS_WRAP = 1;
inline constexpr std::uint32_t D3DTFG_POINT = 1;
inline constexpr std::uint32_t D3DTFN_POINT = 1;
inline constexpr std::uint32_t D3DTFP_NONE = 1;
// Mip filters are numbered apart from the other two: point is 2 here but 1 for D3DTFG and D3DTFN,
// and 1 as a mip filter means none.
inline constexpr std::uint32_t D3DTFP_POINT = 2;
inline constexpr std::uint32_t D3DTFP_LINEAR = 3;

// DirectInput.
inline constexpr std::int32_t DIFORMAT_KEYBOARD = 1;
// DirectInput takes one flag of each pair, exclusive or not and foreground or background:
// nonexclusive in the foreground is 0x2 | 0x4 = 0x6.
inline constexpr std::uint32_t DISCL_EXCLUSIVE = 0x1;
inline constexpr std::uint32_t DISCL_NONEXCLUSIVE = 0x2;
inline constexpr std::uint32_t DISCL_FOREGROUND = 0x4;
inline constexpr std::uint32_t DISCL_BACKGROUND = 0x8;

} // namespace fendra
