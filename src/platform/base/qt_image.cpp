/*
 * Passes pictures between Image and QImage by tying the shared pixel buffer's lifetime to
 * whichever side receives it.
 */
#include "platform/base/qt_image.h"

namespace fendra {

Image FromQImage(QImage image)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() != format)
        image = std::move(image).convertToFormat(format);
    // The QImage moves to the heap before its pixel address is taken, and constBits never
    // detaches, so the address stays good.
    auto owner = std::make_shared<const QImage>(std::move(image));
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(owner->constBits());
    // The pointer aliases owner: it points at pixels but counts references to the QImage. 32-bit
    // rows have no padding, so 3 pixels take 12 bytes.
    return Image(owner->width(), owner->height(), alpha, std::shared_ptr<const std::uint32_t>(owner, pixels));
}

QImage ToQImage(const Image& image)
{
    if (image.IsNull())
        return {};
    // The QImage holds a share of the pixels until its last copy has gone.
    auto* keep = new std::shared_ptr<const std::uint32_t>(image.SharedPixels());
    return QImage(
        reinterpret_cast<const uchar*>(image.Pixels()), image.Width(), image.Height(),
        static_cast<qsizetype>(image.Width()) * 4, image.HasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32,
        [](void* info) { delete static_cast<std::shared_ptr<const std::uint32_t>*>(info); }, keep);
}

} // namespace fendra
