// The picture saver on Windows: the BMP bytes (bmp_encoder.cpp) replace the old file as one of a set
// of files (FileReplacements), so a failed save leaves the old file as it was.

#include "platform/pictures/picture_saver.h"

#include <string_view>

#include "platform/base/error.h"

namespace fendra {

void PreparePicture(const Image& image, const std::string& path, FileReplacements& replacements)
{
    if (image.IsNull())
        Fail("SavePicture", path + ": there is no image to save");
    const std::vector<std::uint8_t> bytes = EncodeBmp24(image);
    replacements.Prepare(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SavePicture(const Image& image, const std::string& path, const PictureSaveHooks& hooks)
{
    FileReplacements replacement(hooks.write);
    PreparePicture(image, path, replacement);
    replacement.Commit();
}

} // namespace fendra
