#include "settings/prepared_pictures.h"

#include <cstdint>
#include <vector>

#include "platform/base/error.h"
#include "platform/pictures/flat_picture.h"
#include "platform/pictures/picture_loader.h"
#include "settings/settings.h"

namespace fendra {

namespace {

// The user's picture as the dialog's scratch box holds it once loaded: reduced where it is larger
// than the row needs, and on black.
Image LoadedOnBlack(const Host& host, const std::string& path, Size need)
{
    const Image picture = FlatPicture(LoadPicture(FileExistsName(host, path), need), 0x000000);
    if (picture.IsNull())
        Fail("LoadPicture", path + ": no picture");
    return picture;
}

// The source rectangle (left, top, width, height) scaled into width x height pixels: destination
// column i takes source column left + floor(i * sourceWidth / width), and rows likewise.
Image Stretched(const Image& source, int left, int top, int sourceWidth, int sourceHeight, int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int sy = top + static_cast<int>(static_cast<std::int64_t>(y) * sourceHeight / height);
        for (int x = 0; x < width; ++x) {
            const int sx = left + static_cast<int>(static_cast<std::int64_t>(x) * sourceWidth / width);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                source.Pixel(sx, sy);
        }
    }
    return Image(width, height, false, std::move(pixels));
}

} // namespace

Image PreparedObjectPicture(const Host& host, const std::string& path)
{
    const Image picture = LoadedOnBlack(host, path, {kObjPictureSide, kObjPictureSide});
    const int w = picture.Width();
    const int h = picture.Height();
    // The largest centred square; of an odd difference the extra column or row is left on the far side.
    const int side = w >= h ? h : w;
    const int left = w >= h ? (w - h) / 2 : 0;
    const int top = w >= h ? 0 : (h - w) / 2;
    return Stretched(picture, left, top, side, side, kObjPictureSide, kObjPictureSide);
}

Image PreparedBackPicture(const Host& host, const std::string& path)
{
    const Image picture = LoadedOnBlack(host, path, {kBackPictureWidth, kBackPictureHeight});
    return Stretched(picture, 0, 0, picture.Width(), picture.Height(), kBackPictureWidth, kBackPictureHeight);
}

} // namespace fendra
