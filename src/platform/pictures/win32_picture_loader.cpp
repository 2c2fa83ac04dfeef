// The picture loader on Windows: BMP, GIF, JPEG and PNG through the system's imaging component,
// placeable metafiles played by the system's own metafile player. The format is decided by the first
// bytes, as on Linux, and the same limits hold.

#include "platform/pictures/picture_loader.h"

#include "platform/base/win32_api.h"

#include <algorithm>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/win32_text.h"
#include "platform/pictures/win32_wic_reader.h"

namespace fendra {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                                                        [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

PictureFormat Sniff(std::span<const std::uint8_t> bytes)
{
    if (StartsWith(bytes, "BM"))
        return PictureFormat::Bmp;
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a"))
        return PictureFormat::Gif;
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (StartsWith(bytes, "\xD7\xCD\xC6\x9A"))
        return PictureFormat::Wmf;
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    return PictureFormat::Unknown;
}

int Le16(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int16_t>(b[at] | b[at + 1] << 8); }

// The size a placeable metafile is played at: its frame at 96 dots per inch, reduced as the caller
// needs (never below the need).
Size MetafileSize(std::span<const std::uint8_t> bytes, Size need, const std::string& name)
{
    if (bytes.size() < 22 + 18)
        RefusePicture(name, "the file is cut short");
    const int inch = static_cast<std::uint16_t>(Le16(bytes, 14));
    const long long w = std::abs(static_cast<long long>(Le16(bytes, 10)) - Le16(bytes, 6));
    const long long h = std::abs(static_cast<long long>(Le16(bytes, 12)) - Le16(bytes, 8));
    if (inch == 0 || w == 0 || h == 0)
        RefusePicture(name, "the metafile has no size");
    long long width = (w * 96 + inch - 1) / inch, height = (h * 96 + inch - 1) / inch;
    if (!need.IsEmpty() && (width > need.width || height > need.height)) {
        const double scale = std::max(static_cast<double>(need.width) / width, static_cast<double>(need.height) / height);
        width = std::max<long long>(1, static_cast<long long>(width * scale + 0.999));
        height = std::max<long long>(1, static_cast<long long>(height * scale + 0.999));
    }
    if (!PictureSizeAllowed(width, height))
        RefusePicture(name, "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    return {static_cast<int>(width), static_cast<int>(height)};
}

// Plays the metafile into a picture of `size` on a background of `background`.
std::vector<std::uint32_t> Play(HENHMETAFILE metafile, Size size, std::uint32_t background)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (bitmap) {
        const HGDIOBJ old = ::SelectObject(dc, bitmap);
        auto* p = static_cast<std::uint32_t*>(bits);
        std::fill(p, p + static_cast<std::size_t>(size.width) * size.height, background);
        const ::RECT frame{0, 0, size.width, size.height};
        ::PlayEnhMetaFile(dc, metafile, &frame);
        ::GdiFlush();
        pixels.assign(p, p + static_cast<std::size_t>(size.width) * size.height);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(dc);
    return pixels;
}

Image ReadMetafile(std::span<const std::uint8_t> bytes, Size need, const std::string& name)
{
    const Size size = MetafileSize(bytes, need, name);
    // The system plays the metafile proper, which follows the 22-byte placeable header.
    METAFILEPICT picture{MM_ANISOTROPIC, size.width * 2540 / 96, size.height * 2540 / 96, nullptr};
    const HENHMETAFILE metafile =
        ::SetWinMetaFileBits(static_cast<UINT>(bytes.size() - 22), bytes.data() + 22, nullptr, &picture);
    if (!metafile)
        RefusePicture(name, "the metafile cannot be played");
    // What the metafile leaves undrawn is transparent: played once on black and once on white, a
    // pixel that differs between the two was never drawn.
    const std::vector<std::uint32_t> onBlack = Play(metafile, size, 0x00000000u);
    const std::vector<std::uint32_t> onWhite = Play(metafile, size, 0x00FFFFFFu);
    ::DeleteEnhMetaFile(metafile);
    if (onBlack.empty() || onWhite.empty())
        RefusePicture(name, "the metafile cannot be played");
    std::vector<std::uint32_t> pixels(onBlack.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (onBlack[i] & 0xFFFFFF) == (onWhite[i] & 0xFFFFFF) ? (0xFF000000u | onBlack[i]) : 0;
    return Image(size.width, size.height, true, std::move(pixels));
}

} // namespace

Image LoadPicture(const std::string& path, Size need)
{
    // Only a file on a disk holds a picture (a pipe or a device could feed bytes without end).
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        RefusePicture(path, "cannot be opened for reading");
    LARGE_INTEGER size{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileSizeEx(file, &size)) {
        ::CloseHandle(file);
        RefusePicture(path, "is not a file");
    }
    if (size.QuadPart > kMaxPictureFileBytes) {
        ::CloseHandle(file);
        RefusePicture(path, "the file is too large");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    const bool ok = bytes.empty() || (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                                      read == bytes.size());
    ::CloseHandle(file);
    if (!ok)
        RefusePicture(path, "cannot be read");
    return LoadPictureData(bytes, path, need);
}

Image LoadPictureData(std::span<const std::uint8_t> bytes, const std::string& name, Size need)
{
    const PictureFormat format = Sniff(bytes);
    if (format == PictureFormat::Unknown)
        RefusePicture(name, "not a BMP, GIF, JPEG, PNG or placeable WMF file");
    if (format == PictureFormat::Wmf)
        return ReadMetafile(bytes, need, name);
    Image picture = ReadPictureWithWic(bytes, name);
    // A bitmap's fourth channel is not taken as transparency: many writers leave it 0. Only a GIF's
    // transparent colour, a PNG's alpha and what a metafile leaves undrawn are see-through.
    if (format == PictureFormat::Bmp || format == PictureFormat::Jpeg)
        return Image(picture.Width(), picture.Height(), false, picture.SharedPixels());
    return picture;
}

void RefusePicture(const std::string& name, const std::string& why) { Fail("LoadPicture", name + ": " + why); }

} // namespace fendra
