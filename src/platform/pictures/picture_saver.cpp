/*
 * Encodes an image as BMP bytes and hands them to a FileReplacements set; the Image overloads
 * convert to QImage first, and SavePicture is PreparePicture on a set of its own, then Commit.
 */
#include "platform/pictures/qt_picture_saver.h"

#include "platform/base/qt_image.h"

#include <string_view>

#include "platform/base/error.h"

namespace fendra {

QByteArray EncodeBmp24(const QImage& source)
{
    // FromQImage yields an Image, so this picks the Image overload and does not call itself.
    const std::vector<std::uint8_t> bytes = EncodeBmp24(FromQImage(source.convertToFormat(QImage::Format_RGB32)));
    // This constructor copies the bytes, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void PreparePicture(const QImage& image, const std::string& path, FileReplacements& replacements)
{
    if (image.isNull())
        Fail("SavePicture", path + ": there is no image to save");
    const QByteArray bytes = EncodeBmp24(image);
    // A link in the picture's place is replaced by the picture itself, never followed.
    replacements.Prepare(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void SavePicture(const QImage& image, const std::string& path, const PictureSaveHooks& hooks)
{
    FileReplacements replacement(hooks.write);
    PreparePicture(image, path, replacement);
    // Reached only if PreparePicture did not throw, so a null image never gets as far as replacing
    // the file.
    replacement.Commit();
}

void PreparePicture(const Image& image, const std::string& path, FileReplacements& replacements)
{
    PreparePicture(ToQImage(image), path, replacements);
}

void SavePicture(const Image& image, const std::string& path, const PictureSaveHooks& hooks)
{
    SavePicture(ToQImage(image), path, hooks);
}

} // namespace fendra
