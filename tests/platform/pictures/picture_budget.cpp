// Prints the processor time the loader takes over each worst-case picture, and over the largest photos
// users have, at each size the program asks for: the natural size, the object's 64 x 64 and the
// background's 512 x 384. Every line reads "<case> (<n> bytes) <need> <read|refused> cpu_ms=<n>"; the
// last one "worst cpu_ms=<n>". The budget is 1000 ms.
//
// Run it from an optimised build: scripts/measure_pictures.sh. With `--write <folder>` it writes the
// files there instead, for a fuzz target to replay.

#include <QFile>
#include <QGuiApplication>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <span>
#include <string>

#include "platform/base/error.h"
#include "platform/pictures/qt_picture_loader.h"
#include "worst_cases.h"

namespace {

double CpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--write") {
        for (const fendra::testing::WorstCase& c : fendra::testing::WorstCases()) {
            QFile file(QString::fromLocal8Bit(argv[2]) + "/" + c.name);
            if (!file.open(QIODevice::WriteOnly) || file.write(c.build()) < 0)
                return 1;
        }
        return 0;
    }
    struct Need {
        const char* name;
        QSize size;
    };
    const Need needs[] = {{"natural", QSize()}, {"object", QSize(64, 64)}, {"background", QSize(512, 384)}};
    double worst = 0;
    for (const auto* cases : {&fendra::testing::WorstCases(), &fendra::testing::TextWorstCases(),
                              &fendra::testing::LargestPhotos()})
        for (const fendra::testing::WorstCase& c : *cases) {
            const QByteArray bytes = c.build();
            for (const Need& need : needs) {
                const double start = CpuMilliseconds();
                bool read = true;
                try {
                    // The roles' own way in: bytes and a size, the picture out as an Image.
                    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
                    fendra::LoadPictureData(std::span<const std::uint8_t>(data, static_cast<std::size_t>(bytes.size())),
                                            c.name, fendra::Size{need.size.width(), need.size.height()});
                } catch (const fendra::HostError&) {
                    read = false;
                }
                const double spent = CpuMilliseconds() - start;
                worst = std::max(worst, spent);
                std::printf("%s (%lld bytes) %s %s cpu_ms=%.0f\n", c.name, static_cast<long long>(bytes.size()),
                            need.name, read ? "read" : "refused", spent);
                std::fflush(stdout);
            }
        }
    std::printf("worst cpu_ms=%.0f\n", worst);
    return 0;
}
