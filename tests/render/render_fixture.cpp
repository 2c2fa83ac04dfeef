/*
 * Gives each display test a running saver whose program directory is a temporary one of its own,
 * and can fill it with two computed pictures before InitDraw loads them, so that tests can predict
 * any pixel.
 */
#include "render_fixture.h"

#include "render/render.h"

namespace fendra::testing {

void RenderFixture::SetUp()
{
    host.toolkit.appPath = dir.string();
    run.Running = true;
}

Rgb RenderFixture::ObjectColor(int x, int y)
{
    // The square is tested first because it overlaps all four quadrants.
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
    InitDraw(run, kSaverWindow);
    ASSERT_TRUE(run.Running) << "the display set-up succeeded";
}

} // namespace fendra::testing
