#include "qt_fuzz_support.h"

#include <QGuiApplication>

namespace fendra::fuzz {

void EnsureOffscreenApplication()
{
    static int argc = 1;
    static char name[] = "fendra_fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The decoders' warnings about broken input would drown the fuzzer's own report.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static QGuiApplication app(argc, argv);
    }
}

} // namespace fendra::fuzz

// The system's font configuration keeps its caches until the process ends; they are not our leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\n";
}
