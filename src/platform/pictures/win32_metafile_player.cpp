#include "platform/pictures/win32_metafile_player.h"

#include "platform/base/win32_api.h"

#include <vector>

#include "platform/pictures/picture_loader.h"
#include "platform/pictures/win32_dib.h"

namespace fendra {

namespace {

// The metafile proper, which follows the placeable header, as the system holds it.
class Metafile {
public:
    Metafile(std::span<const std::uint8_t> bytes, const std::string& name)
        : handle_(::SetMetaFileBitsEx(static_cast<UINT>(MetafileProper(bytes).size()), MetafileProper(bytes).data()))
    {
        if (!handle_)
            RefusePicture(name, "the metafile cannot be played");
    }
    ~Metafile() { ::DeleteMetaFile(handle_); }
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;
    HMETAFILE Handle() const { return handle_; }

private:
    HMETAFILE handle_;
};

// One play on a ground of `ground`: the header's box is the window until the file sets its own,
// and the whole picture is the viewport, as our player maps it.
std::vector<std::uint32_t> Play(const Metafile& metafile, const WmfHeader& header, Size size, std::uint32_t ground,
                                const std::string& name)
{
    Win32Dib dib(size, ground, name);
    const HDC dc = dib.Dc();
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowOrgEx(dc, header.left, header.top, nullptr);
    ::SetWindowExtEx(dc, header.right - header.left, header.bottom - header.top, nullptr);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    ::SetViewportExtEx(dc, size.width, size.height, nullptr);
    // The system plays what the walk let through. What the walk cannot bound is the system's own to
    // spend: its own way of filling and outlining (the walk prices our player's), the look-up of a
    // font and the exact drawing of its glyphs, and records our player skips (regions, escapes,
    // palettes), which the system plays as it plays them.
    if (!::PlayMetaFile(dc, metafile.Handle()))
        RefusePicture(name, "the metafile cannot be played");
    return dib.Pixels();
}

} // namespace

Image PlayMetafileWithGdi(std::span<const std::uint8_t> bytes, const WmfHeader& header, Size size,
                          const std::string& name)
{
    const Metafile metafile(bytes, name);
    // Played on white and on black, as our player plays it: what the file leaves alone stays
    // see-through, and what it mixes with the ground tells its coverage.
    const std::vector<std::uint32_t> onWhite = Play(metafile, header, size, 0xFFFFFFu, name);
    const std::vector<std::uint32_t> onBlack = Play(metafile, header, size, 0x000000u, name);
    std::vector<std::uint32_t> pixels(onWhite.size());
    for (int y = 0; y < size.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width);
        MatteRow(onWhite.data() + row, onBlack.data() + row, pixels.data() + row, size.width);
    }
    return Image(size.width, size.height, true, std::move(pixels));
}

} // namespace fendra
