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
        // The decoders' warnings about broken input would drown the fuzzer's own report.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static QGuiApplication app(argc, argv);
    }
}

} // namespace

// The system's font configuration keeps its caches until the process ends; they are not our leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\n";
}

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
