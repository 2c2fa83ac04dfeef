#pragma once
// What the pixel engine draws: Direct3D 7's transformed and lit vertex, and the values of the device
// states it reads (shading, culling, blending, the stage-0 colour and alpha operations), so that the
// DirectX subset hands them through unchanged. The values are the documented ones of DirectX 7.

#include <cstdint>

namespace fendra {

// The transformed and lit vertex (D3DFVF_TLVERTEX).
struct D3DTLVERTEX {
    float sx = 0;
    float sy = 0;
    float sz = 0;
    float rhw = 0;
    std::uint32_t color = 0;
    std::uint32_t specular = 0;
    float tu = 0;
    float tv = 0;
    friend bool operator==(const D3DTLVERTEX&, const D3DTLVERTEX&) = default;
};

inline constexpr std::uint32_t D3DSHADE_FLAT = 1;
inline constexpr std::uint32_t D3DSHADE_GOURAUD = 2;
inline constexpr std::uint32_t D3DCULL_NONE = 1;
inline constexpr std::uint32_t D3DCULL_CW = 2;
inline constexpr std::uint32_t D3DCULL_CCW = 3;

inline constexpr std::uint32_t D3DBLEND_ZERO = 1;
inline constexpr std::uint32_t D3DBLEND_ONE = 2;
inline constexpr std::uint32_t D3DBLEND_SRCALPHA = 5;
inline constexpr std::uint32_t D3DBLEND_INVSRCALPHA = 6;

inline constexpr std::uint32_t D3DTOP_DISABLE = 1;
inline constexpr std::uint32_t D3DTOP_SELECTARG1 = 2;
inline constexpr std::uint32_t D3DTOP_SELECTARG2 = 3;
inline constexpr std::uint32_t D3DTOP_MODULATE = 4;
inline constexpr std::uint32_t D3DTOP_ADD = 7;

inline constexpr std::uint32_t D3DTA_DIFFUSE = 0;
inline constexpr std::uint32_t D3DTA_CURRENT = 1;
inline constexpr std::uint32_t D3DTA_TEXTURE = 2;
inline constexpr std::uint32_t D3DTA_TFACTOR = 3;

} // namespace fendra
