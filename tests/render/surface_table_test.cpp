// The surface table: what each entry holds after its load succeeded or failed.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/error.h"
#include "render/render.h"
#include "render_fixture.h"

namespace fendra::testing {
namespace {

using SurfaceTable = RenderFixture;

// A failed load still leaves its entry in the table, with every field at its empty value; `which`
// names the entry in the failure message.
void ExpectEmpty(const SurfaceEntry& entry, const char* which)
{
    EXPECT_EQ(entry.Surface, nullptr) << which << ": no surface";
    EXPECT_EQ(entry.Width, 0) << which << ": width 0";
    EXPECT_EQ(entry.Height, 0) << which << ": height 0";
    EXPECT_FALSE(entry.IsTexture) << which << ": not a texture";
}

TEST_F(SurfaceTable, CorruptObjectLeavesEntryZeroEmptyAndTheBackgroundStillLoads)
{
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // InitDraw reads it. The text begins with the BM signature, but no valid header follows.
    std::ofstream(dir / "Fendra_Obj.bmp") << "BM not really a bitmap";
    WriteBack();
    InitDraw(ctx(), kSaverWindow);
    EXPECT_TRUE(ctx().Running) << "a failed load never ends set-up";
    ASSERT_EQ(ctx().Render.Surfaces.size(), 2u) << "both entries exist";
    ExpectEmpty(ctx().Render.Surfaces[0], "entry 0");
    EXPECT_TRUE(ctx().Render.Surfaces[1].Surface) << "entry 1 holds the background";
    EXPECT_EQ(ctx().Render.Surfaces[1].Width, 512) << "with its size";

    // Sprites of the broken entry take the blit path, which draws nothing.
    ctx().Render.BackBuffer->BltColorFill(RECT{0, 0, 640, 480}, 0x1234);
    ctx().Render.D3DDevice->BeginScene();
    DrawSprite(ctx(), {.SurfaceIndex = 0,
                       .X = 10,
                       .Y = 10,
                       .SrcWidth = 64,
                       .SrcHeight = 64,
                       .Alpha = 1,
                       .Red = 1,
                       .Green = 1,
                       .Blue = 1,
                       .Angle = 0.5f});
    ctx().Render.D3DDevice->EndScene();
    // (20, 20) lies inside the 64 x 64 area that starts at (10, 10), so a sprite drawn after all
    // would have replaced the fill.
    EXPECT_EQ(Back(20, 20), 0x1234) << "nothing was drawn";
}

// SetUp names the program directory but writes no picture there. LastSurface is the index of the
// last entry, so 1 means two.
TEST_F(SurfaceTable, MissingPicturesGiveTwoEmptyEntries)
{
    InitDraw(ctx(), kSaverWindow);
    EXPECT_TRUE(ctx().Running) << "missing pictures never end set-up";
    ASSERT_EQ(ctx().Render.LastSurface, 1) << "both entries were added";
    ExpectEmpty(ctx().Render.Surfaces[0], "entry 0");
    ExpectEmpty(ctx().Render.Surfaces[1], "entry 1");
}

// Binary mode and stream-buffer iterators keep each byte as it is, with no newline translation or
// skipped white space. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SurfaceTable, PicturesHeldInMemoryTakeThePlaceOfTheFiles)
{
    WriteObject();
    WriteBack();
    ctx().Render.PicturesInMemory = {{"Fendra_Obj.bmp", Bytes(dir / "Fendra_Obj.bmp")},
                                     {"Fendra_Back.bmp", Bytes(dir / "Fendra_Back.bmp")}};
    // The files go once their bytes are held, so only PicturesInMemory can supply the pictures.
    std::filesystem::remove(dir / "Fendra_Obj.bmp");
    std::filesystem::remove(dir / "Fendra_Back.bmp");
    InitDraw(ctx(), kSaverWindow);
    ASSERT_TRUE(ctx().Running) << "set-up went on";
    ASSERT_EQ(ctx().Render.LastSurface, 1) << "both entries were added";
    const SurfaceEntry& object = ctx().Render.Surfaces[0];
    const SurfaceEntry& back = ctx().Render.Surfaces[1];
    ASSERT_TRUE(object.Surface && back.Surface) << "both pictures were loaded without their files";
    EXPECT_TRUE(object.IsTexture) << "entry 0 is the object texture";
    EXPECT_EQ(object.Width, 64) << "the object's own width";
    EXPECT_EQ(back.Width, 512) << "the background's own width";
    EXPECT_EQ(object.Surface->Pixel(5, 5), ObjectTexel(5, 5)) << "the object's pixels";
    EXPECT_EQ(back.Surface->Pixel(16, 3), 0) << "the background's black column is the colour key";
}

TEST_F(SurfaceTable, ABrokenPictureInMemoryLeavesItsEntryEmpty)
{
    WriteBack();
    // Four bytes with the signature and no header. No object file is on disk either, so nothing
    // else could fill entry 0.
    ctx().Render.PicturesInMemory = {{"Fendra_Obj.bmp", {'B', 'M', 1, 2}}};
    InitDraw(ctx(), kSaverWindow);
    ASSERT_TRUE(ctx().Running) << "a failed load never ends set-up";
    ExpectEmpty(ctx().Render.Surfaces[0], "entry 0");
    EXPECT_TRUE(ctx().Render.Surfaces[1].Surface) << "the background without a picture in memory is read from its file";
}

TEST_F(SurfaceTable, BackgroundNeedsDisplayMemory)
{
    WriteObject();
    WriteBack();
    // The chain takes 1228800 bytes, which leaves 1000, while the background needs 512 * 384 * 2 =
    // 393216.
    screen.videoMemory = 2 * 640 * 480 * 2 + 1000; // the flip chain, and not the 512 x 384 background
    InitDraw(ctx(), kSaverWindow);
    ASSERT_TRUE(ctx().Running) << "set-up went on";
    EXPECT_TRUE(ctx().Render.Surfaces[0].IsTexture) << "the managed texture needs no display memory";
    ExpectEmpty(ctx().Render.Surfaces[1], "entry 1");
}

// Black is the colour key, so a blit of an all-black picture skips every pixel, also when it is
// stretched from 512 x 384 to 640 x 480.
TEST_F(SurfaceTable, AllBlackPictureIsEntirelyTransparent)
{
    WriteObject();
    WriteBmp24(dir / "Fendra_Back.bmp", 512, 384, [](int, int) { return Rgb{0, 0, 0}; });
    InitDraw(ctx(), kSaverWindow);
    ctx().Render.BackBuffer->BltColorFill(RECT{0, 0, 640, 480}, 0x1234);
    DrawSprite(ctx(), {.SurfaceIndex = 1, .SrcWidth = 512, .SrcHeight = 384, .DestWidth = 640, .DestHeight = 480});
    // Samples a grid of 96 rows by 214 columns; ASSERT stops at the first wrong pixel instead of
    // reporting thousands.
    for (int y = 0; y < 480; y += 5)
        for (int x = 0; x < 640; x += 3)
            ASSERT_EQ(Back(x, y), 0x1234) << "pixel (" << x << ", " << y << ") shows through";
}

class NoDirectoryToolkit : public FakeToolkit {
public:
    std::string AppPath() override { Fail("App.Path", "not available"); }
};

TEST_F(SurfaceTable, WithoutTheProgramDirectoryBothEntriesAreStillAdded)
{
    NoDirectoryToolkit toolkit;
    // A second context over the fixture's screen and system, with only the toolkit exchanged. The
    // toolkit is declared first so that it outlives the context that uses it.
    RunContext other(Host{host.system, toolkit}, screen);
    // The fixture's SetUp marks only its own run as running.
    other.Running = true;
    InitDraw(other, kSaverWindow);
    EXPECT_TRUE(other.Running) << "set-up went on";
    ASSERT_EQ(other.Render.Surfaces.size(), 2u) << "the table still holds two entries";
    ExpectEmpty(other.Render.Surfaces[0], "entry 0");
    ExpectEmpty(other.Render.Surfaces[1], "entry 1");
    TermDraw(other, kSaverWindow);
}

// The table's own bounds decide which entries exist, also while display set-up has put LastSurface
// back to -1 before loading again.
TEST(SurfaceAt, TheTablesBoundsAreTheRule)
{
    // Two entries with LastSurface at -1: a bound taken from LastSurface would refuse entries 0
    // and 1, while the size of Surfaces admits them and refuses 2.
    RenderObjects render;
    render.Surfaces.resize(2);
    render.Surfaces[1].Width = 512;
    render.LastSurface = -1;
    EXPECT_EQ(SurfaceAt(render, 1).Width, 512) << "entry 1 is there";
    EXPECT_NO_THROW(SurfaceAt(render, 0)) << "entry 0 is there";
    EXPECT_THROW(SurfaceAt(render, 2), HostError) << "past the last entry is out of range";
    EXPECT_THROW(SurfaceAt(render, -1), HostError) << "below 0 is out of range";
}

} // namespace
} // namespace fendra::testing
