#pragma once
// The image saver in Qt's terms, for the pictures room and its tests: the same as picture_saver.h.

#include <QByteArray>
#include <QImage>

#include <string>

#include "platform/pictures/picture_saver.h"

namespace fendra {

QByteArray EncodeBmp24(const QImage& image);
void PreparePicture(const QImage& image, const std::string& path, FileReplacements& replacements);
void SavePicture(const QImage& image, const std::string& path, const PictureSaveHooks& hooks = {});

} // namespace fendra
