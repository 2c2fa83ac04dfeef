#pragma once
// Puts a picture held in client memory into an X window, through shared memory where the X server
// offers it (no copy through the socket), else with ordinary image requests.

#include <cstdint>
#include <vector>

#include <xcb/xcb.h>

#include "platform/display/window_scaler.h"

namespace fendra {

class XPresenter {
public:
    XPresenter() = default;
    XPresenter(const XPresenter&) = delete;
    XPresenter& operator=(const XPresenter&) = delete;
    ~XPresenter();

    // Prepares a picture of `width` x `height` in the window's own pixel format. Fails (false) when
    // the window's visual is neither 16-bit 565 nor 24-bit 888 true colour.
    bool Open(xcb_connection_t* connection, xcb_window_t window, int width, int height);
    bool IsOpen() const { return pixels_ != nullptr; }

    WindowScaler::Format Format() const { return format_; }
    std::uint8_t* Pixels() { return pixels_; }
    int Stride() const { return stride_; }

    // Waits until the X server has read the picture put last, so that it can be written again.
    void WaitUntilRead();
    // Puts the part `r` of the picture at (`x` + r.x, `y` + r.y) in the window.
    void Put(const PixelRect& r, int x, int y);
    void FillBlack(const PixelRect& r);
    // Sends what was asked, and notes where the server will have read the picture.
    void Flush();

private:
    void Close();

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    std::uint8_t depth_ = 0;
    WindowScaler::Format format_ = WindowScaler::Format::Rgb565;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::uint8_t* pixels_ = nullptr;
    // Shared memory, when the server takes it; otherwise the picture lives in `heap_`.
    int shmId_ = -1;
    std::uint32_t segment_ = 0;
    std::vector<std::uint8_t> heap_;
    std::vector<std::uint8_t> rows_;
    bool pendingRead_ = false;
    xcb_get_input_focus_cookie_t readCookie_ {};
};

} // namespace fendra
