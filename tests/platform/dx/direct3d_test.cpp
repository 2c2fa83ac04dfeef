// Our Direct3D device: creation, scenes, states and their defaults, and the rasterization rules.

#include "dx_fixture.h"
#include "platform/base/error.h"

namespace fendra::testing {
namespace {

// Each test gets its own screen, primary surface, back buffer and device. Drawing goes to the back
// buffer and is read from there with Pixel, so no test here has to flip. A new back buffer reads
// 0, which several tests use as "nothing was drawn".
class Device : public DxFixture {
protected:
    void SetUp() override
    {
        // The order matters: a primary surface is refused until the screen is held, the back
        // buffer hangs on the primary, and the device needs a surface made with DDSCAPS_3DDEVICE,
        // which Primary() asks for.
        TakeScreen();
        primary = Primary();
        back = BackOf(primary);
        d3d = ddraw->GetDirect3D();
        device = d3d->CreateDevice("IID_IDirect3DHALDevice", back);
    }
    // An untextured, unblended triangle list of one colour.
    void Draw(std::initializer_list<D3DTLVERTEX> vertices)
    {
        const std::vector<D3DTLVERTEX> v(vertices);
        // Draw opens and closes a scene of its own, so a test must not call it between BeginScene
        // and EndScene: the second BeginScene would throw.
        device->BeginScene();
        device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v.data(), static_cast<std::uint32_t>(v.size()), 0);
        device->EndScene();
    }
    // Depth is 0 and rhw is 1 for each vertex made here. The equal rhw is needed once a texture is
    // set, since a triangle whose vertices differ in it is then refused. Colours are ARGB, eight
    // bits a channel.
    static D3DTLVERTEX At(float x, float y, std::uint32_t color = 0xFFFFFFFF, float tu = 0, float tv = 0)
    {
        return D3DTLVERTEX{x, y, 0, 1, color, 0, tu, tv};
    }
    std::uint16_t Pixel(int x, int y) const { return back->Pixel(x, y); }

    std::shared_ptr<DirectDrawSurface7> primary, back;
    std::shared_ptr<Direct3D7> d3d;
    std::shared_ptr<Direct3DDevice7> device;
};

TEST_F(Device, OnlyTheHardwareDeviceOnARenderTarget)
{
    EXPECT_THROW(d3d->CreateDevice("IID_IDirect3DRGBDevice", back), HostError) << "the software device is not offered";
    EXPECT_THROW(d3d->CreateDevice("", back), HostError) << "no unnamed device";
    EXPECT_THROW(d3d->CreateDevice("IID_IDirect3DHALDevice", Plain(8, 8)), HostError)
        << "a surface not made for 3D is no render target";
    // The switch is turned off after d3d was obtained, so this shows that the screen is asked when
    // a device is created and not only when the interface is.
    screen.hardwareDevice = false;
    EXPECT_THROW(d3d->CreateDevice("IID_IDirect3DHALDevice", back), HostError) << "a screen without a 3D device";
}

TEST_F(Device, ScenesMustBeOpenedAndClosedInTurn)
{
    const D3DTLVERTEX v[3] = {At(0, 0), At(4, 0), At(0, 4)};
    EXPECT_THROW(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), HostError)
        << "drawing outside a scene";
    EXPECT_THROW(device->EndScene(), HostError) << "closing a scene that is not open";
    // From here on a scene is open, so the refusals that follow have causes of their own. None of
    // them may close the scene, which the EndScene at the bottom proves.
    device->BeginScene();
    EXPECT_THROW(device->BeginScene(), HostError) << "opening a scene twice";
    EXPECT_THROW(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 2, 0), HostError)
        << "a list needs whole triangles";
    EXPECT_THROW(device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, v, 2, 0), HostError) << "no lines";
    EXPECT_THROW(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x142, v, 3, 0), HostError) << "only TL vertices";
    screen.lost = true;
    EXPECT_THROW(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), HostError)
        << "a lost render target";
    // Set back before EndScene, so that the last check concerns the scene alone and not the lost
    // target.
    screen.lost = false;
    EXPECT_NO_THROW(device->EndScene()) << "the scene is still open and closes";
}

// One expected default. `stage` picks the getter, because render states and texture stage states
// are numbered separately and the same number can mean one of each. `name` becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct DefaultCase {
    const char* name;
    bool stage;
    std::uint32_t state;
    std::uint32_t value;
};

// Deriving from Device gives each case a newly created device, so no state set by another test can
// show through.
class Defaults : public Device, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(Defaults, AreDirect3DSevens)
{
    const DefaultCase& c = GetParam();
    const std::uint32_t value = c.stage ? device->GetTextureStageState(0, c.state) : device->GetRenderState(c.state);
    EXPECT_EQ(value, c.value) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    States, Defaults,
    ::testing::Values(DefaultCase{"AlphaBlendOff", false, D3DRENDERSTATE_ALPHABLENDENABLE, 0},
                      DefaultCase{"SrcBlendOne", false, D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},
                      DefaultCase{"DestBlendZero", false, D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},
                      DefaultCase{"CullCounterClockwise", false, D3DRENDERSTATE_CULLMODE, D3DCULL_CCW},
                      DefaultCase{"ColorKeyOff", false, D3DRENDERSTATE_COLORKEYENABLE, 0},
                      DefaultCase{"GouraudShading", false, D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
                      DefaultCase{"NoDepthBuffer", false, D3DRENDERSTATE_ZENABLE, 0},
                      DefaultCase{"WhiteTextureFactor", false, D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF},
                      DefaultCase{"ColorModulates", true, D3DTSS_COLOROP, D3DTOP_MODULATE},
                      DefaultCase{"ColorArg1Texture", true, D3DTSS_COLORARG1, D3DTA_TEXTURE},
                      DefaultCase{"ColorArg2Current", true, D3DTSS_COLORARG2, D3DTA_CURRENT},
                      DefaultCase{"AlphaFromTexture", true, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                      DefaultCase{"AlphaArg2Current", true, D3DTSS_ALPHAARG2, D3DTA_CURRENT},
                      DefaultCase{"WrapAddressing", true, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
                      DefaultCase{"PointMagnification", true, D3DTSS_MAGFILTER, D3DTFG_POINT},
                      DefaultCase{"NoMipFilter", true, D3DTSS_MIPFILTER, D3DTFP_NONE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Device, StatesItCannotDrawWithAreRefused)
{
    EXPECT_THROW(device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1), HostError) << "no depth buffer";
    EXPECT_THROW(device->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1), HostError) << "no fog";
    EXPECT_THROW(device->SetRenderState(D3DRENDERSTATE_SRCBLEND, 9), HostError) << "an unoffered blend factor";
    EXPECT_THROW(device->SetRenderState(999, 0), HostError) << "an unknown state";
    // Refused even though turning a further stage off asks for no drawing work: the stage number
    // alone decides.
    EXPECT_THROW(device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE), HostError) << "only stage 0";
    EXPECT_THROW(device->SetTextureStageState(0, D3DTSS_MAGFILTER, 2), HostError) << "no linear filtering";
    EXPECT_THROW(device->SetTexture(0, Plain(4, 4)), HostError) << "a plain surface is no texture";
    // A switch takes values other than 0 and 1 as true, so callers that pass -1 for it are
    // accepted.
    EXPECT_NO_THROW(device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 0xFFFFFFFF)) << "true as -1";
}

TEST_F(Device, TopLeftRuleDrawsSharedEdgesOnce)
{
    // Two triangles make the square (0, 0)-(4, 4); adding a little red each, a pixel drawn twice shows.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    // The source factor stays at its default of one, so each drawing adds its colour to what is
    // there. A pixel covered once reads 0x0800, one covered twice would read 0x1000, and one
    // missed reads 0.
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    const std::uint32_t red = 0xFF080000; // 8 of 255: one step of 5-bit red
    // Both triangles run clockwise on the screen, or default culling would drop them. Pixels such
    // as (2, 2) lie exactly on the shared diagonal and must go to just one triangle.
    Draw({At(0, 0, red), At(4, 0, red), At(0, 4, red), At(4, 0, red), At(4, 4, red), At(0, 4, red)});
    // The loops run to 4 inclusive to take in the column and row just past the square, whose
    // centres lie on its right and bottom edges.
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 4; ++x)
            EXPECT_EQ(Pixel(x, y), (x < 4 && y < 4) ? 0x0800 : 0)
                << "pixel (" << x << ", " << y << "): centres on the left and top edges are in, right and bottom out";
}

TEST_F(Device, CounterClockwiseTrianglesAreCulledByDefault)
{
    // The usual triangle with its last two corners swapped: down the left side first, then up to
    // the right.
    Draw({At(0, 0), At(0, 4), At(4, 0)});
    EXPECT_EQ(Pixel(1, 1), 0) << "counter-clockwise on the screen: culled";
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // The same vertices again, so the cull mode is the only difference between the two results.
    Draw({At(0, 0), At(0, 4), At(4, 0)});
    EXPECT_EQ(Pixel(1, 1), 0xFFFF) << "drawn without culling";
}

TEST_F(Device, GouraudShadingInterpolatesTheColour)
{
    // Red runs from 0 at x 0 to 255 at x 256: the centre of column 128 takes 127.5, which rounds to 128.
    Draw({At(0, 0, 0xFF000000), At(256, 0, 0xFFFF0000), At(0, 8, 0xFF000000), At(256, 0, 0xFFFF0000),
          At(256, 8, 0xFFFF0000), At(0, 8, 0xFF000000)});
    // On row 2 the diagonal crosses at x = 192, so columns 0 and 128 belong to the first triangle
    // and column 255 to the second. Both must agree on the ramp. Red sits in the top five bits,
    // hence the shift by 11.
    EXPECT_EQ(Pixel(128, 2), 16 << 11) << "128 narrows to 16";
    EXPECT_EQ(Pixel(0, 2), 0) << "black at the left";
    EXPECT_EQ(Pixel(255, 2), 31 << 11) << "254 narrows to 31";
}

TEST_F(Device, TexelsAreSampledAtFloorOfUTimesWidthWithWrap)
{
    // The texels are 0x1000 to 0x4000, which in 565 are red 2, 4, 6 and 8 with no green or blue.
    // White vertices leave them unchanged, so a pixel's value names the texel it came from.
    auto texture = Texture(4, 1);
    for (int x = 0; x < 4; ++x)
        texture->Pixels()[x] = static_cast<std::uint16_t>(0x1000 * (x + 1));
    device->SetTexture(0, texture);
    // u from -1 to 1 over 8 pixels: column x samples floor(x - 4) mod 4 for its centre at x.
    Draw({At(0, 0, 0xFFFFFFFF, -1, 0), At(8, 0, 0xFFFFFFFF, 1, 0), At(0, 2, 0xFFFFFFFF, -1, 0),
          At(8, 0, 0xFFFFFFFF, 1, 0), At(8, 2, 0xFFFFFFFF, 1, 0), At(0, 2, 0xFFFFFFFF, -1, 0)});
    // Column 5, for example, has u = 0.25, and 0.25 x 4 = 1 picks texel 1, 0x2000. Columns 0 to 3
    // have negative u and must wrap to the same four texels in the same order. Using x + 4 in
    // place of x - 4 keeps the remainder from going negative.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Pixel(x, 0), 0x1000 * ((x + 4) % 4 + 1)) << "column " << x;
}

TEST_F(Device, KeyedTexelsAreTransparentOnlyWithColourKeying)
{
    auto texture = Texture(1, 1); // its description asks for the key 0, and its one texel is 0
    device->SetTexture(0, texture);
    // A background other than 0 is needed to tell a black texel that was drawn from a pixel that
    // was skipped.
    back->BltColorFill(RECT{0, 0, 8, 8}, 0x1234);
    Draw({At(0, 0), At(4, 0), At(0, 4)});
    EXPECT_EQ(Pixel(1, 1), 0) << "without colour keying the black texel is drawn";
    // Filled again because the first drawing has overwritten the background.
    back->BltColorFill(RECT{0, 0, 8, 8}, 0x1234);
    device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, 1);
    Draw({At(0, 0), At(4, 0), At(0, 4)});
    EXPECT_EQ(Pixel(1, 1), 0x1234) << "with it the pixel is left alone";
}

// The default first stage multiplies texel and vertex colour on the 255 scale and takes the nearest
// step, (x y + 127) / 255. Each case lands on the step above the truncated product in every channel,
// so that a colour of 1, as the saver draws with, is not the only factor the rule is seen with.
struct ModulateCase {
    const char* name;
    std::uint16_t texel;
    std::uint32_t color;
    std::uint16_t expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of ModulateCase. Without it the struct would be printed as raw bytes.
void PrintTo(const ModulateCase& c, std::ostream* os) { *os << c.name; }

class Modulate : public Device, public ::testing::WithParamInterface<ModulateCase> {};

TEST_P(Modulate, TakesTheNearestStepOfTheProduct)
{
    const ModulateCase& c = GetParam();
    auto texture = Texture(1, 1);
    texture->Pixels()[0] = c.texel;
    device->SetTexture(0, texture);
    // One colour at all three corners and a single texel: interpolation and sampling cannot affect
    // the result, only the multiplication can.
    Draw({At(0, 0, c.color), At(4, 0, c.color), At(0, 4, c.color)});
    EXPECT_EQ(Pixel(1, 1), c.expected) << "texel x colour, each channel to its nearest step";
}

// The numbers below widen a channel by repeating its top bits: 24 is 11000 in binary and becomes
// 11000110, 198. They narrow by dropping the low bits, so 120 gives 15 and 119 gives 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, Modulate,
    ::testing::Values(
        // 239 x 128 / 255 = 119.96 goes to 120 (red and blue 15), 199 x 128 / 255 = 99.89 to 100 (green
        // 25); truncated they would be 14, 24 and 14.
        ModulateCase{"Half", (29 << 11) | (49 << 5) | 29, 0xFF808080, (15 << 11) | (25 << 5) | 15},
        // 198 x 51 / 255 = 39.6 goes to 40 (red 5), 138 x 51 / 255 = 27.6 to 28 (green 7), 239 x 51 / 255
        // = 47.8 to 48 (blue 6); truncated they would be 4, 6 and 5.
        ModulateCase{"Fifth", (24 << 11) | (34 << 5) | 29, 0xFF333333, (5 << 11) | (7 << 5) | 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Device, DifferentRhwWithATextureIsRefused)
{
    device->SetTexture(0, Texture(4, 4));
    const D3DTLVERTEX v[3] = {At(0, 0), At(4, 0), D3DTLVERTEX{0, 4, 0, 0.5f, 0xFFFFFFFF, 0, 0, 0}};
    // The scene is open and the count and format are valid, which leaves the third vertex's rhw of
    // 0.5 against 1 as the cause of the refusal.
    device->BeginScene();
    EXPECT_THROW(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), HostError)
        << "perspective-correct texturing is not offered";
    device->EndScene();
}

TEST(DirectInput, KeyboardOnlyAndSetUpInOrder)
{
    // The screen is declared before the DirectX7 object built on it, so it is also destroyed after
    // it.
    HeadlessScreen screen;
    DirectX7 dx(screen);
    auto input = dx.DirectInputCreate();
    EXPECT_THROW(input->CreateDevice("GUID_SysMouse"), HostError) << "only the keyboard";
    auto keyboard = input->CreateDevice("GUID_SysKeyboard");
    EXPECT_THROW(keyboard->Acquire(), HostError) << "no data format yet";
    EXPECT_THROW(keyboard->SetCommonDataFormat(2), HostError) << "only the keyboard format";
    // The accepted order is data format, cooperative level, then Acquire. The refused calls in
    // between do not spoil the device: the correct call after each still works.
    keyboard->SetCommonDataFormat(DIFORMAT_KEYBOARD);
    EXPECT_THROW(keyboard->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_BACKGROUND), HostError)
        << "no exclusive background keyboard";
    EXPECT_THROW(keyboard->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE), HostError) << "a focus level is needed";
    // A level names both a sharing mode and a focus mode. Background use is accepted only together
    // with DISCL_NONEXCLUSIVE.
    keyboard->SetCooperativeLevel(kWindow, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    keyboard->Acquire();
    EXPECT_TRUE(keyboard->Acquired()) << "acquired";
    keyboard->Unacquire();
    EXPECT_FALSE(keyboard->Acquired()) << "given up";
}

TEST(Colors, ComponentsTakeTheNearestStepAndClamp)
{
    HeadlessScreen screen;
    DirectX7 dx(screen);
    // The arguments come as red, green, blue, alpha, but the result is packed as ARGB, so the 0.5
    // given last ends up in the top byte as 0x80.
    EXPECT_EQ(dx.CreateColorRGBA(1, 1, 1, 0.5f), 0x80FFFFFFu) << "0.5 of 255 is 127.5, to the even 128";
    EXPECT_EQ(dx.CreateColorRGBA(2, -1, 0.2f, 1), 0xFFFF0033u) << "clamped; 0.2 of 255 is 51";
}

} // namespace
} // namespace fendra::testing
