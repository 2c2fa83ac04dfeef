// Plays any bytes as a placeable metafile: it must load or fail with HostError, never crash, hang or
// allocate without bound.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdlib>

#include "platform/base/error.h"
#include "platform/pictures/wmf_player.h"
#include "qt_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fendra::fuzz::EnsureOffscreenApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Smaller pictures and less drawing than the program allows keep each run short; the checks are
    // the same ones.
    fendra::WmfLimits limits;
    limits.maxSide = 2048;
    limits.maxPixels = 1 << 20;
    limits.maxWork = std::int64_t{1} << 26;
    limits.maxBitmapPixels = std::int64_t{1} << 22;
    try {
        const QImage image = fendra::PlayWmf(bytes, limits);
        if (image.isNull() || image.width() > limits.maxSide || image.height() > limits.maxSide)
            std::abort();
    } catch (const fendra::HostError&) {
    }
    return 0;
}
