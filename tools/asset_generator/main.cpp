// Draws every built-in picture into the folder given on the command line (assets/ of the source
// tree). The pictures come from code and fixed seeds only, so running it again writes the same bytes.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

#include "pictures.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool WriteBmp(const QString& path, const QImage& image)
{
    QImageWriter writer(path, "bmp");
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

bool WriteJpeg(const QString& path, const QImage& image, int quality, bool progressive = false)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

bool WritePng(const QString& path, const QImage& image)
{
    QImageWriter writer(path, "png");
    // For PNG a low quality is a strong compression, never a loss.
    writer.setQuality(0);
    return writer.write(image);
}

} // namespace

int main(int argc, char** argv)
{
    // The image writers need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fendra_asset_generator <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    using namespace fendra::art;
    const QImage skull = GlassSkull();
    const QImage nebula = Nebula();
    const QImage galaxy = Galaxy();
    bool ok = true;
    ok &= WriteBmp(out.filePath("object1.bmp"), skull);
    ok &= WriteBmp(out.filePath("object2.bmp"), GlowingHand());
    ok &= WriteJpeg(out.filePath("background1.jpg"), nebula, 90);
    ok &= WriteJpeg(out.filePath("background2.jpg"), galaxy, 90);
    ok &= WriteJpeg(out.filePath("background3.jpg"), RingedPlanet(), 90, true);
    ok &= WriteBmp(out.filePath("panel.bmp"), PanelTexture());
    ok &= WriteJpeg(out.filePath("marker_on.jpg"), Marker(true), 100);
    ok &= WriteJpeg(out.filePath("marker_off.jpg"), Marker(false), 100);
    ok &= WriteJpeg(out.filePath("preview.jpg"), PreviewStill(galaxy, skull), 92);
    ok &= Write(out.filePath("icon.ico"), IcoFile(IconPicture()));
    ok &= Write(out.filePath("pointer.cur"), CurFile(PointerPixels(), 12, 10));
    // The desktop's icon in the sizes the icon theme's folders hold.
    for (const int size : {16, 32, 48, 64, 128, 256})
        ok &= WritePng(out.filePath(QStringLiteral("icon_%1.png").arg(size)), DesktopIcon(size));
    if (!ok) {
        std::fprintf(stderr, "fendra_asset_generator: could not write every picture into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
