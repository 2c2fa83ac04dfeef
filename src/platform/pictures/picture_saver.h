#pragma once
// The toolkit's image saver: a picture box's persistent image written as a BMP file.
//
// The file is a 24-bit, bottom-up, uncompressed BMP with the 40-byte header, which every BMP reader
// takes. It replaces the old file atomically: the bytes go to an unnamed file in the same folder,
// are flushed to the disk, get a name beside the final one and are renamed over it. A save that fails
// at any point leaves the previous file as it was, and no temporary file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

#include "platform/base/image.h"

namespace fendra {

// The bytes of a 24-bit bottom-up BMP file of the image, alpha left out.
std::vector<std::uint8_t> EncodeBmp24(const Image& image);

// The name the new file has for a moment before it is renamed over `path`.
std::string PictureSaveTemporaryPath(const std::string& path);

// Where the saver writes its bytes; tests put a failing writer here to break a save half-way.
struct PictureSaveHooks {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
};

// Writes the image to `path`; fails with HostError("SavePicture", why), leaving the old file intact.
void SavePicture(const Image& image, const std::string& path, const PictureSaveHooks& hooks = {});

} // namespace fendra
