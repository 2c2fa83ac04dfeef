// Plays any bytes as a placeable metafile: it must load or fail with HostError, never crash, hang or
// allocate without bound.

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

#include "platform/error.h"
#include "platform/toolkit/wmf_player.h"

namespace {

// Text is drawn only with the window system's fonts, so the target brings up Qt's offscreen platform.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "wmf_player_fuzz";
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
