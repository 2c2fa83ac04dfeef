#include "dialog/dialog_assets.h"

#include "assets/builtin_pictures.h"
#include "dialog/default_pictures.h"
#include "platform/pictures/picture_saver.h"
#include "settings/settings.h"

namespace fendra {

Image DialogPicture(const char* name)
{
    return BuiltinPicture(name);
}

Pointer DialogPointer()
{
    const BuiltinCursor pointer = BuiltinPointerPicture();
    return Pointer{pointer.picture, pointer.hotSpotX, pointer.hotSpotY};
}

std::map<std::string, std::vector<std::uint8_t>> DefaultPreparedPictures()
{
    return {{kObjPictureFileName, EncodeBmp24(DialogPicture("object1.bmp"))},
            {kBackPictureFileName, EncodeBmp24(DialogPicture("background1.jpg"))}};
}

Image DialogIcon()
{
    return BuiltinIconPicture("icon.ico");
}

} // namespace fendra
