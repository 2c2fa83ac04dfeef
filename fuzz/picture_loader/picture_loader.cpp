// Loads any bytes as a picture file: each must load within the size limits or fail with HostError.

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "platform/error.h"
#include "platform/toolkit/picture_loader.h"

namespace {

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "picture_loader_fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureApplication();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QImage image = fendra::LoadPictureData(bytes, "fuzz");
        if (!fendra::PictureSizeAllowed(image.width(), image.height()))
            std::abort();
    } catch (const fendra::HostError&) {
    }
    return 0;
}
