#pragma once
// The toolkit's picture loader as the dialog uses it: a file path in, the picture out, with its
// transparent parts when it has any; a file that cannot be read as a picture fails with HostError.
//
// The picture comes at its natural size, or reduced when it is larger than the row uses: the object
// row samples a centred square into 64 x 64, the background row the whole picture into 512 x 384
// (and the 85 x 64 preview). Sampling nearest pixels of the reduced picture shows what the same
// sampling of the whole one shows.

#include <string>

#include "platform/base/image.h"

namespace fendra {

class Toolkit;

// `row` is the dialog's row: 0 the object, 1 the background.
Image LoadPictureFile(const std::string& path, int row);

// What the dialog says when a chosen file cannot be read as a picture; it names the file.
std::string UnreadablePictureMessage(Toolkit& toolkit, const std::string& path);

} // namespace fendra
