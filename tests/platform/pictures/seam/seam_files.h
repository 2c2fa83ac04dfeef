#pragma once
// What the loader's seam tests need from the platform they run on: a JPEG encoder (Qt's on Linux,
// the system's imaging component on Windows), and files in a folder of their own.

#include <string>

#include "plain_files.h"

namespace fendra::testing {

// The picture as a baseline JPEG of `quality` (0 to 100).
plain::Bytes EncodeJpeg(const Image& image, int quality = 95);

// A fresh, empty folder under the system's temporary folder; removed again by the caller.
std::string FreshSeamFolder();
void WriteBytes(const std::string& path, const plain::Bytes& bytes);

} // namespace fendra::testing
