#pragma once
// The pixel buffers of one saver surface: XRGB8888 in memory shared with the compositor (wl_shm), a
// few of them so that one is free to draw while the compositor still reads another. Each buffer
// remembers which parts of the picture it has not yet been given, so that a frame rewrites only what
// changed since that buffer was last shown, in whatever order the compositor hands them back.

#include <cstdint>
#include <vector>

#include <wayland-client.h>

#include "platform/base/value_types.h"

namespace fendra {

class ShmBuffers {
public:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint8_t* pixels = nullptr;
        // Busy from being shown until the compositor releases it.
        bool busy = false;
        // The parts of the picture that changed since this buffer was last drawn.
        std::vector<RECT> stale;
    };

    ShmBuffers() = default;
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;
    ~ShmBuffers() { Clear(); }

    // Drops every buffer and prepares new ones of `width` x `height` pixels, all black, whose first
    // drawing gives them `whole`.
    void Reset(wl_shm* shm, int width, int height, const RECT& whole);
    void Clear();
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }

    // Notes `changed` as stale in every buffer.
    void Changed(const std::vector<RECT>& changed);
    // A buffer the compositor is not reading, made when every one is busy (up to a few); null when
    // none can be had now.
    Buffer* Free();

private:
    Buffer* Make();

    wl_shm* shm_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    RECT whole_ {};
    std::vector<Buffer*> buffers_;
};

} // namespace fendra
