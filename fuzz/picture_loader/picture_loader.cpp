// Loads any bytes as a picture file: each must load within the size limits or fail with HostError.

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstdlib>

#include "platform/base/error.h"
#include "platform/pictures/picture_loader.h"
#include "qt_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fendra::fuzz::EnsureOffscreenApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = fendra::LoadPictureData(bytes, "fuzz");
        if (!fendra::PictureSizeAllowed(image.width(), image.height()))
            std::abort();
    } catch (const fendra::HostError&) {
    }
    return 0;
}
