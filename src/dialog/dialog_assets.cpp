#include "dialog/dialog_assets.h"

#include "assets/builtin_assets.h"
#include "settings/default_pictures.h"
#include "platform/pictures/picture_saver.h"
#include "settings/settings.h"

namespace fendra {

QImage DialogPicture(const char* name)
{
    return BuiltinImage(name).convertToFormat(QImage::Format_RGB32);
}

QCursor DialogPointer()
{
    return BuiltinPointer();
}

std::map<std::string, std::vector<std::uint8_t>> DefaultPreparedPictures()
{
    const auto bytes = [](const char* name) {
        const QByteArray file = EncodeBmp24(DialogPicture(name));
        return std::vector<std::uint8_t>(file.begin(), file.end());
    };
    return {{kObjPictureFileName, bytes("object1.bmp")}, {kBackPictureFileName, bytes("background1.jpg")}};
}

QIcon DialogIcon()
{
    return BuiltinIcon();
}

} // namespace fendra
