#pragma once
// Our DirectX 7 subset, in software: DirectDraw 7 (cooperation, display mode, flip chain, surfaces,
// blits), Direct3D 7 immediate mode (the hardware device, render and texture-stage states, transformed
// and lit triangles) and DirectInput (the system keyboard). Objects are counted references
// (std::shared_ptr). Every call does what it says or throws HostError naming the call and the reason;
// only Blt and BltColorFill report by a returned status, as their callers expect.
//
// Surfaces are RGB565, one 16-bit value a pixel, rows packed (the pitch is the width).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/cache_line_vector.h"
#include "platform/bmp/bmp_loader.h"
#include "platform/dx/dx_fwd.h"
#include "platform/dx/dx_types.h"
#include "platform/dx/frame_reuse.h"
#include "platform/dx/screen.h"

namespace fendra {

namespace dx_detail {
struct Display;
} // namespace dx_detail

// The root object. It lives over one screen, which must outlive every object made from it.
class DirectX7 {
public:
    explicit DirectX7(Screen& screen);

    // "" names the default display driver, the only one there is.
    std::shared_ptr<DirectDraw7> DirectDrawCreate(std::string_view guid);
    std::shared_ptr<DirectInput> DirectInputCreate();

    // A packed 0xAARRGGBB colour; each component is clamped to 0..1 and taken to the nearest of 0..255.
    std::uint32_t CreateColorRGBA(float red, float green, float blue, float alpha);
    void CreateD3DTLVertex(float sx, float sy, float sz, float rhw, std::uint32_t color, std::uint32_t specular,
                           float tu, float tv, D3DTLVERTEX& vertex);

private:
    Screen& screen_;
};

class DirectDraw7 : public std::enable_shared_from_this<DirectDraw7> {
public:
    explicit DirectDraw7(Screen& screen);
    ~DirectDraw7();

    void SetCooperativeLevel(Hwnd window, std::uint32_t flags);
    void SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, std::int32_t refreshRate,
                        std::int32_t flags);
    void RestoreDisplayMode();

    // A primary flip chain (DDSCAPS_PRIMARYSURFACE with DDSCAPS_FLIP, DDSCAPS_COMPLEX and a back-buffer
    // count), an off-screen plain surface or a texture, as the description asks.
    std::shared_ptr<DirectDrawSurface7> CreateSurface(DDSURFACEDESC2& desc);
    // A surface holding a bitmap file. A width and height of 0 take the bitmap's own size, any other
    // size stretches the picture to it; the size made is written back into the description.
    std::shared_ptr<DirectDrawSurface7> CreateSurfaceFromFile(const std::string& fileName, DDSURFACEDESC2& desc);
    // The same from a bitmap file's bytes held in memory (a picture built into the program).
    std::shared_ptr<DirectDrawSurface7> CreateSurfaceFromMemory(std::span<const std::uint8_t> bitmapFile,
                                                                DDSURFACEDESC2& desc);
    std::shared_ptr<Direct3D7> GetDirect3D();

    // Our own: the current cooperative level and display mode (0 x 0 x 0 when none was set).
    std::uint32_t CooperativeLevel() const { return level_; }
    DisplayMode Mode() const { return mode_; }

private:
    std::shared_ptr<DirectDrawSurface7> CreateSurfaceOfSize(DDSURFACEDESC2& desc, std::uint32_t width,
                                                            std::uint32_t height, std::string_view call);
    std::shared_ptr<DirectDrawSurface7> CreatePrimary(DDSURFACEDESC2& desc);
    std::shared_ptr<DirectDrawSurface7> CreateSurfaceFromImage(BmpImage image, DDSURFACEDESC2& desc,
                                                               const char* call);

    std::shared_ptr<dx_detail::Display> display_;
    Hwnd window_ = 0;
    std::uint32_t level_ = 0;
    DisplayMode mode_;
    bool modeChanged_ = false;
    std::weak_ptr<DirectDrawSurface7> primary_;
};

class DirectDrawSurface7 : public std::enable_shared_from_this<DirectDrawSurface7> {
public:
    // Made by DirectDraw7; `videoBytes` is what it holds of display memory, given back when it goes.
    DirectDrawSurface7(std::shared_ptr<dx_detail::Display> display, int width, int height, DDSCAPS2 caps,
                       std::size_t videoBytes);
    ~DirectDrawSurface7();
    DirectDrawSurface7(const DirectDrawSurface7&) = delete;
    DirectDrawSurface7& operator=(const DirectDrawSurface7&) = delete;

    std::shared_ptr<DirectDrawSurface7> GetAttachedSurface(const DDSCAPS2& caps);
    // Only DDCKEY_SRCBLT, with one colour (low equal to high) that fits the pixel format.
    void SetColorKey(std::uint32_t flags, const DDCOLORKEY& key);
    // The colour the platform's text and shape drawing would use (0x00BBGGRR); nothing draws with it.
    void SetForeColor(std::uint32_t color);
    void GetSurfaceDesc(DDSURFACEDESC2& desc) const;

    // Fills `rect` (clipped to the surface) with the pixel value `color`.
    std::int32_t BltColorFill(const RECT& rect, std::uint32_t color);
    // Copies `srcRect` of `source` onto `destRect`, stretching by nearest neighbour when the sizes differ.
    // The destination is clipped to this surface; the source rectangle must lie inside the source.
    // DDBLT_KEYSRC leaves the pixels equal to the source's colour key alone. An empty rectangle copies
    // nothing.
    std::int32_t Blt(const RECT& destRect, const std::shared_ptr<DirectDrawSurface7>& source, const RECT& srcRect,
                     std::uint32_t flags);
    // On the primary surface: the next buffer of the chain becomes the front buffer and is shown;
    // DDFLIP_WAIT then waits for the screen's next refresh.
    void Flip(const std::shared_ptr<DirectDrawSurface7>& target, std::uint32_t flags);

    // Our own direct access, for the device and for tests. A fill of the whole surface is kept as just
    // its value until the pixels are next needed, so that a frame's clear costs nothing when the
    // background blit that follows writes every pixel anyway.
    int Width() const { return width_; }
    int Height() const { return height_; }
    const DDSCAPS2& Caps() const { return caps_; }
    // Writing through this pointer may change any pixel; the device draws through PixelsToDrawIn.
    std::uint16_t* Pixels();
    const std::uint16_t* Pixels() const
    {
        Materialise();
        return pixels_.data();
    }
    std::uint16_t Pixel(int x, int y) const
    {
        return filled_ ? fill_ : pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    // The pixels, for drawing that stays inside `boxes` (each clipped to the surface).
    std::uint16_t* PixelsToDrawIn(const std::vector<RECT>& boxes);
    bool HasSourceKey() const { return hasSourceKey_; }
    std::uint16_t SourceKey() const { return sourceKey_; }
    std::uint32_t ForeColor() const { return foreColor_; }
    // True when the surface lives in display memory and the screen has lost it.
    bool IsLost() const;

private:
    friend class DirectDraw7;

    // Writes a pending whole-surface fill into the pixels.
    void Materialise() const;
    // Notes that the pixels inside `box` (already clipped) changed.
    void NoteDrawn(const RECT& box) const;
    // `rect` clipped to the surface; nullopt when nothing of it is left.
    std::optional<RECT> Clip(const RECT& rect) const;
    // What Blt refuses (an error) or has nothing to do for (DD_OK); nullopt when it draws.
    std::optional<std::int32_t> CheckBlt(const RECT& destRect, const DirectDrawSurface7* source, const RECT& srcRect,
                                         std::uint32_t flags) const;
    // A blit that covers the whole of a surface holding only a fill: the frame's new base.
    void BlitBase(const DirectDrawSurface7& src, const RECT& destRect, const RECT& srcRect, bool keyed);
    // The stretch of `srcRect` of `src` onto `destRect`, written only inside the clip [left, right) x
    // [top, bottom); keyed pixels take *fill when there is one, else are left alone.
    void Stretch(const DirectDrawSurface7& src, const RECT& destRect, const RECT& srcRect, bool keyed,
                 const std::uint16_t* fill, int left, int top, int right, int bottom);
    // A flip: the chain's buffers pass their pictures on, the front taking the first back buffer's.
    void AdvanceChain();
    // Shows the front buffer's picture, telling the screen where it changed when that is known.
    void Present(std::uint32_t flags);

    std::shared_ptr<dx_detail::Display> display_;
    int width_;
    int height_;
    DDSCAPS2 caps_;
    std::size_t videoBytes_;
    // The pixels, or, while `filled_`, the value every pixel has (the vector then holds stale values).
    mutable CacheLineVector<std::uint16_t> pixels_;
    mutable bool filled_ = false;
    std::uint16_t fill_ = 0;
    // What the vector holds (also while `filled_`), what the last whole base held, and on a primary
    // surface what was last presented; and a stamp that changes with every change of the surface's
    // content, unique among all surfaces.
    mutable dx_detail::FrameReuse reuse_;
    mutable std::uint64_t stamp_ = 0;
    bool hasSourceKey_ = false;
    std::uint16_t sourceKey_ = 0;
    std::uint32_t foreColor_ = 0;
    // A primary surface holds its back buffers, in flip order.
    std::vector<std::shared_ptr<DirectDrawSurface7>> backBuffers_;
    // Nearest-neighbour column map of the last stretch, and for a magnifying one the first source
    // column and the byte shuffle of each group of 8 destination pixels; kept to avoid allocating
    // per blit.
    std::vector<std::int32_t> columnMap_;
    std::vector<std::int32_t> groupBases_;
    std::vector<std::uint8_t> groupMasks_;
};

class Direct3D7 {
public:
    explicit Direct3D7(std::shared_ptr<dx_detail::Display> display);
    // Only "IID_IDirect3DHALDevice", on a render target made with DDSCAPS_3DDEVICE, and only when the
    // screen has a hardware device.
    std::shared_ptr<Direct3DDevice7> CreateDevice(std::string_view guid,
                                                  const std::shared_ptr<DirectDrawSurface7>& target);

private:
    std::shared_ptr<dx_detail::Display> display_;
};

class Direct3DDevice7 {
public:
    explicit Direct3DDevice7(std::shared_ptr<DirectDrawSurface7> target);

    void BeginScene();
    void EndScene();
    // A state this subset does not know, or a value it cannot draw with, is refused.
    void SetRenderState(std::uint32_t state, std::uint32_t value);
    std::uint32_t GetRenderState(std::uint32_t state) const;
    // Stage 0 only; one texture stage is all this subset draws with.
    void SetTextureStageState(std::uint32_t stage, std::uint32_t type, std::uint32_t value);
    std::uint32_t GetTextureStageState(std::uint32_t stage, std::uint32_t type) const;
    void SetTexture(std::uint32_t stage, const std::shared_ptr<DirectDrawSurface7>& texture);
    // Triangle lists and strips of D3DFVF_TLVERTEX vertices, between BeginScene and EndScene.
    void DrawPrimitive(std::uint32_t primitiveType, std::uint32_t vertexFormat, const D3DTLVERTEX* vertices,
                       std::uint32_t vertexCount, std::uint32_t flags);

    // Our own: draw every triangle with the plain rasterizer instead of the fast one (tests compare them).
    void UsePlainRasterizer(bool plain) { plain_ = plain; }
    bool InScene() const { return inScene_; }
    const std::shared_ptr<DirectDrawSurface7>& Texture() const { return texture_; }

    static constexpr std::size_t kRenderStates = 256;
    static constexpr std::size_t kStageStates = 32;

private:
    void DrawTriangle(std::uint16_t* pixels, const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c);
    // Widens the extent across, per band of rows, by what the triangle may cover.
    void AddToBands(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c);

    std::shared_ptr<DirectDrawSurface7> target_;
    std::shared_ptr<DirectDrawSurface7> texture_;
    std::array<std::uint32_t, kRenderStates> renderStates_{};
    std::array<std::uint32_t, kStageStates> stageStates_{};
    bool inScene_ = false;
    bool plain_ = false;
    // Per band of kBandRows rows of the target, the columns a call's triangles may cover, and the boxes
    // made from them; kept to avoid allocating per call.
    static constexpr int kBandRows = 16;
    std::vector<std::pair<int, int>> bands_;
    std::vector<RECT> boxes_;
};

class DirectInput {
public:
    // Only "GUID_SysKeyboard".
    std::shared_ptr<DirectInputDevice> CreateDevice(std::string_view guid);
};

// The system keyboard. Nothing reads it; it is set up and acquired as a device would be.
class DirectInputDevice {
public:
    void SetCommonDataFormat(std::int32_t format);
    void SetCooperativeLevel(Hwnd window, std::uint32_t flags);
    void Acquire();
    void Unacquire();

    bool Acquired() const { return acquired_; }

private:
    bool formatSet_ = false;
    bool acquired_ = false;
    std::uint32_t level_ = 0;
};

} // namespace fendra
