#pragma once
// The toolkit's picture loader: BMP, GIF, JPEG, PNG and placeable WMF files.
//
// The format is decided by the file's first bytes, never by its name, so a JPEG saved as ".bmp" still
// loads. A caller says how much of the picture its use needs. A metafile larger than that is played
// at a smaller size, never below the need; a JPEG is decoded whole wherever the whole fits the budget,
// so that the caller's sampling sees the picture itself, and reduced by its own scaled decoding,
// never below the need, only where it does not. The budget is on what is decoded, not on what the
// header claims: the decoded copy holds at most kMaxPicturePixels (64 MB), and the work of decoding
// is bounded per format, so no file can make the program allocate a huge image or stay busy for long.

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/image.h"
#include "platform/base/pixel_limits.h"

namespace fendra {

// The largest side and pixel count, and PictureSizeAllowed, are in platform/base/pixel_limits.h.
// Larger files are refused unread; no picture within the size limits needs more.
inline constexpr std::int64_t kMaxPictureFileBytes = 256 * 1024 * 1024;

enum class PictureFormat { Unknown, Bmp, Gif, Jpeg, Png, Wmf };

// Loads the picture at `path`, reduced where it is larger than `need` (empty: at its natural size).
// Its transparent parts, if the format has them (a GIF's transparent colour, a PNG's alpha, what a
// metafile leaves undrawn), are kept as alpha. Fails with HostError("LoadPicture", why) when the
// file cannot be read, is of another format, is malformed or cut short, or its decode would pass
// the budget.
Image LoadPicture(const std::string& path, Size need = {});

// The same for a file's bytes already in memory; `name` only serves the error text.
Image LoadPictureData(std::span<const std::uint8_t> bytes, const std::string& name, Size need = {});

// How the loader and its readers refuse a picture: HostError("LoadPicture", "<name>: <why>").
[[noreturn]] void RefusePicture(const std::string& name, const std::string& why);

} // namespace fendra
