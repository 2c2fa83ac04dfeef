#include "dialog/picture_file.h"

#include "platform/toolkit/picture_loader.h"

namespace fendra {

QImage LoadPictureFile(const std::string& path)
{
    return LoadPicture(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace fendra
