#pragma once
// JPEG decoding for the picture loader, through libjpeg itself so that the decode can be made as
// small as its use allows and its memory and work can be bounded.
//
// A picture whose decoded copy fits the budget is decoded whole, at its natural size: the dialog
// samples it with the nearest-pixel stretch, and only the whole picture samples exactly as that
// stretch does (a copy reduced by the decoder averages each block, and fine detail such as a
// checkerboard of one or two pixels comes out as a different pattern). A larger picture is decoded at
// the smallest of libjpeg's scales (1/8 to 7/8 of each side) that still keeps `need` on either side
// (or the whole side, where the picture is smaller); its look then follows the averaged copy, as no
// whole decode of it fits. A file whose decode would pass the loader's budgets fails with
// HostError("LoadPicture", why): a decoded copy above kMaxPicturePixels, working memory above
// kMaxJpegMemoryBytes, more scans than kMaxJpegScans or more estimated work than kMaxJpegWorkNs.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

namespace fendra {

// No encoder writes more than a few dozen scans (libjpeg's own progression has 10); a file that has
// more is built to keep the decoder busy.
inline constexpr int kMaxJpegScans = 64;
// The decoder's work is estimated before and while it is done, in nanoseconds of one core of the
// machine we measure on, from what each scan covers and the bytes it takes in (the figures are in
// jpeg_reader.cpp). A file whose estimate passes this is stopped, so the costliest content we know
// takes at most about 0.8 s. Photos as cameras and editors write them stay within it: a 6000 x 4000
// one of 10 MB is estimated at 0.15 s, of 9 MB in libjpeg's progressive scans at 0.56 s (so such a
// progressive photo is read up to about 12 MB), a 65,500 x 1,000 strip of 27 MB at 0.49 s, a
// 4096 x 4096 one decoded whole at 0.19 s (0.49 s progressive).
inline constexpr std::int64_t kMaxJpegWorkNs = 800'000'000;
// The decoder's own buffers: a progressive photo keeps every coefficient until its last scan.
inline constexpr std::int64_t kMaxJpegMemoryBytes = std::int64_t{256} << 20;

// JpegEighths of picture_checks.h in Qt's sizes: the scale, in eighths of each side, at which a
// picture of `natural` size is decoded for a use of `need`. libjpeg's own memory does not shrink with
// the scale (a progressive file keeps every coefficient at any scale), so the pixels alone decide.
int JpegEighths(QSize natural, QSize need);

// Decodes a whole JPEG file (its end already checked by the loader) into Format_RGB32.
QImage ReadJpeg(const QByteArray& bytes, QSize need, const std::string& name);

} // namespace fendra
