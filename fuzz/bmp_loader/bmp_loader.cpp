// Feeds arbitrary bytes to the BMP decoder: it must either decode a picture of the size it reports or
// fail with HostError, and never read outside the bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/bmp/bmp_loader.h"
#include "platform/base/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const fendra::BmpImage image = fendra::DecodeBmp({data, size});
        if (image.width < 1 || image.height < 1 || image.width > 16384 || image.height > 16384 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            std::abort();
    } catch (const fendra::HostError&) {
    }
    return 0;
}
