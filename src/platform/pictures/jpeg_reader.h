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
// kMaxJpegMemoryBytes, more scans than kMaxJpegScans or more estimated work than kMaxJpegWorkNs
// (the limits are in jpeg_costs.h, which the Windows loader shares).

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

#include "platform/pictures/jpeg_costs.h"

namespace fendra {

// JpegEighths of picture_checks.h in Qt's sizes: the scale, in eighths of each side, at which a
// picture of `natural` size is decoded for a use of `need`. libjpeg's own memory does not shrink with
// the scale (a progressive file keeps every coefficient at any scale), so the pixels alone decide.
int JpegEighths(QSize natural, QSize need);

// Decodes a whole JPEG file (its end already checked by the loader) into Format_RGB32.
QImage ReadJpeg(const QByteArray& bytes, QSize need, const std::string& name);

} // namespace fendra
