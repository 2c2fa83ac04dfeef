#pragma once
// Pictures between our own Image and Qt's QImage, for the Qt back end and its tests. Neither way
// copies the pixels: an Image keeps the QImage's buffer alive, and a QImage made from an Image reads
// the Image's own (writing to it makes Qt copy first, so the Image never changes).

#include <QImage>

#include "platform/base/image.h"

namespace fendra {

// Format_RGB32 pictures become opaque Images, pictures with an alpha channel Images with alpha;
// others are converted to one of the two first. A null QImage is a null Image.
Image FromQImage(QImage image);

// Format_ARGB32 for a picture with alpha, Format_RGB32 for an opaque one; null for a null Image.
QImage ToQImage(const Image& image);

} // namespace fendra
