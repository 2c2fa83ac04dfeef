#include "seam_files.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <stdexcept>

namespace fendra::testing {

plain::Bytes EncodeJpeg(const Image& image, int quality)
{
    QImage qimage(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            qimage.setPixel(x, y, image.Pixel(x, y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(qimage))
        throw std::runtime_error("Qt cannot write a JPEG");
    return plain::Bytes(bytes.begin(), bytes.end());
}

} // namespace fendra::testing
