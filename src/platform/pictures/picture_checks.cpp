#include "platform/pictures/picture_checks.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/base/byte_order.h"
#include "platform/base/pixel_limits.h"
#include "platform/bmp/bmp_layout.h"

namespace fendra {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// The last place where the end-of-image marker begins, or none.
std::int64_t LastEndMarker(std::span<const std::uint8_t> b)
{
    for (std::size_t at = b.size(); at >= 2; --at)
        if (b[at - 2] == 0xFF && b[at - 1] == 0xD9)
            return static_cast<std::int64_t>(at - 2);
    return -1;
}

// A JPEG's picture data ends with the end-of-image marker; without it the decoder greys out the rest.
bool JpegComplete(std::span<const std::uint8_t> b)
{
    std::size_t at = 2;
    // The segments before the picture data say how long they are; an embedded thumbnail inside one
    // of them is skipped whole.
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF)
            return false;
        const int marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = ReadBe16(b.data() + at + 2);
        // Sought from the end, where it stands: a search from the scan's start would cost a
        // nanosecond for every byte of a large file before its decode began.
        if (marker == 0xDA)
            return LastEndMarker(b) >= static_cast<std::int64_t>(at + 2 + length);
        at += 2 + length;
    }
    return false;
}

} // namespace

PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes)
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

bool PictureComplete(std::span<const std::uint8_t> bytes, PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp:
        return BmpRowsComplete(bytes);
    case PictureFormat::Jpeg:
        return JpegComplete(bytes);
    default:
        return true;
    }
}

bool BitmapHasTooManyRuns(std::span<const std::uint8_t> bytes)
{
    return CountBmpRuns(bytes, kMaxBmpRuns) > kMaxBmpRuns;
}

Size BitmapHeaderSize(std::span<const std::uint8_t> bytes, const std::string& name)
{
    const std::optional<BmpInfo> info = ReadBmpInfo(bytes, kBmpFileHeaderBytes);
    if (!info || info->width == 0 || info->height == 0)
        RefusePicture(name, "the header gives no picture size");
    const std::int64_t width = info->width < 0 ? -info->width : info->width;
    const std::int64_t height = info->height < 0 ? -info->height : info->height;
    if (!PictureSizeAllowed(width, height))
        RefusePicture(name, "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    return {static_cast<int>(width), static_cast<int>(height)};
}

Size ReducedSize(Size natural, Size need)
{
    if (need.IsEmpty() || natural.IsEmpty())
        return natural;
    const std::int64_t w = natural.width, h = natural.height;
    const std::int64_t needW = std::min<std::int64_t>(w, need.width);
    const std::int64_t needH = std::min<std::int64_t>(h, need.height);
    // Scaled so that the width just keeps its need, the height keeps its own, rounded up...
    const std::int64_t byWidthH = (h * needW + w - 1) / w;
    if (byWidthH >= needH)
        return {static_cast<int>(needW), static_cast<int>(byWidthH)};
    // ...unless the height is the side that runs short first.
    return {static_cast<int>((w * needH + h - 1) / h), static_cast<int>(needH)};
}

int JpegEighths(Size natural, Size need)
{
    if (need.IsEmpty() || PictureSizeAllowed(natural.width, natural.height))
        return 8;
    const auto covers = [](int side, int wanted, int eighths) {
        const std::int64_t reduced = (static_cast<std::int64_t>(side) * eighths + 7) / 8;
        return reduced >= std::min(side, wanted);
    };
    for (int eighths = 1; eighths < 8; ++eighths)
        if (covers(natural.width, need.width, eighths) && covers(natural.height, need.height, eighths))
            return eighths;
    return 8;
}

Size JpegScaledSize(Size natural, int eighths)
{
    const auto scaled = [eighths](int side) {
        return static_cast<int>((static_cast<std::int64_t>(side) * eighths + 7) / 8);
    };
    return {scaled(natural.width), scaled(natural.height)};
}

} // namespace fendra
