#include "dialog/dialog_assets.h"

#include "assets/builtin_assets.h"

namespace fendra {

QImage DialogPicture(const char* name)
{
    return BuiltinImage(name).convertToFormat(QImage::Format_RGB32);
}

QCursor DialogPointer()
{
    return BuiltinPointer();
}

QIcon DialogIcon()
{
    return BuiltinIcon();
}

} // namespace fendra
