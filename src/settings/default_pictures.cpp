#include "settings/default_pictures.h"

#include "assets/builtin_pictures.h"
#include "platform/pictures/picture_saver.h"
#include "settings/settings.h"

namespace fendra {

std::map<std::string, std::vector<std::uint8_t>> DefaultPreparedPictures()
{
    // The same bytes as "設定" writes for the built-in pictures: 24-bit BMP files of them.
    return {{kObjPictureFileName, EncodeBmp24(BuiltinPicture("object1.bmp"))},
            {kBackPictureFileName, EncodeBmp24(BuiltinPicture("background1.jpg"))}};
}

} // namespace fendra
