/*
 * Looks up the built-in pictures among Qt's resources by file name and hands them out either as Qt
 * objects or as the toolkit-free Image. Names ending in .ico or .cur are decoded by the icon
 * reader here; other pictures go straight to QImage. The BuiltinPicture group wraps the same
 * decoding and only converts the result. Nothing is cached, so each call reads and decodes again.
 * The functions that build a QPixmap, QCursor or QIcon need the GUI application object to exist
 * first.
 */
#include "assets/builtin_assets.h"
#include "assets/builtin_pictures.h"

#include <QFile>
#include <QPixmap>

#include <cstdint>
#include <string>

#include "platform/base/qt_image.h"

namespace fendra {

namespace {

QString ResourcePath(const char* name) { return QStringLiteral(":/assets/") + QString::fromLatin1(name); }

// The match is exact, so a name ending in ".ICO" would go to QImage instead. The size test comes
// first to keep the subtraction from wrapping on short names.
bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// Little-endian reads that answer 0 beyond the end; callers check sizes before they trust a field.
class Bytes {
public:
    explicit Bytes(const QByteArray& data) : data_(data) {}
    std::size_t Size() const { return static_cast<std::size_t>(data_.size()); }
    std::uint32_t U8(std::size_t at) const
    {
        // The cast to an unsigned byte comes before widening: a plain char of 0xFF could otherwise
        // turn into 0xFFFFFFFF and spoil the combined values.
        return at < Size() ? static_cast<std::uint8_t>(data_[static_cast<qsizetype>(at)]) : 0u;
    }
    std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }

private:
    // Only a reference, so the byte array must outlive this reader.
    const QByteArray& data_;
};

constexpr std::uint32_t kMaxSide = 256;

} // namespace

std::optional<WindowsIconImage> ReadWindowsIcon(const QByteArray& file)
{
    const Bytes in(file);
    // Six bytes of file header and one directory entry of sixteen are the least a file needs.
    // Further entries are ignored.
    if (in.Size() < 6 + 16 || in.U16(0) != 0 || in.U16(4) < 1)
        return std::nullopt;
    const std::uint32_t type = in.U16(2);
    if (type != 1 && type != 2)
        return std::nullopt;
    const std::uint32_t resourceSize = in.U32(6 + 8);
    const std::uint32_t offset = in.U32(6 + 12);
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids a
    // 32-bit overflow that adding the two fields could cause.
    if (offset >= in.Size() || resourceSize > in.Size() - offset)
        return std::nullopt;
    const std::size_t end = static_cast<std::size_t>(offset) + resourceSize;

    const std::uint32_t headerSize = in.U32(offset);
    const auto width = static_cast<std::int32_t>(in.U32(offset + 4));
    const auto doubleHeight = static_cast<std::int32_t>(in.U32(offset + 8));
    const std::uint32_t bitCount = in.U16(offset + 14);
    const std::uint32_t compression = in.U32(offset + 16);
    std::uint32_t colours = in.U32(offset + 32);
    // The stored height counts the colour rows and the mask rows together, so a 32 x 32 picture
    // says 64 and an odd value is refused.
    if (headerSize < 40 || headerSize > resourceSize || compression != 0 || width <= 0 ||
        static_cast<std::uint32_t>(width) > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        static_cast<std::uint32_t>(doubleHeight / 2) > kMaxSide)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    // Zero stands for a full table, 16 colours at 4 bits. A smaller count is kept, because the
    // pixel rows start right after the shorter table.
    if (bitCount <= 8 && (colours == 0 || colours > (1u << bitCount)))
        colours = 1u << bitCount;
    if (bitCount > 8)
        colours = 0;
    const int w = width, h = doubleHeight / 2;

    const std::size_t palette = static_cast<std::size_t>(offset) + headerSize;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which take 8 words
    // or 32 bytes.
    const std::size_t colourStride = ((static_cast<std::size_t>(w) * bitCount + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    const std::size_t colourRows = palette + colours * 4;
    const std::size_t maskRows = colourRows + colourStride * h;
    // This one check covers the table and both sets of rows, so the loops below stay inside the
    // entry.
    if (maskRows + maskStride * h > end)
        return std::nullopt;

    WindowsIconImage result;
    result.cursor = type == 2;
    if (result.cursor)
        result.hotSpot = QPoint(static_cast<int>(in.U16(6 + 4)), static_cast<int>(in.U16(6 + 6)));
    result.image = QImage(w, h, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom first.
        const std::size_t row = colourRows + colourStride * static_cast<std::size_t>(h - 1 - y);
        const std::size_t mask = maskRows + maskStride * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            QRgb pixel = 0;
            if (bitCount <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                const std::uint32_t byte = in.U8(row + bit / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12, so
                // the second byte is shifted by 0 and its low half is the index.
                const std::uint32_t index = (byte >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                // An index past the table takes the last colour rather than reading pixel rows as
                // colours.
                const std::size_t entry = palette + 4 * std::min(index, colours - 1);
                pixel = qRgb(static_cast<int>(in.U8(entry + 2)), static_cast<int>(in.U8(entry + 1)),
                             static_cast<int>(in.U8(entry)));
            } else {
                const std::size_t at = row + static_cast<std::size_t>(x) * (bitCount / 8);
                const int alpha = bitCount == 32 ? static_cast<int>(in.U8(at + 3)) : 255;
                anyAlpha = anyAlpha || (bitCount == 32 && alpha != 0);
                pixel = qRgba(static_cast<int>(in.U8(at + 2)), static_cast<int>(in.U8(at + 1)),
                              static_cast<int>(in.U8(at)), alpha);
            }
            const bool masked = (in.U8(mask + static_cast<std::size_t>(x) / 8) >> (7 - x % 8)) & 1u;
            // Pixels of 32 bits keep their own alpha here, as only the whole picture shows whether
            // the mask is needed.
            if (bitCount != 32 && masked)
                pixel = 0;
            result.image.setPixel(x, y, pixel);
        }
    }
    // A 32-bit picture without any alpha relies on its mask alone.
    if (bitCount == 32 && !anyAlpha)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t mask = maskRows + maskStride * static_cast<std::size_t>(h - 1 - y);
                const bool masked = (in.U8(mask + static_cast<std::size_t>(x) / 8) >> (7 - x % 8)) & 1u;
                const QRgb p = result.image.pixel(x, y);
                result.image.setPixel(x, y, masked ? 0 : (p | 0xFF000000u));
            }
    return result;
}

QByteArray BuiltinFile(const char* name)
{
    QFile file(ResourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage BuiltinImage(const char* name)
{
    const std::string n(name);
    if (EndsWith(n, ".ico") || EndsWith(n, ".cur")) {
        const auto icon = ReadWindowsIcon(BuiltinFile(name));
        return icon ? icon->image : QImage();
    }
    return QImage(ResourcePath(name));
}

QCursor BuiltinPointer()
{
    const auto pointer = ReadWindowsIcon(BuiltinFile("pointer.cur"));
    // A pointer file that is absent or cannot be read gives the system's hand instead.
    if (!pointer)
        return QCursor(Qt::PointingHandCursor);
    return QCursor(QPixmap::fromImage(pointer->image), pointer->hotSpot.x(), pointer->hotSpot.y());
}

QIcon BuiltinIcon() { return QIcon(QPixmap::fromImage(BuiltinImage("icon.ico"))); }

} // namespace fendra

namespace fendra {

Image BuiltinPicture(const char* name)
{
    return FromQImage(BuiltinImage(name).convertToFormat(QImage::Format_RGB32));
}

Image BuiltinIconPicture(const char* name)
{
    return FromQImage(BuiltinImage(name));
}

BuiltinCursor BuiltinPointerPicture()
{
    const auto pointer = ReadWindowsIcon(BuiltinFile("pointer.cur"));
    if (!pointer)
        return {};
    return {FromQImage(pointer->image), pointer->hotSpot.x(), pointer->hotSpot.y()};
}

} // namespace fendra
