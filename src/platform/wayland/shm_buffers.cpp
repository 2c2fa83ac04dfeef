/*
 * Hands out shared-memory buffers that the compositor is not reading, making them only on demand.
 * Reset fixes the size, Changed adds a frame's rectangles to every buffer's stale list, and the
 * drawer takes a buffer from Free, redraws its stale parts and marks it busy. The compositor's
 * release event clears that mark again.
 */
#include "platform/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/base/error.h"
#include "platform/base/file_descriptor.h"

namespace fendra {

namespace {

// Three buffers: one on screen, one the compositor may still hold, one to draw.
constexpr std::size_t kMostBuffers = 3;

const wl_buffer_listener kBufferListener = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmBuffers::Buffer*>(data)->busy = false; },
};

} // namespace

void ShmBuffers::Reset(wl_shm* shm, int width, int height, const RECT& whole)
{
    // Clear unmaps with the stored width and height, so it must run before the new size is stored.
    Clear();
    shm_ = shm;
    width_ = width;
    height_ = height;
    whole_ = whole;
}

void ShmBuffers::Clear()
{
    for (Buffer* b : buffers_) {
        wl_buffer_destroy(b->buffer);
        ::munmap(b->pixels, static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height_));
        delete b;
    }
    buffers_.clear();
}

void ShmBuffers::Changed(const std::vector<RECT>& changed)
{
    for (Buffer* b : buffers_)
        b->stale.insert(b->stale.end(), changed.begin(), changed.end());
}

ShmBuffers::Buffer* ShmBuffers::Free()
{
    for (Buffer* b : buffers_)
        if (!b->busy)
            return b;
    return buffers_.size() < kMostBuffers ? Make() : nullptr;
}

ShmBuffers::Buffer* ShmBuffers::Make()
{
    if (!shm_ || width_ <= 0 || height_ <= 0)
        return nullptr;
    // At 1920 x 1080 the stride is 7680 bytes and the buffer 8294400.
    const std::size_t bytes = static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height_);
    // A fresh memory file reads as zeros, which is black in XRGB8888: the bars need no drawing.
    const FileDescriptor fd(::memfd_create("fendra-frame", MFD_CLOEXEC));
    if (fd.Get() < 0 || ::ftruncate(fd.Get(), static_cast<off_t>(bytes)) != 0)
        Fail("Flip", "no memory to share with the compositor");
    void* pixels = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
    if (pixels == MAP_FAILED)
        Fail("Flip", "no memory to share with the compositor");
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd.Get(), static_cast<std::int32_t>(bytes));
    auto* b = new Buffer;
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, Stride(), WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the shared memory alive on the compositor's side, so the pool can go at
    // once.
    wl_shm_pool_destroy(pool);
    b->pixels = static_cast<std::uint8_t*>(pixels);
    // Nothing of the picture is in a new buffer, so its first drawing must cover the whole.
    b->stale.push_back(whole_);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b);
    buffers_.push_back(b);
    return b;
}

} // namespace fendra
