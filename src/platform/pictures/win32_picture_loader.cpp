// The picture loader on Windows: BMP, GIF and JPEG through the system's own picture reader
// (OleLoadPicture), PNG through its imaging component (WIC), placeable metafiles played by its own
// metafile player. Every decision before a decode is the Linux loader's, from the same code: the
// format by the first bytes, the whole-file checks, the bitmap's runs, the PNG and GIF walks and the
// bytes they give their readers, the JPEG walk with its bound on the decoder's work and its reduced
// scale, the metafile's header and its record walk. So a file is refused or reduced alike on both.

#include "platform/pictures/picture_loader.h"

#include "platform/base/win32_api.h"

#include <vector>

#include "platform/base/error.h"
#include "platform/base/win32_text.h"
#include "platform/metafile/wmf_walk.h"
#include "platform/pictures/jpeg_walk.h"
#include "platform/pictures/picture_checks.h"
#include "platform/pictures/pre_readers.h"
#include "platform/pictures/win32_metafile_player.h"
#include "platform/pictures/win32_ole_reader.h"
#include "platform/pictures/win32_wic_reader.h"

namespace fendra {

namespace {

std::string SizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// A metafile is drawn, not decoded: it is played at the reduced size itself.
Image ReadMetafile(std::span<const std::uint8_t> bytes, Size need, const std::string& name)
{
    WmfHeader header;
    Size size;
    try {
        header = ReadWmfHeader(bytes);
        size = ReducedSize(header.size, need);
        if (!PictureSizeAllowed(size.width, size.height))
            RefusePicture(name, "the picture is too large (" + SizeText(size.width, size.height) + ")");
        WalkWmf(bytes, WmfLimits{}, size);
    } catch (const HostError& error) {
        if (error.Call() == "LoadPicture")
            throw;
        RefusePicture(name, error.Why());
    }
    return PlayMetafileWithGdi(bytes, header, size, name);
}

Image ReadJpeg(std::span<const std::uint8_t> bytes, Size need, const std::string& name)
{
    const JpegPlan plan = WalkJpeg(bytes, need, name);
    // A picture whose decoded copy fits the budget is decoded whole, so that the caller's sampling
    // sees the picture itself; a larger one at the reduced size of the Linux reader.
    if (plan.eighths == 8)
        return ReadPictureWithOle(bytes, plan.natural, false, name);
    const Image reduced = ReadPictureWithWic(bytes, name, plan.decoded);
    return Image(reduced.Width(), reduced.Height(), false, reduced.SharedPixels());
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
    // Icons, which the system's picture reader also takes, are refused as on Linux: the format is
    // decided by the first bytes, and a picture is one of these five.
    const PictureFormat format = SniffPictureFormat(bytes);
    if (format == PictureFormat::Unknown)
        RefusePicture(name, "not a BMP, GIF, JPEG, PNG or placeable WMF file");
    if (!PictureComplete(bytes, format))
        RefusePicture(name, "the file is cut short");
    switch (format) {
    case PictureFormat::Wmf:
        return ReadMetafile(bytes, need, name);
    case PictureFormat::Jpeg:
        return ReadJpeg(bytes, need, name);
    case PictureFormat::Bmp:
        if (BitmapHasTooManyRuns(bytes))
            RefusePicture(name, "the bitmap has more runs than any picture needs");
        // A bitmap's fourth channel is not taken as transparency: many writers leave it 0.
        return ReadPictureWithOle(bytes, BitmapHeaderSize(bytes, name), false, name);
    case PictureFormat::Gif: {
        // A GIF keeps its transparent colour. Like a PNG, it has no reduced decoding: it is decoded
        // whole, within the budget, and its reader is given only what decides the pixels.
        GifLayout layout;
        const PictureBytes pre = PreReadGif(bytes, name, &layout);
        return ReadGifWithOle(pre, layout, name);
    }
    default:
        return ReadPictureWithWic(PreReadPng(bytes, name), name);
    }
}

void RefusePicture(const std::string& name, const std::string& why) { Fail("LoadPicture", name + ": " + why); }

} // namespace fendra
