// Plays any bytes as a placeable metafile: it must load or fail with HostError, never crash, hang or
// allocate without bound.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdlib>

#include "platform/base/error.h"
#include "platform/metafile/wmf_player.h"
#include "qt_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fendra::fuzz::EnsureOffscreenApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The program's own limits, so that an input slow at them shows as a time-out.
    const fendra::WmfLimits limits;
    try {
        const QImage image = fendra::PlayWmf(bytes, limits);
        if (image.isNull() || image.width() > limits.maxSide || image.height() > limits.maxSide ||
            static_cast<std::int64_t>(image.width()) * image.height() > limits.maxPixels)
            std::abort();
    } catch (const fendra::HostError&) {
    }
    return 0;
}
