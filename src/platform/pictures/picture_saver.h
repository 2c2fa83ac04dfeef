#pragma once
// The toolkit's image saver: a picture box's persistent image written as a BMP file.
//
// The file is a 24-bit, bottom-up, uncompressed BMP with the 40-byte header, which every BMP reader
// takes. It replaces the old file atomically (FileReplacements): the bytes are written whole beside
// it under a name no one else uses, flushed to the disk and renamed over it. A save that fails at any
// point leaves the previous file as it was, no file of its own, and every other file untouched.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/file_replacement.h"
#include "platform/base/image.h"

namespace fendra {

// The bytes of a 24-bit bottom-up BMP file of the image, alpha left out.
std::vector<std::uint8_t> EncodeBmp24(const Image& image);

// Where the saver writes its bytes; tests put a failing writer here to break a save half-way.
struct PictureSaveHooks {
    FileReplacements::Writer write;
};

// Writes the image's BMP file whole as the replacement of `path` in a set of files replaced
// together; fails with HostError, leaving nothing of it, when it cannot.
void PreparePicture(const Image& image, const std::string& path, FileReplacements& replacements);

// Writes the image to `path`; fails with HostError("SavePicture", why), leaving the old file intact.
void SavePicture(const Image& image, const std::string& path, const PictureSaveHooks& hooks = {});

} // namespace fendra
