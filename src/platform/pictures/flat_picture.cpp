#include "platform/pictures/flat_picture.h"

#include <QPainter>

#include "platform/base/qt_image.h"

namespace fendra {

Image FlatPicture(const Image& picture, std::uint32_t backColor)
{
    if (picture.IsNull() || !picture.HasAlpha())
        return picture;
    // The same painting as a picture box's: the back colour first, the picture over it.
    QImage flat(picture.Width(), picture.Height(), QImage::Format_RGB32);
    flat.fill(QColor::fromRgb(0xFF000000u | backColor));
    QPainter painter(&flat);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, ToQImage(picture));
    painter.end();
    return FromQImage(std::move(flat));
}

} // namespace fendra
