#pragma once
// The two pictures as "設定" prepares them from the user's own files, for whoever needs them without
// the dialog: the hack shows pictures given on its command line so. Each is read with the dialog's
// loader and limits, put on black as the dialog's scratch box puts it (transparent parts stay
// see-through in the saver, where black is), and scaled by whole rows and columns as the dialog's
// COLORONCOLOR stretch scales it.

#include <string>

#include "platform/base/image.h"

namespace fendra {

struct Host;

// The object picture: the largest centred square of the picture at `path`, scaled to 64 x 64. Fails
// with HostError when the file cannot be read as a picture.
Image PreparedObjectPicture(const Host& host, const std::string& path);
// The background: the whole picture at `path` stretched to 512 x 384, its aspect not kept. Fails
// with HostError when the file cannot be read as a picture.
Image PreparedBackPicture(const Host& host, const std::string& path);

} // namespace fendra
