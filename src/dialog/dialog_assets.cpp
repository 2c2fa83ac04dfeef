/*
 * Supplies the settings dialog's artwork from the program's built-in assets, so opening it needs
 * no picture files from disk.
 */
#include "dialog/dialog_assets.h"

#include "assets/builtin_pictures.h"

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

Image DialogIcon()
{
    return BuiltinIconPicture("icon.ico");
}

} // namespace fendra
