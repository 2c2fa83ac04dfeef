/*
 * Governs who holds the screen and makes 16-bit surfaces, refusing what lies outside the offered
 * subset. A primary surface needs a fixed order: exclusive cooperation, then a display mode, then
 * CreateSurface; other surfaces need neither step. Bitmaps from a file or from memory are decoded
 * and then take the same path as plain off-screen surfaces, through CreateSurfaceOfSize. The
 * Display is shared with every surface and Direct3D object made here. Its screen records which
 * window holds it exclusively and how much display memory is in use, and both are consulted before
 * anything is granted.
 */
#include <algorithm>

#include "platform/bmp/bmp_loader.h"
#include "platform/dx/dx.h"
#include "platform/dx/dx_detail.h"
#include "platform/base/error.h"
#include "platform/base/pixel_limits.h"

namespace fendra {

using dx_detail::Display;

DirectDraw7::DirectDraw7(Screen& screen) : display_(std::make_shared<Display>(screen)) {}

DirectDraw7::~DirectDraw7()
{
    // A DirectDraw object that goes while holding the screen gives it back, as the platform does.
    Screen& screen = display_->screen;
    // The mode goes back first, while the window may still hold the screen.
    if (modeChanged_)
        screen.RestoreMode();
    // An `exclusiveWindow` of 0 means that nobody holds the screen, so without the first test an
    // object that never had a window would match it.
    if (window_ != 0 && screen.exclusiveWindow == window_) {
        screen.LeaveFullScreen();
        screen.exclusiveWindow = 0;
    }
}

// The flags and the window are checked before anything changes, so a refused call leaves the
// earlier level in force. Asking again with the window that already holds the screen is allowed
// and does not enter full screen a second time.
void DirectDraw7::SetCooperativeLevel(Hwnd window, std::uint32_t flags)
{
    constexpr std::uint32_t kKnownFlags =
        DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX;
    const char* call = "DirectDraw7.SetCooperativeLevel";
    if ((flags & ~kKnownFlags) != 0)
        Fail(call, "unknown flags");
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
    const bool normal = (flags & DDSCL_NORMAL) != 0;
    if (exclusive != fullScreen)
        Fail(call, "DDSCL_EXCLUSIVE and DDSCL_FULLSCREEN go together");
    // After the test above, `exclusive` stands for both full-screen flags. Equal values here mean
    // that both kinds were asked for or neither, so flags of 0 fail as well.
    if (normal == exclusive)
        Fail(call, "the flags must ask for either normal or exclusive full-screen cooperation");
    if (window == 0 && exclusive)
        Fail(call, "exclusive cooperation needs a window");
    Screen& screen = display_->screen;
    if (exclusive) {
        if (screen.exclusiveWindow != 0 && screen.exclusiveWindow != window)
            Fail(call, "another window holds the screen exclusively");
        if (screen.exclusiveWindow != window)
            screen.EnterFullScreen(window);
        // Set only after EnterFullScreen has returned, so the screen is not marked as held if that
        // throws.
        screen.exclusiveWindow = window;
    } else if (window_ != 0 && screen.exclusiveWindow == window_) {
        // Going from exclusive to normal gives the screen back. `window_` must still be the former
        // window here, which is why it is replaced only at the end. A changed display mode stays
        // until RestoreDisplayMode or the destructor.
        screen.LeaveFullScreen();
        screen.exclusiveWindow = 0;
    }
    window_ = window;
    level_ = flags;
}

void DirectDraw7::SetDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                 std::int32_t refreshRate, std::int32_t flags)
{
    const char* call = "DirectDraw7.SetDisplayMode";
    Screen& screen = display_->screen;
    // Both are tested: the level is what this object asked for, while `exclusiveWindow` is what
    // the screen says now.
    if (!(level_ & DDSCL_EXCLUSIVE) || screen.exclusiveWindow != window_)
        Fail(call, "changing the display mode needs exclusive full-screen cooperation");
    if (refreshRate != 0 || flags != 0)
        Fail(call, "only the default refresh rate (0) and no flags are offered");
    const DisplayMode wanted{width, height, bitsPerPixel};
    const auto modes = screen.Modes();
    if (std::find(modes.begin(), modes.end(), wanted) == modes.end())
        Fail(call, "the screen does not offer " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                       std::to_string(bitsPerPixel));
    screen.SetMode(wanted);
    // Recorded only once the screen has taken the mode. CreatePrimary takes the size of its
    // surfaces from it.
    mode_ = wanted;
    modeChanged_ = true;
}

void DirectDraw7::RestoreDisplayMode()
{
    // Giving back a mode that was never changed does nothing.
    if (modeChanged_)
        display_->screen.RestoreMode();
    modeChanged_ = false;
    // CreatePrimary reads a width of 0 as no mode set.
    mode_ = DisplayMode{};
}

// `desc` goes both ways: it says what is wanted, and on success it comes back with the size and
// the pitch filled in.
std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSurface(DDSURFACEDESC2& desc)
{
    const char* call = "DirectDraw7.CreateSurface";
    if (!(desc.dwFlags & DDSD_CAPS))
        Fail(call, "the description names no capabilities (DDSD_CAPS)");
    // Branches off before the size is demanded, as a primary surface takes its size from the
    // display mode.
    if (desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)
        return CreatePrimary(desc);
    if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT))
        Fail(call, "an off-screen surface needs its width and height (DDSD_WIDTH, DDSD_HEIGHT)");
    return CreateSurfaceOfSize(desc, desc.dwWidth, desc.dwHeight, call);
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreatePrimary(DDSURFACEDESC2& desc)
{
    const char* call = "DirectDraw7.CreateSurface";
    Screen& screen = display_->screen;
    const std::uint32_t caps = desc.ddsCaps.dwCaps;
    if (!(level_ & DDSCL_EXCLUSIVE) || screen.exclusiveWindow != window_ || mode_.width == 0)
        Fail(call, "a primary surface needs exclusive full-screen cooperation and a display mode");
    if (mode_.bitsPerPixel != 16)
        Fail(call, "surfaces are 16 bits per pixel; the display mode is not");
    // `primary_` does not keep the surface alive; once its last owner lets go, a new one can be
    // made.
    if (!primary_.expired())
        Fail(call, "the primary surface exists already");
    if (caps & (DDSCAPS_TEXTURE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_BACKBUFFER))
        Fail(call, "a primary surface lives in display memory and is no texture, back buffer or plain surface");
    std::uint32_t backBuffers = 0;
    if (caps & DDSCAPS_FLIP) {
        if (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT) || desc.dwBackBufferCount < 1)
            Fail(call, "a flip chain needs DDSCAPS_COMPLEX and at least one back buffer");
        backBuffers = desc.dwBackBufferCount;
    } else if ((desc.dwFlags & DDSD_BACKBUFFERCOUNT) && desc.dwBackBufferCount != 0) {
        // A back buffer count given as 0 is accepted without DDSCAPS_FLIP.
        Fail(call, "back buffers need DDSCAPS_FLIP");
    }
    if (backBuffers > 3)
        Fail(call, "at most 3 back buffers");
    const std::size_t bytes = static_cast<std::size_t>(mode_.width) * mode_.height * 2;
    // The whole chain is tested at once, before any surface exists. At 640 x 480 a surface takes
    // 614400 bytes, so a front with two back buffers needs 1843200.
    const std::size_t total = bytes * (backBuffers + 1);
    if (screen.videoMemoryUsed + total > screen.VideoMemoryBytes())
        Fail(call, "display memory is short (DDERR_OUTOFVIDEOMEMORY)");

    DDSCAPS2 frontCaps = desc.ddsCaps;
    frontCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | (backBuffers ? DDSCAPS_FRONTBUFFER : 0);
    auto primary = std::make_shared<DirectDrawSurface7>(display_, mode_.width, mode_.height, frontCaps, bytes);
    for (std::uint32_t i = 0; i < backBuffers; ++i) {
        DDSCAPS2 backCaps = desc.ddsCaps;
        // A back buffer inherits the caller's capabilities except the primary one. The primary
        // surface owns its back buffers through `backBuffers_`.
        backCaps.dwCaps = (backCaps.dwCaps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_VIDEOMEMORY | DDSCAPS_BACKBUFFER;
        primary->backBuffers_.push_back(
            std::make_shared<DirectDrawSurface7>(display_, mode_.width, mode_.height, backCaps, bytes));
    }
    primary_ = primary;
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
    desc.dwWidth = static_cast<std::uint32_t>(mode_.width);
    desc.dwHeight = static_cast<std::uint32_t>(mode_.height);
    // Two bytes a pixel and no padding: a width of 640 gives a pitch of 1280.
    desc.lPitch = mode_.width * 2;
    return primary;
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSurfaceOfSize(DDSURFACEDESC2& desc, std::uint32_t width,
                                                                     std::uint32_t height, std::string_view call)
{
    const std::uint32_t caps = desc.ddsCaps.dwCaps;
    // The product is taken in 64 bits, so it cannot wrap before it is compared.
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        static_cast<std::int64_t>(width) * height > kMaxSurfacePixels)
        Fail(call, "a surface is 1 to " + std::to_string(kMaxSurfaceSide) + " pixels a side and at most " +
                       std::to_string(kMaxSurfacePixels) + " pixels");
    if (caps & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER))
        Fail(call, "flip chains are made only with the primary surface");
    if ((caps & DDSCAPS_VIDEOMEMORY) && (caps & DDSCAPS_SYSTEMMEMORY))
        Fail(call, "a surface lives in display memory or in system memory, not both");
    const bool managed = (desc.ddsCaps.dwCaps2 & DDSCAPS2_TEXTUREMANAGE) != 0;
    if (managed && !(caps & DDSCAPS_TEXTURE))
        Fail(call, "only textures are managed");
    if (managed && (caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY)))
        Fail(call, "a managed texture lives where the platform puts it");

    // A managed texture is kept in system memory here: the software device samples it from there, and
    // it never takes display memory. Without a memory named, display memory is used while it lasts.
    Screen& screen = display_->screen;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 2;
    const bool fits = screen.videoMemoryUsed + bytes <= screen.VideoMemoryBytes();
    bool video = (caps & DDSCAPS_VIDEOMEMORY) != 0;
    // Display memory asked for by name must fit. When no memory is named, a surface that does not
    // fit goes to system memory without an error: 64 x 64 pixels take 8192 bytes, so with 5000
    // left the surface is made there.
    if (video && !fits)
        Fail(call, "display memory is short (DDERR_OUTOFVIDEOMEMORY)");
    if (!video && !managed && !(caps & DDSCAPS_SYSTEMMEMORY))
        video = fits;
    DDSCAPS2 made = desc.ddsCaps;
    made.dwCaps |= video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    // The last argument is the display memory the surface takes up, 0 for one in system memory.
    auto surface = std::make_shared<DirectDrawSurface7>(display_, static_cast<int>(width), static_cast<int>(height),
                                                        made, video ? bytes : 0);
    if (desc.dwFlags & DDSD_CKSRCBLT)
        surface->SetColorKey(DDCKEY_SRCBLT, desc.ddckCKSrcBlt);
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.lPitch = static_cast<std::int32_t>(width * 2);
    // The width and height flags are left to the callers: CreateSurface has already required them,
    // and CreateSurfaceFromImage sets them itself. `desc.ddsCaps` stays as asked; the memory
    // chosen is added only to the copy given to the surface.
    desc.dwFlags |= DDSD_PITCH;
    return surface;
}

namespace {

// Nearest-neighbour resampling of a decoded picture to the size a description asks for.
BmpImage Resample(const BmpImage& image, int width, int height)
{
    BmpImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Takes the source row under the middle of the target row. From 4 rows to 2 it picks rows
        // 1 and 3; from 2 to 4 it picks 0, 0, 1, 1. The result stays below the source height, as
        // (2 * y + 1) is less than 2 * height. Columns work the same way.
        const int sy = static_cast<int>((static_cast<std::int64_t>(2 * y + 1) * image.height) / (2 * height));
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>((static_cast<std::int64_t>(2 * x + 1) * image.width) / (2 * width));
            out.pixels[static_cast<std::size_t>(y) * width + x] =
                image.pixels[static_cast<std::size_t>(sy) * image.width + sx];
        }
    }
    return out;
}

} // namespace

namespace {

// What a surface made from a bitmap must be asked as, checked before the bitmap is read.
void CheckBitmapSurfaceDesc(const DDSURFACEDESC2& desc, const char* call)
{
    // Unlike CreateSurface, no size is demanded here, since the bitmap can supply it.
    if (!(desc.dwFlags & DDSD_CAPS))
        Fail(call, "the description names no capabilities (DDSD_CAPS)");
    if (desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)
        Fail(call, "a primary surface is not made from a file");
}

} // namespace

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSurfaceFromFile(const std::string& fileName,
                                                                       DDSURFACEDESC2& desc)
{
    const char* call = "DirectDraw7.CreateSurfaceFromFile";
    CheckBitmapSurfaceDesc(desc, call);
    BmpImage image;
    try {
        image = LoadBmpFile(fileName);
    } catch (const HostError& error) {
        // Reports the loader's error under the name of this call, with the file it concerns.
        Fail(call, fileName + ": " + error.Why());
    }
    return CreateSurfaceFromImage(std::move(image), desc, call);
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSurfaceFromMemory(std::span<const std::uint8_t> bitmapFile,
                                                                         DDSURFACEDESC2& desc)
{
    const char* call = "DirectDraw7.CreateSurfaceFromMemory";
    CheckBitmapSurfaceDesc(desc, call);
    BmpImage image;
    try {
        // Differs from the file route only in where the bytes come from and how an error is
        // worded.
        image = DecodeBmp(bitmapFile);
    } catch (const HostError& error) {
        Fail(call, "the bitmap in memory: " + error.Why());
    }
    return CreateSurfaceFromImage(std::move(image), desc, call);
}

std::shared_ptr<DirectDrawSurface7> DirectDraw7::CreateSurfaceFromImage(BmpImage image, DDSURFACEDESC2& desc,
                                                                        const char* call)
{
    // A size not asked for, or asked for as 0, is the bitmap's own; the platform can make a texture of
    // any size, so the bitmap's own size is never rounded to another.
    const bool askedWidth = (desc.dwFlags & DDSD_WIDTH) && desc.dwWidth != 0;
    const bool askedHeight = (desc.dwFlags & DDSD_HEIGHT) && desc.dwHeight != 0;
    const std::uint32_t width = askedWidth ? desc.dwWidth : static_cast<std::uint32_t>(image.width);
    const std::uint32_t height = askedHeight ? desc.dwHeight : static_cast<std::uint32_t>(image.height);
    // Worked on as a copy, so that the caller's description stays untouched if the surface cannot
    // be made.
    DDSURFACEDESC2 made = desc;
    auto surface = CreateSurfaceOfSize(made, width, height, call);
    // Comes after the surface is made, when the size has passed its limits, so an oversized
    // request never gets as far as allocating a resampled picture.
    if (static_cast<int>(width) != image.width || static_cast<int>(height) != image.height)
        image = Resample(image, static_cast<int>(width), static_cast<int>(height));
    // One straight copy is enough because surface rows are packed, and after the resampling the
    // picture has exactly as many pixels as the surface.
    std::copy(image.pixels.begin(), image.pixels.end(), surface->Pixels());
    desc = made;
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    return surface;
}

std::shared_ptr<Direct3D7> DirectDraw7::GetDirect3D()
{
    // Each call gives a new object, but all share this object's Display and so the same screen.
    return std::make_shared<Direct3D7>(display_);
}

} // namespace fendra
