// The built-in pictures on Windows: their files' bytes are compiled into the program (see
// cmake/embed_files.cmake). The pictures (bitmaps and JPEG files) are read by the program's one
// picture loader, as a user's files are; the icon and the pointer, which that loader refuses as a
// user's picture, by the system's imaging component.

#include "assets/builtin_pictures.h"

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/error.h"
#include "platform/pictures/picture_loader.h"
#include "platform/pictures/win32_wic_reader.h"

namespace fendra {

std::span<const std::uint8_t> EmbeddedFile(const char* name);

namespace {

// The picture that `decode` makes of a file's bytes; a null picture for no bytes or a failed decode.
template <typename Decode>
Image Decoded(std::span<const std::uint8_t> bytes, Decode&& decode)
{
    Image picture;
    if (!bytes.empty())
        Skip([&] { picture = decode(bytes); });
    return picture;
}

// The icon and the pointer, through the system's imaging component.
Image Read(std::span<const std::uint8_t> bytes, const char* name)
{
    return Decoded(bytes, [name](std::span<const std::uint8_t> b) { return ReadPictureWithWic(b, name); });
}

// A picture, through the picture loader.
Image Load(std::span<const std::uint8_t> bytes, const char* name)
{
    return Decoded(bytes, [name](std::span<const std::uint8_t> b) { return LoadPictureData(b, name); });
}

Image Opaque(const Image& picture)
{
    if (picture.IsNull() || !picture.HasAlpha())
        return picture;
    return Image(picture.Width(), picture.Height(), false, picture.SharedPixels());
}

// A cursor file is an icon file but for its type and the hot spot in place of two of its directory
// entry's fields; the system's icon reader takes it once the type says icon.
std::vector<std::uint8_t> CursorAsIcon(std::span<const std::uint8_t> cursor)
{
    std::vector<std::uint8_t> icon(cursor.begin(), cursor.end());
    if (icon.size() >= 22) {
        icon[2] = 1;
        // Planes 1 and the bit count from the picture's own header, as an icon's entry has them.
        icon[6 + 4] = 1;
        icon[6 + 5] = 0;
        icon[6 + 6] = 0;
        icon[6 + 7] = 0;
    }
    return icon;
}

std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return at + 1 < bytes.size() ? bytes[at] | static_cast<std::uint32_t>(bytes[at + 1]) << 8 : 0;
}

} // namespace

Image BuiltinPicture(const char* name) { return Opaque(Load(EmbeddedFile(name), name)); }

Image BuiltinIconPicture(const char* name) { return Read(EmbeddedFile(name), name); }

BuiltinCursor BuiltinPointerPicture()
{
    const std::span<const std::uint8_t> file = EmbeddedFile("pointer.cur");
    if (file.size() < 22 || Word(file, 2) != 2)
        return {};
    const std::vector<std::uint8_t> icon = CursorAsIcon(file);
    BuiltinCursor cursor;
    cursor.picture = Read(icon, "pointer.cur");
    cursor.hotSpotX = static_cast<int>(Word(file, 6 + 4));
    cursor.hotSpotY = static_cast<int>(Word(file, 6 + 6));
    return cursor;
}

} // namespace fendra
