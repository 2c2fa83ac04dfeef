#include "platform/pictures/qt_picture_saver.h"

#include "platform/base/qt_image.h"

#include <string_view>

#include "platform/base/error.h"

namespace fendra {

namespace {

void Put16(QByteArray& out, std::uint32_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

QByteArray EncodeBmp24(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t width = static_cast<std::uint32_t>(image.width());
    const std::uint32_t height = static_cast<std::uint32_t>(image.height());
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * height;
    constexpr std::uint32_t kHeaderBytes = 14 + 40;
    constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 dots per inch

    QByteArray out;
    out.reserve(static_cast<qsizetype>(kHeaderBytes + pixelBytes));
    out.append("BM");
    Put32(out, kHeaderBytes + pixelBytes);
    Put32(out, 0);
    Put32(out, kHeaderBytes);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height); // positive: the bottom row comes first
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad)
            out.append('\0');
    }
    return out;
}

void PreparePicture(const QImage& image, const std::string& path, FileReplacements& replacements)
{
    if (image.isNull())
        Fail("SavePicture", path + ": there is no image to save");
    const QByteArray bytes = EncodeBmp24(image);
    // A link in the picture's place is replaced by the picture itself, never followed.
    replacements.Prepare(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void SavePicture(const QImage& image, const std::string& path, const PictureSaveHooks& hooks)
{
    FileReplacements replacement(hooks.write);
    PreparePicture(image, path, replacement);
    replacement.Commit();
}

std::vector<std::uint8_t> EncodeBmp24(const Image& image)
{
    const QByteArray bytes = EncodeBmp24(ToQImage(image));
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void PreparePicture(const Image& image, const std::string& path, FileReplacements& replacements)
{
    PreparePicture(ToQImage(image), path, replacements);
}

void SavePicture(const Image& image, const std::string& path, const PictureSaveHooks& hooks)
{
    SavePicture(ToQImage(image), path, hooks);
}

} // namespace fendra
