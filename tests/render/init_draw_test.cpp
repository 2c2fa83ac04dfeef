// Display set-up and teardown, clearing and flipping, and the keyboard device.

#include <algorithm>

#include "platform/base/error.h"
#include "render/render.h"
#include "render_fixture.h"

namespace fendra::testing {
namespace {

using InitDraw_ = RenderFixture;

TEST_F(InitDraw_, TakesTheScreenAndLoadsBothPictures)
{
    SetUpDisplay();
    const RenderObjects& r = ctx().Render;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(screen.mode, (DisplayMode{640, 480, 16})) << "the display runs at 640 x 480 x 16";
    EXPECT_EQ(screen.fullScreenWindow, kSaverWindow) << "the saver window holds the screen";
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"EnterFullScreen(" + std::to_string(kSaverWindow) + ")",
                                                      "SetMode(640, 480, 16)"}))
        << "exclusive cooperation comes before the mode change";
    // Asserted rather than expected, because the checks below dereference the back buffer; a null
    // one would crash the test instead of failing it.
    ASSERT_TRUE(r.Primary && r.BackBuffer && r.D3D && r.D3DDevice) << "every object of the set-up exists";
    EXPECT_EQ(r.BackBuffer->ForeColor(), 16777215u) << "the back buffer's drawing colour is white";
    EXPECT_EQ(r.PrimaryDesc.dwBackBufferCount, 1u) << "the flip chain has one back buffer";
    ASSERT_EQ(r.LastSurface, 1) << "two entries were loaded";
    ASSERT_EQ(r.Surfaces.size(), 2u) << "the table holds the object and the background";
    EXPECT_TRUE(r.Surfaces[0].Surface && r.Surfaces[0].IsTexture) << "entry 0 is the object texture";
    EXPECT_EQ(r.Surfaces[0].Width, 64) << "the texture has the bitmap's own width";
    EXPECT_EQ(r.Surfaces[0].Height, 64) << "the texture has the bitmap's own height";
    EXPECT_TRUE(r.Surfaces[1].Surface && !r.Surfaces[1].IsTexture) << "entry 1 is a plain surface";
    EXPECT_EQ(r.Surfaces[1].Width, 512) << "the background's own width";
    EXPECT_EQ(r.Surfaces[1].Height, 384) << "the background's own height";
    EXPECT_EQ(r.Surfaces[0].Surface->Pixel(0, 0), ObjectTexel(0, 0)) << "the texture holds the picture";
    // BackColor(17, 0) is 64, 128 and 17 / 2 = 8; dropping three, two and three bits gives 8, 32
    // and 1. Column 16 would not do, as it is black.
    EXPECT_EQ(r.Surfaces[1].Surface->Pixel(17, 0), P565(8, 32, 1)) << "the background holds its picture";
    EXPECT_TRUE(std::all_of(r.BackBuffer->Pixels(), r.BackBuffer->Pixels() + 640 * 480,
                            [](std::uint16_t p) { return p == 0; }))
        << "the back buffer starts black";
}

// One way for InitDraw to fail, and how far it gets first. The flags are cumulative: once a step
// fails no later one runs, so a true flag has only true flags before it.
struct FailureCase {
    const char* name;
    std::function<void(HeadlessScreen&, RunContext&)> inject;
    bool modeSet;     // step 3 ran
    bool chainMade;   // steps 5 and 6 ran
    bool direct3D;    // step 8 ran
};

// RenderFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface, which brings no second Test base.
class InitDrawFailure : public RenderFixture, public ::testing::WithParamInterface<FailureCase> {};

// SetUp has made Running true, so finding it false shows that InitDraw cleared it. InitDraw is
// called directly because SetUpDisplay asserts that set-up succeeds.
TEST_P(InitDrawFailure, ClearsRunningAndStopsThere)
{
    const FailureCase& c = GetParam();
    // With both pictures on disk, an empty table can only mean that set-up stopped before the
    // loading step.
    WriteObject();
    WriteBack();
    c.inject(screen, ctx());
    InitDraw(ctx(), kSaverWindow);
    const RenderObjects& r = ctx().Render;
    EXPECT_FALSE(ctx().Running) << "a failed set-up clears Running";
    EXPECT_TRUE(r.Surfaces.empty()) << "no surface was loaded";
    EXPECT_EQ(r.LastSurface, -1) << "the table stays empty";
    EXPECT_EQ(screen.mode == (DisplayMode{640, 480, 16}), c.modeSet) << "the display mode was set only if step 3 ran";
    EXPECT_EQ(r.Primary != nullptr, c.chainMade) << "the flip chain exists only if its step ran";
    EXPECT_EQ(r.D3D != nullptr, c.direct3D) << "Direct3D exists only if its step ran";
    EXPECT_EQ(r.D3DDevice, nullptr) << "no device was made";
}

// TermDraw has to cope with a set-up broken off at any of these points, releasing what exists and
// passing over empty references. The pictures are not written, as no case gets as far as loading
// them.
TEST_P(InitDrawFailure, TermDrawGivesBackWhatWasTaken)
{
    const FailureCase& c = GetParam();
    c.inject(screen, ctx());
    InitDraw(ctx(), kSaverWindow);
    TermDraw(ctx(), kSaverWindow);
    const RenderObjects& r = ctx().Render;
    EXPECT_TRUE(!r.Dx && !r.DDraw && !r.Primary && !r.BackBuffer && !r.D3D && !r.D3DDevice)
        << "every reference is empty";
    EXPECT_EQ(screen.mode, DisplayMode{}) << "the display mode is given back";
    EXPECT_EQ(screen.fullScreenWindow, 0) << "normal cooperation is restored";
    EXPECT_EQ(screen.videoMemoryUsed, 0u) << "all display memory is given back";
}

// The cases follow the order of the steps they break. In the third, one 640 x 480 surface of
// 16-bit pixels would fit, at 614400 bytes, but not the two of the flip chain, at 1228800.
const FailureCase kFailures[] = {
    {"ScreenHeldByAnotherWindow", [](HeadlessScreen& s, RunContext&) { s.exclusiveWindow = 0x777; }, false, false, false},
    {"No640x480x16Mode",
     [](HeadlessScreen& s, RunContext&) { std::erase(s.modes, DisplayMode{640, 480, 16}); }, false, false, false},
    {"DisplayMemoryShortForTheChain", [](HeadlessScreen& s, RunContext&) { s.videoMemory = 1000000; }, true, false, false},
    {"NoHardwareDevice", [](HeadlessScreen& s, RunContext&) { s.hardwareDevice = false; }, true, true, true},
};

// The names become part of the test names, as in
// Steps/InitDrawFailure.ClearsRunningAndStopsThere/NoHardwareDevice, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, InitDrawFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

using TermDraw_ = RenderFixture;

TEST_F(TermDraw_, KeepsTheTableEntriesAndGivesTheScreenBackInOrder)
{
    SetUpDisplay();
    // Drops the two calls of the set-up, so that the comparison below sees the teardown alone.
    screen.calls.clear();
    TermDraw(ctx(), kSaverWindow);
    const RenderObjects& r = ctx().Render;
    ASSERT_EQ(r.Surfaces.size(), 2u) << "the entries stay";
    EXPECT_TRUE(!r.Surfaces[0].Surface && !r.Surfaces[1].Surface) << "their surfaces are released";
    EXPECT_EQ(r.Surfaces[1].Width, 512) << "sizes stay";
    EXPECT_TRUE(r.Surfaces[0].IsTexture) << "flags stay";
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"RestoreMode()", "LeaveFullScreen()"}))
        << "the mode is given back before normal cooperation returns";
    EXPECT_EQ(screen.videoMemoryUsed, 0u) << "every surface in display memory was released";
}

TEST_F(TermDraw_, WithNothingSetUpDoesNothing)
{
    EXPECT_NO_THROW(TermDraw(ctx(), kSaverWindow)) << "releasing empty references does nothing";
    EXPECT_TRUE(screen.calls.empty()) << "the screen was not touched";
}

using Frame = RenderFixture;

TEST_F(Frame, FlipShowsTheBackBufferAndWaitsForTheRefresh)
{
    SetUpDisplay();
    RenderObjects& r = ctx().Render;
    // A RECT leaves out its right and bottom edges, so this fills the single pixel (10, 20).
    r.BackBuffer->BltColorFill(RECT{10, 20, 11, 21}, 0xF800);
    FlipScreen(ctx());
    EXPECT_EQ(screen.presents, 1) << "one frame was shown";
    EXPECT_EQ(screen.FramePixel(10, 20), 0xF800) << "the shown frame is what was drawn";
    EXPECT_EQ(screen.refreshes, 1) << "the flip waited for one refresh";
    // The flip exchanges the two surfaces; the earlier front picture was black, hence 0 where red
    // was drawn.
    EXPECT_EQ(r.BackBuffer->Pixel(10, 20), 0) << "the back buffer now holds the picture that was on screen";
    // Every pixel is made non-zero first, so the 0 read from the far corner can only come from the
    // clear.
    r.BackBuffer->BltColorFill(RECT{0, 0, 640, 480}, 0x001F);
    ClearBackBuffer(ctx());
    EXPECT_EQ(r.BackBuffer->Pixel(639, 479), 0) << "clearing blackens the whole back buffer";
}

TEST_F(Frame, LostSurfacesMakeTheFlipFailButNotTheClear)
{
    SetUpDisplay();
    screen.lost = true;
    EXPECT_NO_THROW(ClearBackBuffer(ctx())) << "the fill's status is not examined";
    EXPECT_THROW(FlipScreen(ctx()), HostError) << "a flip of lost surfaces fails";
    EXPECT_EQ(screen.presents, 0) << "nothing was shown";
}

TEST_F(Frame, ClearAndFlipWithoutSetUpFail)
{
    EXPECT_THROW(ClearBackBuffer(ctx()), HostError) << "there is no back buffer to clear";
    EXPECT_THROW(FlipScreen(ctx()), HostError) << "there is no primary surface to flip";
}

using Keyboard = RenderFixture;

TEST_F(Keyboard, IsAcquiredUntilTermKeyboard)
{
    InitKeyboard(ctx(), kSaverWindow);
    ASSERT_TRUE(ctx().Render.KeyboardDevice) << "the keyboard device exists";
    EXPECT_TRUE(ctx().Render.KeyboardDevice->Acquired()) << "it is acquired";
    EXPECT_TRUE(ctx().Render.DxInput && ctx().Render.DxInput != ctx().Render.Dx) << "it has a root object of its own";
    TermKeyboard(ctx());
    // The device can still be asked because TermKeyboard unacquires it without dropping the
    // reference.
    EXPECT_FALSE(ctx().Render.KeyboardDevice->Acquired()) << "TermKeyboard gives it up";
    EXPECT_TRUE(ctx().Render.DInput) << "the references stay until the program ends";
}

// InitKeyboard works in steps and undoes nothing on failure: a zero window lets the device be
// made, then makes the sharing step throw, which leaves a device that exists but is not acquired.
TEST_F(Keyboard, FailuresPassToTheCallerAndTermKeyboardThenDoesNothing)
{
    EXPECT_THROW(InitKeyboard(ctx(), 0), HostError) << "without a window the keyboard cannot be shared with it";
    ASSERT_TRUE(ctx().Render.KeyboardDevice) << "the device was made before the failing step";
    EXPECT_FALSE(ctx().Render.KeyboardDevice->Acquired()) << "the steps after the failure did not run";
    EXPECT_NO_THROW(TermKeyboard(ctx())) << "giving up a device never acquired does nothing";
}

} // namespace
} // namespace fendra::testing
