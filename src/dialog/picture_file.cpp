#include "dialog/picture_file.h"

#include "platform/error.h"

namespace fendra {

QImage LoadPictureFile(const std::string& path)
{
    // Qt's own readers until the toolkit's picture loader (BMP, GIF, JPEG and WMF) takes this place.
    QImage picture(QString::fromStdString(path));
    if (picture.isNull())
        Fail("LoadPicture", path + ": not a picture that can be read");
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace fendra
