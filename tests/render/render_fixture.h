#pragma once
// A saver context over a headless screen, with the two prepared pictures written into a program
// directory of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "fake_host.h"
#include "headless_screen.h"
#include "platform/dx/dx.h"
#include "render/run_context.h"
#include "temp_dir.h"

namespace fendra::testing {

constexpr Hwnd kSaverWindow = 0x2A0001;

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // The object picture of the tests: four quadrants of 32 x 32, red, green, blue and white from the
    // top-left in reading order, with a black 8 x 8 square at its centre.
    static Rgb ObjectColor(int x, int y);
    static std::uint16_t ObjectTexel(int x, int y);
    // The background: grey-green with a ramp of blue across it, black where x is a multiple of 16.
    static Rgb BackColor(int x, int y);

    void WriteObject() { WriteBmp24(dir / "Fendra_Obj.bmp", 64, 64, ObjectColor); }
    void WriteBack() { WriteBmp24(dir / "Fendra_Back.bmp", 512, 384, BackColor); }
    // Writes both pictures, sets up the display and checks it worked.
    void SetUpDisplay();

    std::uint16_t Back(int x, int y) const { return run.Render.BackBuffer->Pixel(x, y); }
    RunContext& ctx() { return run; }

    // The screen outlives the run, whose objects refer to it.
    HeadlessScreen screen;
    FakeHost host;
    RunContext run{host.ctx, screen};
    TempDir temp;
    std::filesystem::path dir = temp.Path();
};

} // namespace fendra::testing
