#include "settings/default_pictures.h"

#include "assets/builtin_assets.h"
#include "platform/pictures/picture_saver.h"
#include "settings/settings.h"

namespace fendra {

std::map<std::string, std::vector<std::uint8_t>> DefaultPreparedPictures()
{
    // The same bytes as "設定" writes for the built-in pictures: 24-bit BMP files of them.
    const auto bytes = [](const char* name) {
        const auto file = EncodeBmp24(BuiltinImage(name));
        return std::vector<std::uint8_t>(file.begin(), file.end());
    };
    return {{kObjPictureFileName, bytes("object1.bmp")}, {kBackPictureFileName, bytes("background1.jpg")}};
}

} // namespace fendra
