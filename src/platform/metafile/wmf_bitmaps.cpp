// The metafile player's bitmap records: device-independent bitmaps stretched into their target with
// a raster operation, and the same records without a bitmap, which paint with the brush.

#include <QBuffer>
#include <QImageReader>

#include <cstdlib>

#include "platform/base/byte_order.h"
#include "platform/base/error.h"
#include "platform/bmp/bmp_layout.h"
#include "platform/metafile/wmf_player_impl.h"

namespace fendra::wmf {

namespace {

// A bitmap given its file header, read by Qt's BMP reader with the picture loader's checks: all its
// rows there, no more runs than any picture needs, a size within the limits before and after it is
// decoded. Null when any of them fails.
QImage ReadBmpFile(const QByteArray& file)
{
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                              static_cast<std::size_t>(file.size()));
    if (!BmpRowsComplete(bytes) || CountBmpRuns(bytes, kMaxBmpRuns) > kMaxBmpRuns)
        return {};
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    QImage image;
    if (!size.isValid() || !PictureSizeAllowed(size.width(), size.height()) || !reader.read(&image) ||
        !PictureSizeAllowed(image.width(), image.height()))
        return {}; // a bitmap that cannot be read is left out of the picture
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage Player::DecodeDib(const unsigned char* data, std::size_t size)
{
    // The second play takes what the first decoded, and pays nothing for it.
    if (const auto found = bitmaps_.byPlace.find(data); found != bitmaps_.byPlace.end())
        return found->second;
    QImage image = ReadDib(data, size);
    bitmaps_.byPlace.emplace(data, image);
    return image;
}

// A device-independent bitmap, as it follows the fixed fields of a record, decoded through the
// BMP reader (with the loader's checks and size limits) by giving it the file header that a BMP file
// would have.
QImage Player::ReadDib(const unsigned char* data, std::size_t size)
{
    Pay(kDibCost);
    if (size < 12)
        return {};
    const std::span<const std::uint8_t> dib(data, size);
    const std::optional<BmpInfo> info = ReadBmpInfo(dib, 0);
    if (!info || (!info->os2 && size < 40))
        return {};
    const int bits = info->bits;
    std::size_t tableBytes = 0;
    std::int64_t width = std::abs(info->width), height = std::abs(info->height);
    if (info->os2) {
        tableBytes = bits <= 8 ? (std::size_t{1} << bits) * 3 : 0;
    } else {
        const std::uint32_t used = info->colorsUsed;
        const std::size_t entries = used != 0 ? used : bits <= 8 ? (std::size_t{1} << bits) : 0;
        tableBytes = std::min<std::size_t>(entries, size) * 4;
        if (info->headerBytes == 40 && info->compression == BI_BITFIELDS)
            tableBytes += 12; // the three colour masks
    }
    // Decoding costs its pixels whatever part of them is drawn, and a compressed bitmap can claim
    // millions from a few bytes: the bitmaps of one file may hold only so many pixels in all, and
    // each is paid for before it is decoded.
    if (PictureSizeAllowed(width, height)) {
        bitmaps_.pixels += width * height;
        if (bitmaps_.pixels > limits_.maxBitmapPixels)
            Malformed("the file's bitmaps hold more pixels than any picture needs");
        Pay(width * height * kDibPixelCost);
    }
    const std::size_t offset = kBmpFileHeaderBytes + info->headerBytes + tableBytes;
    if (offset > size + kBmpFileHeaderBytes)
        return {};
    // The file header: its tag, the file's size, two reserved words and where the pixels begin.
    QByteArray file(static_cast<qsizetype>(kBmpFileHeaderBytes), '\0');
    file[0] = 'B';
    file[1] = 'M';
    WriteLe32(file.data() + 2, static_cast<std::uint32_t>(size + kBmpFileHeaderBytes));
    WriteLe32(file.data() + 10, static_cast<std::uint32_t>(offset));
    file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The runs are counted only as far as the work left would pay for.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                              static_cast<std::size_t>(file.size()));
    Pay(CountBmpRuns(bytes, budget_.Left() / kDibRunCost + 1) * kDibRunCost);
    return ReadBmpFile(file);
}

void Player::Bitmap(std::uint16_t function, std::uint32_t words, Reader& in)
{
    const std::uint32_t rop = in.U32();
    // The bitmap records without a bitmap are exactly three words longer than their function's
    // high byte says; they paint with the brush or a fixed colour.
    const bool withBitmap = function == META_STRETCHDIB || words != (function >> 8) + 3u;
    if (function == META_STRETCHDIB)
        in.U16(); // colour usage
    int srcH = 0, srcW = 0, ySrc = 0, xSrc = 0, destH = 0, destW = 0;
    if (function == META_DIBBITBLT) {
        ySrc = in.I16();
        xSrc = in.I16();
        if (!withBitmap)
            in.I16();
        destH = srcH = in.I16();
        destW = srcW = in.I16();
    } else {
        srcH = in.I16();
        srcW = in.I16();
        ySrc = in.I16();
        xSrc = in.I16();
        if (!withBitmap)
            in.I16();
        destH = in.I16();
        destW = in.I16();
    }
    const int yDest = in.I16(), xDest = in.I16();
    const QPointF a = Map(xDest, yDest), b = Map(xDest + destW, yDest + destH);
    const QRectF target = QRectF(a, b).normalized();
    if (target.isEmpty())
        return;
    if (!withBitmap) {
        PaintWithoutBitmap(rop, target);
        return;
    }
    // A raster operation that the player does not draw leaves its bitmap undecoded.
    const auto mode = RasterMode(rop);
    if (!mode)
        return;
    Charge(target, *mode == QPainter::CompositionMode_Source ? kStretchPixelCost : kRasterOpPixelCost);
    QImage image = DecodeDib(in.Here(), in.Remaining());
    if (image.isNull() || srcW <= 0 || srcH <= 0)
        return;
    // Rows of a bottom-up bitmap count from its bottom edge in this record.
    if (function == META_STRETCHDIB && DibIsBottomUp(in))
        ySrc = image.height() - ySrc - srcH;
    if (b.x() < a.x() || b.y() < a.y()) {
        Pay(static_cast<std::int64_t>(image.width()) * image.height() * kCopyPixelCost);
        image = image.mirrored(b.x() < a.x(), b.y() < a.y());
    }
    QRectF source(xSrc, ySrc, srcW, srcH);
    if (b.x() < a.x())
        source.moveLeft(image.width() - xSrc - srcW);
    if (b.y() < a.y())
        source.moveTop(image.height() - source.top() - srcH);
    painter_.save();
    painter_.setCompositionMode(*mode);
    painter_.drawImage(target, image, source);
    painter_.restore();
}

bool Player::DibIsBottomUp(const Reader& in)
{
    // The old header knows only bottom-up rows.
    const std::optional<BmpInfo> info = ReadBmpInfo(std::span<const std::uint8_t>(in.Here(), in.Remaining()), 0);
    return !info || info->os2 || info->height > 0;
}

std::optional<QPainter::CompositionMode> Player::RasterMode(std::uint32_t rop)
{
    switch (rop) {
    case SRCCOPY:
        return QPainter::CompositionMode_Source;
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
        return QPainter::RasterOp_NotSource;
    default:
        return std::nullopt;
    }
}

void Player::PaintWithoutBitmap(std::uint32_t rop, const QRectF& target)
{
    Charge(target, rop == DSTINVERT ? kRasterOpPixelCost : rop == PATCOPY ? BrushPixelCost() : 1);
    switch (rop) {
    case PATCOPY:
        if (HasBrush()) {
            UseBrush();
            painter_.fillRect(target, painter_.brush());
        }
        return;
    case BLACKNESS:
        painter_.fillRect(target, Qt::black);
        return;
    case WHITENESS:
        painter_.fillRect(target, Qt::white);
        return;
    case DSTINVERT:
        painter_.save();
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_.fillRect(target, Qt::black);
        painter_.restore();
        return;
    default:
        return;
    }
}

} // namespace fendra::wmf
