#include "platform/pictures/qt_picture_loader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/error.h"
#include "platform/base/qt_image.h"
#include "platform/metafile/wmf_player.h"
#include "platform/pictures/jpeg_reader.h"
#include "platform/pictures/picture_checks.h"
#include "platform/pictures/pre_readers.h"

namespace fendra {

namespace {

const char* QtFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Png:
        return "png";
    default:
        return "";
    }
}

std::span<const std::uint8_t> Bytes(const QByteArray& b)
{
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

QImage ReadThroughQt(const QByteArray& bytes, PictureFormat format, const std::string& name)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtFormatName(format));
    // The reader must not guess from a name or try another decoder: the first bytes said what this is.
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    // The size comes from the header alone; nothing has been decoded yet. These readers decode the
    // whole picture, so the header's size is the decoded copy's.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        RefusePicture(name, "the header gives no picture size");
    if (!PictureSizeAllowed(size.width(), size.height()))
        RefusePicture(name, "the picture is too large (" + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()) + ")");
    QImage image;
    if (!reader.read(&image) || image.isNull())
        RefusePicture(name, "cannot be decoded: " + reader.errorString().toStdString());
    // A decoder that yields more than its header promised is not trusted either.
    if (!PictureSizeAllowed(image.width(), image.height()))
        RefusePicture(name, "the picture is too large");
    return image;
}

// What a pre-reader made of a file, read through Qt without another copy of it.
QImage ReadPreRead(const PictureBytes& bytes, PictureFormat format, const std::string& name)
{
    return ReadThroughQt(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size())),
                         format, name);
}

} // namespace

PictureFormat SniffPictureFormat(const QByteArray& bytes)
{
    return SniffPictureFormat(Bytes(bytes));
}

QSize ReducedSize(QSize natural, QSize need)
{
    const Size reduced = ReducedSize(Size{natural.width(), natural.height()}, Size{need.width(), need.height()});
    return QSize(reduced.width, reduced.height);
}

QImage LoadPicture(const std::string& path, QSize need)
{
    // Opened without blocking, so that a named pipe in place of a picture cannot hold the program up
    // waiting for a writer; only a regular file holds a picture (a pipe or a device could also feed
    // bytes without end).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        RefusePicture(path, "cannot be opened for reading");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        RefusePicture(path, "is not a file");
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        RefusePicture(path, "cannot be opened for reading");
    }
    const qint64 size = file.size();
    if (size > kMaxPictureFileBytes)
        RefusePicture(path, "the file is too large");
    const QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        RefusePicture(path, "cannot be read");
    if (bytes.size() > kMaxPictureFileBytes)
        RefusePicture(path, "the file is too large");
    return LoadPictureData(bytes, path, need);
}

QImage LoadPictureData(const QByteArray& bytes, const std::string& name, QSize need)
{
    const PictureFormat format = SniffPictureFormat(bytes);
    if (format == PictureFormat::Unknown)
        RefusePicture(name, "not a BMP, GIF, JPEG, PNG or placeable WMF file");
    if (!PictureComplete(Bytes(bytes), format))
        RefusePicture(name, "the file is cut short");
    if (format == PictureFormat::Bmp && BitmapHasTooManyRuns(Bytes(bytes)))
        RefusePicture(name, "the bitmap has more runs than any picture needs");
    switch (format) {
    case PictureFormat::Wmf: {
        // A metafile is drawn, not decoded: it is played at the reduced size itself.
        QSize size;
        try {
            size = ReducedSize(WmfNaturalSize(bytes), need);
        } catch (const HostError& error) {
            RefusePicture(name, error.Why());
        }
        if (!PictureSizeAllowed(size.width(), size.height()))
            RefusePicture(name, "the picture is too large (" + std::to_string(size.width()) + " x " +
                             std::to_string(size.height()) + ")");
        try {
            return PlayWmf(bytes, WmfLimits{}, size);
        } catch (const HostError& error) {
            RefusePicture(name, error.Why());
        }
    }
    case PictureFormat::Jpeg:
        return ReadJpeg(bytes, need, name);
    case PictureFormat::Bmp:
        // A bitmap's fourth channel is not taken as transparency: many writers leave it 0, and
        // pictures show a bitmap's colours as they are. Only a GIF's transparent colour and what a
        // metafile leaves undrawn are see-through.
        return ReadThroughQt(bytes, format, name).convertToFormat(QImage::Format_RGB32);
    case PictureFormat::Gif:
        // GIF and PNG keep their transparent parts. These formats have no reduced decoding: they are
        // decoded whole, within the budget, and sampled from that. Their readers are given only what
        // decides the pixels, after a walk that bounds their work.
        return ReadPreRead(PreReadGif(Bytes(bytes), name), format, name);
    default:
        return ReadPreRead(PreReadPng(Bytes(bytes), name), format, name);
    }
}

Image LoadPicture(const std::string& path, Size need)
{
    // The decoded picture's own buffer becomes the Image's: nothing is copied on the way out.
    return FromQImage(LoadPicture(path, QSize(need.width, need.height)));
}

Image LoadPictureData(std::span<const std::uint8_t> bytes, const std::string& name, Size need)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    return FromQImage(LoadPictureData(data, name, QSize(need.width, need.height)));
}

void RefusePicture(const std::string& name, const std::string& why)
{
    Fail("LoadPicture", name + ": " + why);
}

} // namespace fendra
