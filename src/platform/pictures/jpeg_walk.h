#pragma once
// A JPEG's segments walked before a decoder sees them, for a loader whose decoder cannot be watched
// while it works (the system's, on Windows): the walk finds the picture's size and the scale its
// decode needs, and estimates the decoder's work from what each scan covers and the bytes it takes
// in, with the same figures (jpeg_costs.h) that the Linux reader pays while libjpeg decodes. The file
// is refused before any decode for what would stop libjpeg's: more scans than kMaxJpegScans, more
// estimated work than kMaxJpegWorkNs, coefficients kept past kMaxJpegMemoryBytes, or a decoded copy
// beyond the pixel budget even when reduced.

#include <cstdint>
#include <span>
#include <string>

#include "platform/base/image.h"

namespace fendra {

struct JpegPlan {
    Size natural;    // the picture's own size
    int eighths = 8; // the scale of the decode, in eighths of each side (JpegEighths)
    Size decoded;    // the size of the decoded copy at that scale
    double workNs = 0; // the estimated decode
};

// Walks the whole JPEG file (its end already checked) for a use of `need` (empty: the natural size).
// Fails with HostError("LoadPicture", "<name>: <why>").
JpegPlan WalkJpeg(std::span<const std::uint8_t> bytes, Size need, const std::string& name);

} // namespace fendra
