// Our DirectDraw: cooperation, display modes, surfaces and their memory, blits and flips.

#include <filesystem>

#include "dx_fixture.h"
#include "platform/base/error.h"
#include "bmp_writer.h"
#include "temp_dir.h"

namespace fendra::testing {
namespace {

using Cooperation = DxFixture;

// The suite name is an alias of DxFixture: TEST_F takes the suite's name from it, so no class of
// its own is needed.
TEST_F(Cooperation, ExclusiveFullScreenIsHeldByOneWindowAtATime)
{
    TakeScreen();
    // A second DirectDraw object from the same DirectX7, so the holder has to be known beyond a
    // single object. The refused call must also leave the first window in possession.
    auto other = dx.DirectDrawCreate("");
    EXPECT_THROW(other->SetCooperativeLevel(0x200, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), HostError)
        << "a second window cannot take the screen";
    ddraw->SetCooperativeLevel(kWindow, DDSCL_NORMAL);
    EXPECT_NO_THROW(other->SetCooperativeLevel(0x200, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE))
        << "once given back, another window can take it";
    EXPECT_EQ(screen.fullScreenWindow, 0x200) << "the screen follows the new holder";
}

// Nothing takes the screen before these calls, so a refusal can come only from the flags and not
// from another holder.
class CooperationFlags : public DxFixture, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(CooperationFlags, AreRefusedUnlessNormalOrExclusiveFullScreen)
{
    EXPECT_THROW(ddraw->SetCooperativeLevel(kWindow, GetParam()), HostError) << "flags " << GetParam();
}

// No flags, each half of exclusive full screen alone, both kinds of cooperation at once, and a bit
// outside the accepted ones.
INSTANTIATE_TEST_SUITE_P(Invalid, CooperationFlags,
                         ::testing::Values(0u, DDSCL_EXCLUSIVE, DDSCL_FULLSCREEN,
                                           DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, 0x1000u));

TEST_F(Cooperation, ModesAreOnlyThoseTheScreenOffers)
{
    EXPECT_THROW(ddraw->SetDisplayMode(640, 480, 16, 0, 0), HostError) << "a mode change needs exclusive use";
    // With the screen held, the next two refusals are about the mode and the refresh rate, not
    // about missing exclusive use.
    ddraw->SetCooperativeLevel(kWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    EXPECT_THROW(ddraw->SetDisplayMode(1024, 768, 16, 0, 0), HostError) << "a mode the screen lacks";
    EXPECT_THROW(ddraw->SetDisplayMode(640, 480, 16, 75, 0), HostError) << "only the default refresh rate";
    ddraw->SetDisplayMode(640, 480, 16, 0, 0);
    // The extra parentheses are needed: the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(screen.mode, (DisplayMode{640, 480, 16})) << "an offered mode is set";
    ddraw->RestoreDisplayMode();
    EXPECT_EQ(screen.mode, DisplayMode{}) << "and given back";
}

TEST_F(Cooperation, ReleasingTheObjectGivesTheScreenBack)
{
    TakeScreen();
    // No surface was created and this is the test's only pointer to the object, so letting it go
    // has to end both the mode and the exclusive use without an explicit call.
    ddraw.reset();
    EXPECT_EQ(screen.mode, DisplayMode{}) << "the mode is given back";
    EXPECT_EQ(screen.exclusiveWindow, 0) << "exclusive use ends";
}

using Surfaces = DxFixture;

TEST_F(Surfaces, PrimaryChainTakesDisplayMemoryUntilReleased)
{
    EXPECT_THROW(Primary(), HostError) << "a primary surface needs the screen";
    TakeScreen();
    auto primary = Primary();
    auto back = BackOf(primary);
    EXPECT_EQ(back->Width(), 640) << "the back buffer has the mode's size";
    EXPECT_TRUE(back->Caps().dwCaps & DDSCAPS_3DDEVICE) << "it can be a render target";
    // Two buffers of 640 x 480 pixels at 2 bytes each come to 1228800 bytes.
    EXPECT_EQ(screen.videoMemoryUsed, 2u * 640 * 480 * 2) << "front and back buffer in display memory";
    EXPECT_THROW(Primary(), HostError) << "one primary surface at a time";
    DDSCAPS2 texture;
    texture.dwCaps = DDSCAPS_TEXTURE;
    EXPECT_THROW(primary->GetAttachedSurface(texture), HostError) << "no such attached surface";
    // The count is read only after both pointers are gone. The test makes no claim about how much
    // is given back in between.
    primary.reset();
    back.reset();
    EXPECT_EQ(screen.videoMemoryUsed, 0u) << "released surfaces give their memory back";
}

TEST_F(Surfaces, DisplayMemoryCanRunShort)
{
    // Room for exactly one 100 x 100 surface at 2 bytes a pixel, 20000 bytes, so that even the 2
    // bytes of a single pixel no longer fit. No primary is created, as its buffers would count
    // too.
    screen.videoMemory = 100 * 100 * 2;
    auto first = Plain(100, 100, DDSCAPS_VIDEOMEMORY);
    EXPECT_THROW(Plain(1, 1, DDSCAPS_VIDEOMEMORY), HostError) << "display memory is used up";
    EXPECT_NO_THROW(Plain(100, 100)) << "system memory is not";
    EXPECT_NO_THROW(Texture(64, 64)) << "managed textures take no display memory";
    first.reset();
    EXPECT_NO_THROW(Plain(100, 100, DDSCAPS_VIDEOMEMORY)) << "released memory is there again";
}

TEST_F(Surfaces, SizesOutsideTheLimitsAreRefused)
{
    EXPECT_THROW(Plain(0, 10), HostError) << "no zero width";
    // One past the side limit, with a height of 1 so that the pixel count stays far below its own
    // limit.
    EXPECT_THROW(Plain(16385, 1), HostError) << "at most 16384 a side";
    // Both sides are allowed here, but together they make 33562624 pixels, so only the limit on
    // the area can refuse it.
    EXPECT_THROW(Plain(8192, 4097), HostError) << "at most 16777216 pixels";
}

class FromFile : public DxFixture {
protected:
    void SetUp() override
    {
        // Red follows the column and green the row, up to 224 and 192, so each pixel has a colour
        // of its own and a test can read from it which source pixel was taken.
        WriteBmp24(path, 8, 4, [](int x, int y) { return Rgb{x * 32, y * 64, 0}; });
    }
    // A folder of its own: the test processes run side by side and must not share a file.
    TempDir dir;
    // Must stay below `dir`: members are initialised in the order they are declared, and this one
    // uses it.
    std::filesystem::path path = dir.Path() / "picture.bmp";
};

TEST_F(FromFile, SizeZeroTakesTheBitmapsOwnAndWritesItBack)
{
    DDSURFACEDESC2 desc;
    // The width and height flags are set while both values stay 0, which asks for the bitmap's own
    // size. The description is written to as well as read, so it cannot be const.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_CKSRCBLT;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    auto surface = ddraw->CreateSurfaceFromFile(path.string(), desc);
    EXPECT_EQ(desc.dwWidth, 8u) << "the width is written back";
    EXPECT_EQ(desc.dwHeight, 4u) << "the height is written back";
    EXPECT_TRUE(surface->HasSourceKey() && surface->SourceKey() == 0) << "the description's key is set";
    EXPECT_TRUE(surface->Caps().dwCaps & DDSCAPS_TEXTURE) << "a texture, as asked";
    // In 565 the eight-bit 96 becomes 96 / 8 = 12 for red, and 128 becomes 128 / 4 = 32 for green.
    EXPECT_EQ(surface->Pixel(3, 2), P565(12, 32, 0)) << "the picture is there: (96, 128, 0)";
}

TEST_F(FromFile, AGivenSizeStretchesThePicture)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 4;
    desc.dwHeight = 8;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    auto surface = ddraw->CreateSurfaceFromFile(path.string(), desc);
    // An ASSERT, because the pixel read below makes sense only on a surface of the asked size.
    ASSERT_EQ(surface->Width(), 4) << "the asked width";
    // Column 1 samples source column floor(3 x 8 / 8) = 3; row 5 samples floor(11 x 4 / 16) = 2.
    EXPECT_EQ(surface->Pixel(1, 5), P565(12, 32, 0)) << "nearest-neighbour stretch";
    EXPECT_FALSE(surface->HasSourceKey()) << "no key was asked for";
}

TEST_F(FromFile, MissingFileAndDisplayMemoryShortFail)
{
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    EXPECT_THROW(ddraw->CreateSurfaceFromFile("/nonexistent.bmp", desc), HostError) << "a missing file";
    // The 8 x 4 picture needs 64 bytes at 16 bits a pixel. The file itself is readable, so the
    // failure comes from the memory.
    screen.videoMemory = 10;
    EXPECT_THROW(ddraw->CreateSurfaceFromFile(path.string(), desc), HostError) << "display memory is short";
    EXPECT_EQ(desc.dwWidth, 0u) << "a failed load writes nothing back";
}

// The source holds 1, 2, 3, 4 and the target 0x5555 throughout, so a target pixel tells which
// source column it took or that it was not touched. Both surfaces are in system memory and need no
// exclusive screen.
class Blits : public DxFixture {
protected:
    void SetUp() override
    {
        source = Plain(4, 1);
        for (int x = 0; x < 4; ++x)
            source->Pixels()[x] = static_cast<std::uint16_t>(x + 1);
        target = Plain(8, 2);
        target->BltColorFill(RECT{0, 0, 8, 2}, 0x5555);
    }
    std::uint16_t At(int x, int y = 0) const { return target->Pixel(x, y); }
    std::shared_ptr<DirectDrawSurface7> source, target;
};

TEST_F(Blits, StretchByNearestNeighbour)
{
    // A target column x takes source column floor((2x + 1) x 4 / 16). Column 3 gives floor(28 /
    // 16) = 1, which holds 2.
    EXPECT_EQ(target->Blt(RECT{0, 0, 8, 1}, source, RECT{0, 0, 4, 1}, DDBLT_WAIT), DD_OK) << "the blit is done";
    const std::uint16_t expected[8] = {1, 1, 2, 2, 3, 3, 4, 4};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(At(x), expected[x]) << "doubled column " << x;
    // At half size a centre falls on the border between two source pixels, and the right one wins:
    // floor(1 x 4 / 4) = 1 and floor(3 x 4 / 4) = 3.
    target->Blt(RECT{0, 1, 2, 2}, source, RECT{0, 0, 4, 1}, 0);
    EXPECT_EQ(At(0, 1), 2) << "halving samples the pixel under each centre: 1 of 0..1";
    EXPECT_EQ(At(1, 1), 4) << "and 3 of 2..3";
}

TEST_F(Blits, ClippingDoesNotShiftThePicture)
{
    // The scale comes from the whole rectangle, not from its visible part. Target column 0 is the
    // rectangle's third, so it takes source column 2. Squeezing all four columns into the visible
    // two would give 2 and 4 instead.
    target->Blt(RECT{-2, 0, 2, 1}, source, RECT{0, 0, 4, 1}, 0);
    EXPECT_EQ(At(0), 3) << "the part left of the target is cut off";
    EXPECT_EQ(At(1), 4) << "the rest lands where it would have";
    EXPECT_EQ(At(2), 0x5555) << "nothing beyond the rectangle";
    // Column 7 is the second of the rectangle that starts at 6, so it shows source column 1. The
    // single source row is stretched over two rows, of which only the first is on the target.
    EXPECT_EQ(target->Blt(RECT{6, 1, 10, 3}, source, RECT{0, 0, 4, 1}, 0), DD_OK) << "off the bottom right too";
    EXPECT_EQ(At(7, 1), 2) << "the right part is cut off";
}

TEST_F(Blits, SourceKeyLeavesKeyedPixelsAlone)
{
    // The two numbers are the low and high end of the key, here one colour. The key is kept by the
    // source surface, and DDBLT_KEYSRC asks a blit to use it; that flag is refused when no key is
    // set.
    source->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{2, 2});
    target->Blt(RECT{0, 0, 4, 1}, source, RECT{0, 0, 4, 1}, DDBLT_KEYSRC | DDBLT_WAIT);
    EXPECT_EQ(At(0), 1) << "an unkeyed pixel is copied";
    EXPECT_EQ(At(1), 0x5555) << "the keyed pixel is not";
}

// A fill of the whole surface is followed by each kind of use in turn: reading a pixel, raw
// access, a partial blit, a keyed blit over everything, and use as a source. Each must find the
// filled colour.
TEST_F(Blits, AWholeFillIsWhatEveryLaterUseSees)
{
    target->BltColorFill(RECT{0, 0, 8, 2}, 0x0F0F);
    EXPECT_EQ(target->Pixel(7, 1), 0x0F0F) << "a pixel reads the fill";
    target->Blt(RECT{2, 0, 6, 1}, source, RECT{0, 0, 4, 1}, 0);
    EXPECT_EQ(target->Pixels()[0], 0x0F0F) << "a blit over part of it keeps the fill around it";
    EXPECT_EQ(At(2), 1) << "and draws its part";
    source->SetColorKey(DDCKEY_SRCBLT, DDCOLORKEY{2, 2});
    target->BltColorFill(RECT{0, 0, 8, 2}, 0x0F0F);
    // Stretched to twice the width, the keyed source column 1 falls on target columns 2 and 3.
    // These have to keep the colour of the fill made just before.
    target->Blt(RECT{0, 0, 8, 2}, source, RECT{0, 0, 4, 1}, DDBLT_KEYSRC);
    EXPECT_EQ(At(0, 1), 1) << "a keyed blit over all of it draws";
    EXPECT_EQ(At(2, 1), 0x0F0F) << "and its keyed pixels show the fill";
    source->BltColorFill(RECT{0, 0, 4, 1}, 3);
    // Column 3 showed 0x0F0F after the keyed blit, so a 3 there can only come from the filled
    // source.
    target->Blt(RECT{0, 0, 4, 1}, source, RECT{0, 0, 4, 1}, 0);
    EXPECT_EQ(At(3), 3) << "a filled source blits its fill";
}

// A blit reports bad arguments and lost surfaces through its return value, unlike surface
// creation, which throws HostError. Hence a status to compare.
struct BltCase {
    const char* name;
    RECT dest;
    RECT src;
    std::uint32_t flags;
    std::int32_t status;
};

class BltStatus : public Blits, public ::testing::WithParamInterface<BltCase> {};

TEST_P(BltStatus, ReportsWhatWentWrong)
{
    const BltCase& c = GetParam();
    EXPECT_EQ(target->Blt(c.dest, source, c.src, c.flags), c.status) << c.name;
    // Column 0 lies inside the destination of each case, so a blit that drew before it failed
    // would show here.
    EXPECT_EQ(At(0), 0x5555) << "nothing was drawn";
}

// A source rectangle must lie within its surface, whereas a destination is clipped. An empty
// source is no error and draws nothing. DDBLT_COLORFILL is refused by Blt, as fills have their own
// call, BltColorFill.
INSTANTIATE_TEST_SUITE_P(
    Cases, BltStatus,
    ::testing::Values(BltCase{"SourceBeyondTheSurface", {0, 0, 4, 1}, {0, 0, 5, 1}, 0, DDERR_INVALIDRECT},
                      BltCase{"InvertedSource", {0, 0, 4, 1}, {3, 0, 1, 1}, 0, DDERR_INVALIDRECT},
                      BltCase{"EmptySourceDrawsNothing", {0, 0, 4, 1}, {0, 0, 0, 0}, 0, DD_OK},
                      BltCase{"KeyWithoutAKey", {0, 0, 4, 1}, {0, 0, 4, 1}, DDBLT_KEYSRC, DDERR_INVALIDPARAMS},
                      BltCase{"UnknownFlag", {0, 0, 4, 1}, {0, 0, 4, 1}, DDBLT_COLORFILL, DDERR_INVALIDPARAMS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Blits, LostSurfacesReportSurfaceLost)
{
    // Created before the loss, so that the surface exists when its memory is reported lost.
    auto video = Plain(8, 2, DDSCAPS_VIDEOMEMORY);
    screen.lost = true;
    EXPECT_EQ(video->Blt(RECT{0, 0, 4, 1}, source, RECT{0, 0, 4, 1}, 0), DDERR_SURFACELOST) << "a lost target";
    EXPECT_EQ(video->BltColorFill(RECT{0, 0, 1, 1}, 1), DDERR_SURFACELOST) << "a lost fill";
    EXPECT_EQ(target->Blt(RECT{0, 0, 4, 1}, source, RECT{0, 0, 4, 1}, 0), DD_OK) << "system memory is never lost";
    EXPECT_EQ(target->Blt(RECT{0, 0, 4, 1}, nullptr, RECT{0, 0, 4, 1}, 0), DDERR_INVALIDPARAMS) << "no source";
}

using Flip = DxFixture;

TEST_F(Flip, AdvancesTheChainAndWaitsOnlyWhenAsked)
{
    TakeScreen();
    auto primary = Primary();
    auto back = BackOf(primary);
    back->BltColorFill(RECT{0, 0, 1, 1}, 0x1234);
    // The pictures change places, not the pointers: `primary` stays the surface on show and `back`
    // the one behind it.
    primary->Flip(nullptr, 0);
    EXPECT_EQ(screen.FramePixel(0, 0), 0x1234) << "the back buffer's picture is shown";
    EXPECT_EQ(primary->Pixel(0, 0), 0x1234) << "and is the front buffer now";
    EXPECT_EQ(back->Pixel(0, 0), 0) << "the back buffer holds what was in front";
    EXPECT_EQ(screen.refreshes, 0) << "without DDFLIP_WAIT no wait";
    primary->Flip(nullptr, DDFLIP_WAIT);
    EXPECT_EQ(screen.refreshes, 1) << "DDFLIP_WAIT waits for a refresh";
    // The time is the headless screen's own clock, which moves by one refresh at 60 Hz, about
    // 16.67 ms.
    EXPECT_NEAR(screen.clockMs, 1000.0 / 60.0, 1e-9) << "the clock moved to the refresh";
    EXPECT_THROW(back->Flip(nullptr, DDFLIP_WAIT), HostError) << "a back buffer cannot flip";
    primary->BltColorFill(RECT{0, 0, 1, 1}, 0x5678);
    // This fill covers the entire back buffer, unlike the first one. The far corner is read after
    // the flip to show that all of it arrived.
    back->BltColorFill(RECT{0, 0, 640, 480}, 0x4321);
    primary->Flip(nullptr, 0);
    EXPECT_EQ(screen.FramePixel(639, 479), 0x4321) << "a filled back buffer shows its fill";
    EXPECT_EQ(back->Pixel(0, 0), 0x5678) << "and takes the front's picture";
}

} // namespace
} // namespace fendra::testing
