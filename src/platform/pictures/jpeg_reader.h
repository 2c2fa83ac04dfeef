#pragma once
// JPEG decoding for the picture loader, through libjpeg itself so that the decode can be made as
// small as its use allows and its memory and work can be bounded.
//
// A photo is decoded at the smallest of libjpeg's scales (1/8 to 8/8 of each side) that still keeps
// `need` on either side (or the whole side, where the picture is smaller). The reduced decode is
// the picture's own, averaged from its coefficients, so nearest-pixel sampling of it looks as the
// same sampling of the full picture does. A file whose decode would pass the loader's budgets fails
// with HostError("LoadPicture", why): a decoded copy above kMaxPicturePixels, working memory above
// kMaxJpegMemoryBytes, more scans than kMaxJpegScans or more entropy-coded work than kMaxJpegWork.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

namespace fendra {

// No encoder writes more than a few dozen scans (libjpeg's own progression has 10); a file that has
// more is built to keep the decoder busy.
inline constexpr int kMaxJpegScans = 64;
// Blocks of 8 x 8 coefficients decoded, summed over all scans, at about 50 ns a block at worst: a
// 65,535 x 5,000 photo in one scan, or a 6000 x 4000 one in the 10 scans of a progressive file
// (2.4 million), and under half a second of work.
inline constexpr std::int64_t kMaxJpegWork = std::int64_t{1} << 23;
// The decoder's own buffers: a progressive photo keeps every coefficient until its last scan.
inline constexpr std::int64_t kMaxJpegMemoryBytes = std::int64_t{256} << 20;

// The scale, in eighths of each side, at which a picture of `natural` size still covers `need`;
// 8 for an empty need.
int JpegEighths(QSize natural, QSize need);

// Decodes a whole JPEG file (its end already checked by the loader) into Format_RGB32.
QImage ReadJpeg(const QByteArray& bytes, QSize need, const std::string& name);

} // namespace fendra
