#pragma once
// A saver context over a headless screen, with the two prepared pictures written into a program
// directory of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "context.h"
#include "fake_host.h"
#include "platform/dx/dx.h"
#include "platform/dx/headless_screen.h"

namespace fendra::testing {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Writes a 24-bit bottom-up BMP whose pixel (x, y), counted from the top, is color(x, y).
void WriteBmp24(const std::filesystem::path& path, int width, int height, const std::function<Rgb(int, int)>& color);

constexpr std::uint16_t P565(int r5, int g6, int b5) { return static_cast<std::uint16_t>((r5 << 11) | (g6 << 5) | b5); }

constexpr Hwnd kSaverWindow = 0x2A0001;

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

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

    std::uint16_t Back(int x, int y) const { return ctx().Render.BackBuffer->Pixel(x, y); }
    Context& ctx() const { return const_cast<FakeHost&>(host).ctx; }

    // The screen outlives the context, whose objects refer to it.
    HeadlessScreen screen;
    FakeHost host;
    std::filesystem::path dir;
};

} // namespace fendra::testing
