#include "dialog_fixture.h"

namespace fendra::testing {

DialogTest::DialogTest()
{
    // What LoadSettings gives on a first start: built-in pictures 1 and 1, a count of 10, no files.
    host.ctx.Settings.Obj = 1;
    host.ctx.Settings.Back = 1;
    host.ctx.Settings.Max = 10;
}

Fendra_P& DialogTest::Loaded()
{
    dialog = std::make_unique<Fendra_P>(host.ctx);
    dialog->Load();
    return *dialog;
}

std::string DialogTest::WritePositionPicture(int width, int height, const char* name)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | PositionColour(x, y));
    const QString path = dir.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(image.save(path, "BMP")) << "the test picture " << name << " could be written";
    return path.toStdString();
}

} // namespace fendra::testing
