#pragma once
// The toolkit's picture loader as the dialog uses it: a file path in, a picture of its natural size
// out, with its transparent parts when it has any; a file that cannot be read as a picture fails
// with HostError.

#include <QImage>

#include <string>

namespace fendra {

QImage LoadPictureFile(const std::string& path);

// What the dialog says when a chosen file cannot be read as a picture; it names the file.
std::string UnreadablePictureMessage(const std::string& path);

} // namespace fendra
