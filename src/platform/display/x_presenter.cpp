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

// The staging area holds this much: a few frames' worth of what changes while the saver runs, a
// sixth of a whole 1440 x 1080 picture, so that a whole picture goes in a few parts. It is used in two
// halves, in turn. Each row starts on a 32-byte boundary, as the vector writes of the scaler address
// whole groups of pixels; each half's first rectangle starts after that much slack.
constexpr std::size_t kStagingBytes = std::size_t{1} << 20;

XPresenter::~XPresenter() { Close(); }

void XPresenter::Close()
{
    if (c_ && staging_)
        WaitUntilRead();
    if (shmId_ >= 0) {
        if (c_)
            xcb_shm_detach(c_, segment_);
        shmdt(staging_);
        shmId_ = -1;
    }
    if (c_ && gc_)
        xcb_free_gc(c_, gc_);
    gc_ = 0;
    staging_ = nullptr;
    heap_.clear();
    heap_.shrink_to_fit();
}

bool XPresenter::Open(xcb_connection_t* connection, xcb_window_t window, int width, int height)
{
    Close();
    if (!connection || width <= 0 || height <= 0)
        return false;
    // Opened once for each given connection and kept from one Open to the next (a window whose size
    // changes opens the presenter again); once it could not serve, the given one is drawn through.
    if (given_ != connection) {
        own_ = ConnectionBeside(connection);
        given_ = connection;
    }
    c_ = own_ ? own_.get() : connection;
    // The server takes the two connections' requests in no set order: what was asked on the given
    // one (making the window, say) is done before the presenter asks anything of its own.
    if (own_)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    window_ = window;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window_), nullptr);
    if (!attributes && own_) {
        // A window the connection of its own cannot see (a sandbox that shows the server under
        // another socket name, say) is drawn through the given connection.
        own_.reset();
        c_ = connection;
        attributes = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window_), nullptr);
    }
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
    pixelBytes_ = bpp / 8;
    // A small picture fits whole; a large one goes in parts of at least a row each.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * pixelBytes_ + kAlignBytes - 1) & ~(kAlignBytes - 1);
    const std::size_t whole = rowBytes * static_cast<std::size_t>(height);
    halfBytes_ = kAlignBytes + std::max(rowBytes, std::min(whole, kStagingBytes / 2 - kAlignBytes));
    const std::size_t bytes = 2 * halfBytes_;
    if (!AttachSharedMemory(c_, bytes, shmId_, staging_, segment_)) {
        shmId_ = -1;
        heap_.assign(bytes, 0);
        staging_ = heap_.data();
    }
    half_ = 0;
    used_ = HalfStart(0);
    gc_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {0, 0}; // black foreground, no exposure events from our own copies
    xcb_create_gc(c_, gc_, window_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    return true;
}

void XPresenter::WaitUntilRead()
{
    if (used_ != HalfStart(half_))
        Mark(half_);
    WaitForMark(half_ ^ 1);
    WaitForMark(half_);
    half_ = 0;
    used_ = HalfStart(0);
}

void XPresenter::Mark(int half)
{
    // Through the socket, without a connection of its own, the rows went with the requests and
    // nothing needs the mark. (Over a network no round trip slows the frames.)
    if (shmId_ < 0 && !own_)
        return;
    // One mark is enough: the newest, behind everything put so far.
    if (marked_[half])
        xcb_discard_reply(c_, marks_[half].sequence);
    marks_[half] = xcb_get_input_focus(c_);
    marked_[half] = true;
}

void XPresenter::WaitForMark(int half)
{
    if (!marked_[half])
        return;
    marked_[half] = false;
    std::free(xcb_get_input_focus_reply(c_, marks_[half], nullptr));
    // On a connection of its own nothing but the errors of its own requests comes back (drawing into
    // a window its owner has just destroyed); they are dropped, as frames that missed their window.
    if (own_) {
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(c_))
            std::free(event);
    }
}

void XPresenter::NextHalf()
{
    // The rows put into this half are marked, and the other half is written again once the server has
    // read what it held: its mark went out when the frames moved from it, a while ago, so that its
    // answer is normally there already and nothing waits.
    Mark(half_);
    half_ ^= 1;
    WaitForMark(half_);
    used_ = HalfStart(half_);
}

void XPresenter::Put(const RECT& r, int x, int y, const std::function<void(const RECT&, std::uint8_t*, int)>& draw)
{
    const int width = r.right - r.left;
    if (!staging_ || width <= 0 || r.bottom <= r.top)
        return;
    // In shared memory each row starts where the rectangle's first column starts its group of 32
    // bytes in the picture (the image begins that many pixels in) and is padded to a whole group: the
    // scaler's whole-group writes are then aligned and never split across two cache lines. Rows
    // through the socket start at the first column and are padded only as the protocol pads them, to
    // 4 bytes, as it takes each row's length from the width.
    const bool shared = shmId_ >= 0;
    const int groupPixels = static_cast<int>(kAlignBytes) / pixelBytes_;
    const int lead = shared ? (r.left % groupPixels + groupPixels) % groupPixels : 0;
    const std::size_t pad = shared ? kAlignBytes : 4;
    const int rowBytes =
        static_cast<int>((static_cast<std::size_t>(lead + width) * pixelBytes_ + pad - 1) & ~(pad - 1));
    const int imageWidth = rowBytes / pixelBytes_;
    // Without shared memory the rows go through the socket, as many at a time as a request holds.
    // (Asking the connection for that limit takes its lock, so shared memory does not ask.)
    const int requestRows = shared ? 0 : static_cast<int>(
        (static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4 - 64) / static_cast<std::size_t>(rowBytes));
    for (int top = r.top; top < r.bottom;) {
        if (used_ + static_cast<std::size_t>(rowBytes) > HalfEnd(half_))
            NextHalf();
        int rows = std::min(r.bottom - top, static_cast<int>((HalfEnd(half_) - used_) / static_cast<std::size_t>(rowBytes)));
        if (shmId_ < 0)
            rows = std::min(rows, std::max(1, requestRows));
        const RECT part{r.left, top, r.right, top + rows};
        std::uint8_t* at = staging_ + used_;
        draw(part, at + lead * pixelBytes_, rowBytes);
        if (shared) {
            xcb_shm_put_image(c_, window_, gc_, static_cast<std::uint16_t>(imageWidth), static_cast<std::uint16_t>(rows),
                              static_cast<std::uint16_t>(lead), 0,
                              static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
                              static_cast<std::int16_t>(x + r.left), static_cast<std::int16_t>(y + top), depth_,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, static_cast<std::uint32_t>(used_));
        } else {
            xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(x + r.left),
                          static_cast<std::int16_t>(y + top), 0, depth_,
                          static_cast<std::uint32_t>(rowBytes) * static_cast<std::uint32_t>(rows), at);
        }
        used_ += static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows);
        top += rows;
    }
}

void XPresenter::FillBlack(const RECT& r)
{
    if (!gc_ || r.right <= r.left || r.bottom <= r.top)
        return;
    // The X server's own rectangle is made here, at the edge, and nowhere else.
    const xcb_rectangle_t rect = {static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                                  static_cast<std::uint16_t>(r.right - r.left), static_cast<std::uint16_t>(r.bottom - r.top)};
    xcb_poly_fill_rectangle(c_, window_, gc_, 1, &rect);
}

void XPresenter::Flush()
{
    if (c_)
        xcb_flush(c_);
}

} // namespace fendra
