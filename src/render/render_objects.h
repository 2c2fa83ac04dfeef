#pragma once
// The rendering back end's process-wide objects and the surface table.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dx/dx_fwd.h"
#include "platform/dx/dx_types.h"

namespace fendra {

struct SurfaceEntry {
    std::shared_ptr<DirectDrawSurface7> Surface;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    bool IsTexture = false;
};

struct RenderObjects {
    std::shared_ptr<DirectX7> Dx;
    std::shared_ptr<DirectDraw7> DDraw;
    // The description the primary surface was made from; nothing reads it after set-up.
    DDSURFACEDESC2 PrimaryDesc;
    std::shared_ptr<DirectDrawSurface7> Primary;
    std::shared_ptr<DirectDrawSurface7> BackBuffer;
    std::shared_ptr<Direct3D7> D3D;
    std::shared_ptr<Direct3DDevice7> D3DDevice;
    std::vector<SurfaceEntry> Surfaces;
    std::int32_t LastSurface = -1;
    // Pictures the surface table takes in place of the prepared picture files of the same name
    // ("Fendra_Obj.bmp"), as the files' bytes; empty, so the files are read, unless the saver runs as
    // a hack before any picture has been prepared.
    std::map<std::string, std::vector<std::uint8_t>> PicturesInMemory;

    // The keyboard's own root object and device.
    std::shared_ptr<DirectX7> DxInput;
    std::shared_ptr<DirectInput> DInput;
    std::shared_ptr<DirectInputDevice> KeyboardDevice;
};

} // namespace fendra
