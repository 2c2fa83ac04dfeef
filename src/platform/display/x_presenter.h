#pragma once
// Puts pictures into an X window, a rectangle at a time, from a staging area in client memory: shared
// with the X server where it offers it (no copy through the socket), else sent with ordinary image
// requests. The area holds a part of a frame, not the whole: the picture itself is made again from
// the frame for whatever has to be shown.

#include <cstdint>
#include <functional>
#include <vector>

#include <xcb/xcb.h>

#include "platform/base/x11_connection.h"
#include "platform/display/window_scaler.h"

namespace fendra {

class XPresenter {
public:
    XPresenter() = default;
    XPresenter(const XPresenter&) = delete;
    XPresenter& operator=(const XPresenter&) = delete;
    ~XPresenter();

    // Prepares for rectangles of a picture up to `width` x `height` in the window's own pixel format.
    // Fails (false) when the window's visual is neither 16-bit 565 nor 24-bit 888 true colour. The
    // pictures go to the server `connection` reaches, over a connection of the presenter's own where
    // it can open one: the toolkit's reader thread, which waits on the toolkit's connection, then
    // wakes for none of the replies that say a frame was read.
    bool Open(xcb_connection_t* connection, xcb_window_t window, int width, int height);
    bool IsOpen() const { return staging_ != nullptr; }

    WindowScaler::Format Format() const { return format_; }

    // Waits until the X server has read everything put so far. The frames need not: the presenter
    // writes no part of its staging area again before the server has read it.
    void WaitUntilRead();
    // Puts the rectangle `r` at (`x` + r.left, `y` + r.top) in the window; `draw` writes its pixels,
    // (r.left, r.top) at the pointer it is given, rows the given number of bytes apart. A rectangle
    // taller than the staging area holds goes in parts, each its own `r`.
    void Put(const RECT& r, int x, int y, const std::function<void(const RECT&, std::uint8_t*, int)>& draw);
    void FillBlack(const RECT& r);
    // Sends what was asked.
    void Flush();
    // Whether the connection the pictures go through has been closed (by the X server, or killed as a
    // client): nothing put after that reaches the window.
    bool ConnectionLost() const { return c_ && xcb_connection_has_error(c_) != 0; }

private:
    void Close();
    // Asks the server for a mark behind everything put so far, which tells that it has read `half`.
    void Mark(int half);
    // Waits for the mark of `half`, if one is out.
    void WaitForMark(int half);
    // Goes on in the other half, once the server has read it.
    void NextHalf();
    std::size_t HalfStart(int half) const { return half == 0 ? kAlignBytes : halfBytes_ + kAlignBytes; }
    std::size_t HalfEnd(int half) const { return half == 0 ? halfBytes_ : 2 * halfBytes_; }

    // The connection drawn through: `own_` when the presenter has one beside `given_`, else `given_`.
    xcb_connection_t* given_ = nullptr;
    XConnection own_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    std::uint8_t depth_ = 0;
    WindowScaler::Format format_ = WindowScaler::Format::Rgb565;
    int pixelBytes_ = 2;
    // The staging area, two halves of `halfBytes_`, each starting with kAlignBytes of slack; the half
    // the rectangles go into, and where the next one goes. The rows of one half are written again only
    // after the server has read them.
    static constexpr std::size_t kAlignBytes = 32;
    std::uint8_t* staging_ = nullptr;
    std::size_t halfBytes_ = 0;
    int half_ = 0;
    std::size_t used_ = 0;
    // Shared memory, when the server takes it; otherwise the area lives in `heap_`.
    int shmId_ = -1;
    std::uint32_t segment_ = 0;
    std::vector<std::uint8_t> heap_;
    // The marks asked for, one for each half.
    bool marked_[2] = {false, false};
    xcb_get_input_focus_cookie_t marks_[2] {};
};

} // namespace fendra
