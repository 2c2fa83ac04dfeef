#include "dialog_fixture.h"

#include "bmp_writer.h"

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
    const std::string path = dir / name;
    WriteBmp24(path, width, height, [](int x, int y) {
        const std::uint32_t c = PositionColour(x, y);
        return Rgb{static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 255), static_cast<int>(c & 255)};
    });
    EXPECT_FALSE(ReadBytes(path).empty()) << "the test picture " << name << " could be written";
    return path;
}

} // namespace fendra::testing
