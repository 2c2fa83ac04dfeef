#pragma once
// The toolkit's picture loader: BMP, GIF, JPEG and placeable WMF files, each at its natural size.
//
// The format is decided by the file's first bytes, never by its name, so a JPEG saved as ".bmp" still
// loads. A picture whose header claims more than MaxPictureSide pixels a side or MaxPicturePixels in
// all is refused before anything is decoded, so no file can make the program allocate a huge image.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>

namespace fendra {

inline constexpr int MaxPictureSide = 8192;
inline constexpr std::int64_t MaxPicturePixels = 16777216;
// Larger files are refused unread; no picture within the size limits needs more.
inline constexpr std::int64_t MaxPictureFileBytes = 256 * 1024 * 1024;

enum class PictureFormat { Unknown, Bmp, Gif, Jpeg, Wmf };

// The format that the bytes begin with.
PictureFormat SniffPictureFormat(const QByteArray& bytes);

// Whether a picture of width x height pixels may be decoded.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height);

// Loads the picture at `path`. Fails with HostError("LoadPicture", why) when the file cannot be read,
// is of another format, is malformed or is too large.
QImage LoadPicture(const std::string& path);

// The same for a file's bytes already in memory; `name` only serves the error text.
QImage LoadPictureData(const QByteArray& bytes, const std::string& name);

} // namespace fendra
