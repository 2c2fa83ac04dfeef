#include "render_fixture.h"

#include <fstream>
#include <random>

#include "render/render.h"

namespace fendra::testing {

namespace {

void Put16(std::ofstream& out, std::uint32_t v)
{
    out.put(static_cast<char>(v & 255));
    out.put(static_cast<char>((v >> 8) & 255));
}

void Put32(std::ofstream& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

void WriteBmp24(const std::filesystem::path& path, int width, int height, const std::function<Rgb(int, int)>& color)
{
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    std::ofstream out(path, std::ios::binary);
    out.put('B');
    out.put('M');
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = color(x, y);
            out.put(static_cast<char>(c.b));
            out.put(static_cast<char>(c.g));
            out.put(static_cast<char>(c.r));
        }
        for (std::uint32_t i = static_cast<std::uint32_t>(width) * 3; i < rowBytes; ++i)
            out.put(0);
    }
}

void RenderFixture::SetUp()
{
    std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    dir = std::filesystem::temp_directory_path() / ("fendra_render_" + std::to_string(std::random_device{}()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    host.toolkit.appPath = dir.string();
    host.ctx.screen = &screen;
    host.ctx.Running = true;
}

void RenderFixture::TearDown()
{
    std::filesystem::remove_all(dir);
}

Rgb RenderFixture::ObjectColor(int x, int y)
{
    if (x >= 28 && x < 36 && y >= 28 && y < 36)
        return {0, 0, 0};
    if (y < 32)
        return x < 32 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
    return x < 32 ? Rgb{0, 0, 255} : Rgb{255, 255, 255};
}

std::uint16_t RenderFixture::ObjectTexel(int x, int y)
{
    const Rgb c = ObjectColor(x, y);
    return P565(c.r >> 3, c.g >> 2, c.b >> 3);
}

Rgb RenderFixture::BackColor(int x, int)
{
    return x % 16 == 0 ? Rgb{0, 0, 0} : Rgb{64, 128, (x / 2) % 256};
}

void RenderFixture::SetUpDisplay()
{
    WriteObject();
    WriteBack();
    InitDraw(host.ctx, kSaverWindow);
    ASSERT_TRUE(host.ctx.Running) << "the display set-up succeeded";
}

} // namespace fendra::testing
