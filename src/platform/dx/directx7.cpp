/*
 * Creates the DirectDraw and DirectInput objects, packs colours and vertices, and tracks the
 * keyboard's setup. The keyboard follows an order: the data format must be set before Acquire, and
 * neither format nor cooperative level can change until Unacquire. Nothing here reads keys; the
 * device only checks and remembers its settings.
 */
#include <algorithm>
#include <cmath>

#include "platform/dx/dx.h"
#include "platform/base/error.h"

namespace fendra {

DirectX7::DirectX7(Screen& screen) : screen_(screen) {}

std::shared_ptr<DirectDraw7> DirectX7::DirectDrawCreate(std::string_view guid)
{
    if (!guid.empty())
        Fail("DirectDrawCreate", "there is no display driver \"" + std::string(guid) + "\", only the default one (\"\")");
    // Each call gives an independent DirectDraw7, but all of them work on the same screen.
    return std::make_shared<DirectDraw7>(screen_);
}

std::shared_ptr<DirectInput> DirectX7::DirectInputCreate()
{
    return std::make_shared<DirectInput>();
}

namespace {

std::uint32_t Component(float value)
{
    // NaN counts as 0; the nearest step of 0..255 is taken with halves to even (the current rounding).
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // For example 0.5 gives 127.5, which rounds to the even 128. The NaN test above is needed
    // because clamping lets NaN through and converting it to an integer is undefined.
    return static_cast<std::uint32_t>(std::nearbyint(static_cast<double>(clamped) * 255.0));
}

} // namespace

std::uint32_t DirectX7::CreateColorRGBA(float red, float green, float blue, float alpha)
{
    // Opaque red 1, green 0.5, blue 0 packs to 0xFFFF8000.
    return (Component(alpha) << 24) | (Component(red) << 16) | (Component(green) << 8) | Component(blue);
}

void DirectX7::CreateD3DTLVertex(float sx, float sy, float sz, float rhw, std::uint32_t color, std::uint32_t specular,
                                 float tu, float tv, D3DTLVERTEX& vertex)
{
    vertex = D3DTLVERTEX{sx, sy, sz, rhw, color, specular, tu, tv};
}

std::shared_ptr<DirectInputDevice> DirectInput::CreateDevice(std::string_view guid)
{
    if (guid != "GUID_SysKeyboard")
        Fail("DirectInput.CreateDevice", "there is no device \"" + std::string(guid) + "\", only \"GUID_SysKeyboard\"");
    return std::make_shared<DirectInputDevice>();
}

void DirectInputDevice::SetCommonDataFormat(std::int32_t format)
{
    if (format != DIFORMAT_KEYBOARD)
        Fail("DirectInputDevice.SetCommonDataFormat", "the keyboard takes only the keyboard data format (1)");
    if (acquired_)
        Fail("DirectInputDevice.SetCommonDataFormat", "the device is acquired");
    formatSet_ = true;
}

void DirectInputDevice::SetCooperativeLevel(Hwnd window, std::uint32_t flags)
{
    constexpr std::uint32_t kKnownFlags = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND;
    // Comparing the two tests with != demands exactly one of the pair, so naming both is refused
    // like naming neither.
    const bool oneAccess = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    const bool oneFocus = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    if (window == 0)
        Fail("DirectInputDevice.SetCooperativeLevel", "no window");
    if ((flags & ~kKnownFlags) != 0 || !oneAccess || !oneFocus)
        Fail("DirectInputDevice.SetCooperativeLevel", "the flags must name one access and one focus level");
    if ((flags & DISCL_EXCLUSIVE) && (flags & DISCL_BACKGROUND))
        Fail("DirectInputDevice.SetCooperativeLevel", "the keyboard cannot be held exclusively in the background");
    if (acquired_)
        Fail("DirectInputDevice.SetCooperativeLevel", "the device is acquired");
    level_ = flags;
}

void DirectInputDevice::Acquire()
{
    // Only the format is required; a cooperative level is not checked. Acquiring twice changes
    // nothing more.
    if (!formatSet_)
        Fail("DirectInputDevice.Acquire", "no data format has been set");
    acquired_ = true;
}

void DirectInputDevice::Unacquire()
{
    // Giving up a device that is not acquired does nothing, as on the platform.
    acquired_ = false;
}

} // namespace fendra
