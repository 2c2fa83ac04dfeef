/*
 * Builds DirectDraw surfaces for tests over a HeadlessScreen. Googletest constructs the fixture
 * anew for each test, so screen, DirectX7 and DirectDraw7 are not shared between tests. A test
 * calls TakeScreen when it needs the cooperative level and display mode set; Primary then makes a
 * flip chain with one back buffer, which BackOf fetches. Plain and Texture make the surfaces to
 * draw from.
 */
#pragma once
// A DirectDraw object over a headless screen, taken to 640 x 480 x 16 when a test asks.

#include <gtest/gtest.h>

#include <memory>

#include "headless_screen.h"
#include "platform/dx/dx.h"

namespace fendra::testing {

constexpr Hwnd kWindow = 0x100;

class DxFixture : public ::testing::Test {
protected:
    void TakeScreen()
    {
        ddraw->SetCooperativeLevel(kWindow, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
        ddraw->SetDisplayMode(640, 480, 16, 0, 0);
    }
    std::shared_ptr<DirectDrawSurface7> Plain(int width, int height, std::uint32_t memory = DDSCAPS_SYSTEMMEMORY)
    {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<std::uint32_t>(width);
        desc.dwHeight = static_cast<std::uint32_t>(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory;
        return ddraw->CreateSurface(desc);
    }
    std::shared_ptr<DirectDrawSurface7> Texture(int width, int height)
    {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_CKSRCBLT;
        desc.dwWidth = static_cast<std::uint32_t>(width);
        desc.dwHeight = static_cast<std::uint32_t>(height);
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        return ddraw->CreateSurface(desc);
    }
    std::shared_ptr<DirectDrawSurface7> Primary()
    {
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps =
            DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        desc.dwBackBufferCount = 1;
        return ddraw->CreateSurface(desc);
    }
    static std::shared_ptr<DirectDrawSurface7> BackOf(const std::shared_ptr<DirectDrawSurface7>& primary)
    {
        DDSCAPS2 caps;
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        return primary->GetAttachedSurface(caps);
    }

    // Members are built in this order and destroyed in reverse: dx is built from screen and ddraw
    // from dx, so moving one above what it is built from would use an object before its
    // construction.
    HeadlessScreen screen;
    DirectX7 dx{screen};
    std::shared_ptr<DirectDraw7> ddraw = dx.DirectDrawCreate("");
};

} // namespace fendra::testing
