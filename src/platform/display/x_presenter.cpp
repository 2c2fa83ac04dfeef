#include "platform/display/x_presenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

namespace fendra {

namespace {

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id, std::uint8_t& depth)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id) {
                    depth = depths.data->depth;
                    return visuals.data;
                }
            }
        }
    }
    return nullptr;
}

int BitsPerPixel(const xcb_setup_t* setup, std::uint8_t depth)
{
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == depth)
            return f.data->bits_per_pixel;
    }
    return 0;
}

bool AttachSharedMemory(xcb_connection_t* c, std::size_t bytes, int& shmId, std::uint8_t*& pixels,
                        std::uint32_t& segment)
{
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
    if (!ext || !ext->present)
        return false;
    shmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (shmId < 0)
        return false;
    void* at = shmat(shmId, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(shmId, IPC_RMID, nullptr);
        shmId = -1;
        return false;
    }
    segment = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, static_cast<std::uint32_t>(shmId), 0));
    // Once the server holds the segment it can be marked for removal: it goes when both let go,
    // also when the program ends without a word.
    shmctl(shmId, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(at);
        shmId = -1;
        return false;
    }
    pixels = static_cast<std::uint8_t*>(at);
    return true;
}

} // namespace

XPresenter::~XPresenter() { Close(); }

void XPresenter::Close()
{
    if (c_ && pendingRead_)
        WaitUntilRead();
    if (shmId_ >= 0) {
        if (c_)
            xcb_shm_detach(c_, segment_);
        shmdt(pixels_);
        shmId_ = -1;
    }
    if (c_ && gc_)
        xcb_free_gc(c_, gc_);
    gc_ = 0;
    pixels_ = nullptr;
    heap_.clear();
}

bool XPresenter::Open(xcb_connection_t* connection, xcb_window_t window, int width, int height)
{
    Close();
    c_ = connection;
    window_ = window;
    width_ = width;
    height_ = height;
    if (!c_ || width <= 0 || height <= 0)
        return false;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window_), nullptr);
    if (!attributes)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual, depth_);
    std::free(attributes);
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    const int bpp = BitsPerPixel(setup, depth_);
    if (bpp == 16 && visual->red_mask == 0xf800 && visual->green_mask == 0x07e0 && visual->blue_mask == 0x001f)
        format_ = WindowScaler::Format::Rgb565;
    else if (bpp == 32 && visual->red_mask == 0xff0000 && visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff)
        format_ = WindowScaler::Format::Xrgb8888;
    else
        return false;
    stride_ = (width * bpp / 8 + 3) & ~3;
    const auto bytes = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height);
    if (!AttachSharedMemory(c_, bytes, shmId_, pixels_, segment_)) {
        shmId_ = -1;
        heap_.assign(bytes, 0);
        pixels_ = heap_.data();
    }
    std::memset(pixels_, 0, bytes);
    gc_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {0, 0}; // black foreground, no exposure events from our own copies
    xcb_create_gc(c_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    return true;
}

void XPresenter::WaitUntilRead()
{
    if (!pendingRead_)
        return;
    pendingRead_ = false;
    std::free(xcb_get_input_focus_reply(c_, readCookie_, nullptr));
}

void XPresenter::Put(const PixelRect& r, int x, int y)
{
    if (!pixels_ || r.width <= 0 || r.height <= 0)
        return;
    const int pixelBytes = format_ == WindowScaler::Format::Rgb565 ? 2 : 4;
    if (shmId_ >= 0) {
        xcb_shm_put_image(c_, window_, gc_, static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_),
                          static_cast<std::uint16_t>(r.x), static_cast<std::uint16_t>(r.y),
                          static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(r.height),
                          static_cast<std::int16_t>(x + r.x), static_cast<std::int16_t>(y + r.y), depth_,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
        return;
    }
    // Without shared memory the rows go through the socket, as many at a time as a request can hold.
    const int rowBytes = (r.width * pixelBytes + 3) & ~3;
    const auto maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4 - 64;
    const int rowsPerRequest = std::max(1, static_cast<int>(maxBytes / static_cast<std::size_t>(rowBytes)));
    for (int row = 0; row < r.height; row += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, r.height - row);
        rows_.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows), 0);
        for (int i = 0; i < rows; ++i)
            std::memcpy(rows_.data() + static_cast<std::ptrdiff_t>(i) * rowBytes,
                        pixels_ + static_cast<std::ptrdiff_t>(r.y + row + i) * stride_ + r.x * pixelBytes,
                        static_cast<std::size_t>(r.width * pixelBytes));
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.width),
                      static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(x + r.x),
                      static_cast<std::int16_t>(y + r.y + row), 0, depth_, static_cast<std::uint32_t>(rows_.size()),
                      rows_.data());
    }
}

void XPresenter::FillBlack(const PixelRect& r)
{
    if (!gc_ || r.width <= 0 || r.height <= 0)
        return;
    const xcb_rectangle_t rect = {static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
                                  static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(r.height)};
    xcb_poly_fill_rectangle(c_, window_, gc_, 1, &rect);
}

void XPresenter::Flush()
{
    if (!c_)
        return;
    if (shmId_ >= 0) {
        readCookie_ = xcb_get_input_focus(c_);
        pendingRead_ = true;
    }
    xcb_flush(c_);
}

} // namespace fendra
