// Loads any bytes as a picture file, as the settings dialog does for its background: each must load
// within the size limits or fail with HostError, and within the time-out the fuzzing run sets.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <cstdlib>

#include "platform/base/error.h"
#include "platform/pictures/qt_picture_loader.h"
#include "qt_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fendra::fuzz::EnsureOffscreenApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = fendra::LoadPictureData(bytes, "fuzz", QSize(512, 384));
        if (!fendra::PictureSizeAllowed(image.width(), image.height()))
            std::abort();
    } catch (const fendra::HostError&) {
    }
    return 0;
}
