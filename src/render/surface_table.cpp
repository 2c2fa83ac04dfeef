// The surface table: the object texture (entry 0) and the background surface (entry 1).

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/dx/dx.h"
#include "render/render.h"
#include "render/render_detail.h"
#include "render/run_context.h"
#include "settings/settings.h"

namespace fendra {

namespace {

SurfaceEntry& AppendEntry(RenderObjects& r)
{
    r.LastSurface += 1;
    r.Surfaces.resize(static_cast<std::size_t>(r.LastSurface) + 1);
    // The new entry starts empty, even where an earlier set-up left one at this index.
    SurfaceEntry& entry = r.Surfaces[static_cast<std::size_t>(r.LastSurface)];
    entry = SurfaceEntry{};
    return entry;
}

// The picture of a surface: a file, or the bytes of one held in memory.
struct PictureSource {
    std::string FileName;
    const std::vector<std::uint8_t>* bytes = nullptr;

    std::shared_ptr<DirectDrawSurface7> Create(DirectDraw7& ddraw, DDSURFACEDESC2& desc) const
    {
        return bytes ? ddraw.CreateSurfaceFromMemory(*bytes, desc) : ddraw.CreateSurfaceFromFile(FileName, desc);
    }
};

void LoadInto(RunContext& ctx, SurfaceEntry& entry, const PictureSource& picture, bool AsTexture)
{
    DirectDraw7& ddraw = render_detail::Need(ctx.Render.DDraw, "DDraw.CreateSurfaceFromFile");
    DDSURFACEDESC2 desc;
    if (AsTexture) {
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_CKSRCBLT;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        desc.ddckCKSrcBlt = DDCOLORKEY{0, 0};
        entry.Surface = picture.Create(ddraw, desc);
        entry.Width = CInt16(desc.dwWidth);
        entry.Height = CInt16(desc.dwHeight);
        entry.IsTexture = true;
    } else {
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
        entry.Surface = picture.Create(ddraw, desc);
        entry.Surface->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{0, 0});
        entry.Surface->SetForeColor(0);
        entry.Width = CInt16(desc.dwWidth);
        entry.Height = CInt16(desc.dwHeight);
    }
}

// One statement of LoadSurfaces. Without the program directory the picture cannot be found, but its
// entry is still added, so that the table always holds the object and the background.
void LoadPrepared(RunContext& ctx, const char* name, bool asTexture)
{
    const auto inMemory = ctx.Render.PicturesInMemory.find(name);
    if (inMemory != ctx.Render.PicturesInMemory.end()) {
        SurfaceEntry& entry = AppendEntry(ctx.Render);
        Skip([&] { LoadInto(ctx, entry, PictureSource{name, &inMemory->second}, asTexture); });
        return;
    }
    std::string path;
    if (Skip([&] { path = ProgramFileToRead(ctx, name); }))
        LoadSurface(ctx, path, asTexture);
    else
        AppendEntry(ctx.Render);
}

} // namespace

void LoadSurfaces(RunContext& ctx)
{
    Skip([&] { LoadPrepared(ctx, kObjPictureFileName, true); });
    Skip([&] { LoadPrepared(ctx, kBackPictureFileName, false); });
}

const SurfaceEntry& SurfaceAt(const RenderObjects& render, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= render.Surfaces.size())
        Fail("Surfaces", "subscript out of range");
    return render.Surfaces[static_cast<std::size_t>(index)];
}

void LoadSurface(RunContext& ctx, const std::string& FileName, bool AsTexture)
{
    SurfaceEntry& entry = AppendEntry(ctx.Render);
    // A failed load ends silently and keeps what was set before the failure.
    Skip([&] { LoadInto(ctx, entry, PictureSource{FileName}, AsTexture); });
}

} // namespace fendra
