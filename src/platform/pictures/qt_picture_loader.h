#pragma once
// The picture loader in Qt's terms, for the pictures room itself, its tests and its fuzz targets:
// the same loader as picture_loader.h, with Qt's byte arrays, sizes and images.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

#include "platform/pictures/picture_loader.h"

namespace fendra {

// The format that the bytes begin with.
PictureFormat SniffPictureFormat(const QByteArray& bytes);

// The size, at most the natural one, at which a picture of `natural` size still has `need` pixels
// on either side (or all of a side shorter than that), its shape kept as nearly as whole pixels
// allow. An empty need is the natural size.
QSize ReducedSize(QSize natural, QSize need);

// LoadPicture and LoadPictureData with Qt's types; `need` empty (QSize()) is the natural size.
QImage LoadPicture(const std::string& path, QSize need);
QImage LoadPictureData(const QByteArray& bytes, const std::string& name, QSize need = {});

} // namespace fendra
