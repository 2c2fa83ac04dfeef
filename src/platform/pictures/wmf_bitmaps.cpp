// The metafile player's bitmap records: device-independent bitmaps stretched into their target with
// a raster operation, and the same records without a bitmap, which paint with the brush.

#include <cstdlib>

#include "platform/base/error.h"
#include "platform/pictures/picture_loader.h"
#include "platform/pictures/wmf_player_impl.h"

namespace fendra::wmf {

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
// BMP reader (with its size limits) by giving it the file header that a BMP file would have.
QImage Player::ReadDib(const unsigned char* data, std::size_t size)
{
    Pay(kDibCost);
    Reader in(data, size);
    if (size < 12)
        return {};
    const std::uint32_t headerBytes = in.U32();
    std::size_t tableBytes = 0;
    std::int64_t width = 0, height = 0;
    if (headerBytes == 12) {
        width = in.U16();
        height = in.U16();
        in.Skip(2);
        const int bits = in.U16();
        tableBytes = bits <= 8 ? (std::size_t{1} << bits) * 3 : 0;
    } else if (headerBytes >= 40 && size >= 40) {
        width = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(in.U32())));
        height = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(in.U32())));
        in.Skip(2);
        const int bits = in.U16();
        const std::uint32_t compression = in.U32();
        in.Skip(12);
        const std::uint32_t used = in.U32();
        const std::size_t entries = used != 0 ? used : bits <= 8 ? (std::size_t{1} << bits) : 0;
        tableBytes = std::min<std::size_t>(entries, size) * 4;
        if (headerBytes == 40 && compression == 3)
            tableBytes += 12; // the three colour masks
    } else {
        return {};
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
    const std::size_t offset = 14 + headerBytes + tableBytes;
    if (offset > size + 14)
        return {};
    QByteArray file;
    file.reserve(static_cast<qsizetype>(size + 14));
    const auto put32 = [&file](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    file.append("BM");
    put32(static_cast<std::uint32_t>(size + 14));
    put32(0);
    put32(static_cast<std::uint32_t>(offset));
    file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The runs are counted only as far as the work left would pay for.
    Pay(BmpRunCount(file, budget_.Left() / kDibRunCost + 1) * kDibRunCost);
    try {
        return LoadPictureData(file, "a bitmap in the metafile").convertToFormat(QImage::Format_RGB32);
    } catch (const HostError&) {
        return {}; // a bitmap that cannot be read is left out of the picture
    }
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
    Reader dib(in.Here(), in.Remaining());
    const std::uint32_t headerBytes = dib.U32();
    if (headerBytes == 12) {
        dib.Skip(2);
        return true; // the old header knows only bottom-up rows
    }
    dib.U32();
    return static_cast<std::int32_t>(dib.U32()) > 0;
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
