#include "dialog/picture_file.h"

#include "platform/pictures/picture_loader.h"

namespace fendra {

QImage LoadPictureFile(const std::string& path)
{
    // Transparent parts (a GIF's transparent colour, what a metafile leaves undrawn) are kept: the
    // picture box puts the picture on its back colour.
    return LoadPicture(path);
}

} // namespace fendra
