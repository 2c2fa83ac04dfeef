#include "platform/dx/frame_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dx/dx_detail.h"

namespace fendra {

using dx_detail::Widen5;
using dx_detail::Widen6;

FrameScaler::FrameScaler()
{
    // Green straddles the two bytes: its top three bits are the high byte's low bits and its low
    // three the low byte's top bits. Widening it to (g << 2) | (g >> 4) splits into a part from each
    // byte that shares no bit with the other.
    for (std::uint32_t b = 0; b < 256; ++b) {
        const std::uint32_t gh = b & 7, gl = b >> 5;
        high_[b] = 0xFF000000u | (static_cast<std::uint32_t>(Widen5(static_cast<int>(b >> 3))) << 16) |
                   (((gh << 5) | (gh >> 1)) << 8);
        low_[b] = ((gl << 2) << 8) | static_cast<std::uint32_t>(Widen5(static_cast<int>(b & 31)));
    }
}

void FrameScaler::Fit(int srcWidth, int srcHeight, int destWidth, int destHeight)
{
    if (fitSrc_[0] == srcWidth && fitSrc_[1] == srcHeight && fitDest_[0] == destWidth && fitDest_[1] == destHeight)
        return;
    const std::int64_t sw = srcWidth, sh = srcHeight, dw = destWidth, dh = destHeight;
    if (dw * sh <= dh * sw) {
        width_ = destWidth;
        height_ = static_cast<int>(dw * sh / sw);
    } else {
        height_ = destHeight;
        width_ = static_cast<int>(dh * sw / sh);
    }
    left_ = (destWidth - width_) / 2;
    top_ = (destHeight - height_) / 2;
    columns_.resize(static_cast<std::size_t>(width_));
    row_.resize(static_cast<std::size_t>(width_));
    for (int x = 0; x < width_; ++x)
        columns_[x] = static_cast<std::int32_t>((2 * static_cast<std::int64_t>(x) + 1) * sw / (2 * width_));
    fitSrc_[0] = srcWidth;
    fitSrc_[1] = srcHeight;
    fitDest_[0] = destWidth;
    fitDest_[1] = destHeight;
}

namespace {

// Writes `count` pixels to the window image. The image is far larger than the caches and is not read
// back, so the stores bypass the cache where the processor offers it: that halves the memory traffic.
void Store(std::uint32_t* dest, const std::uint32_t* src, int count)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i < count && (reinterpret_cast<std::uintptr_t>(dest + i) & 15) != 0; ++i)
        dest[i] = src[i];
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dest + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
#endif
    for (; i < count; ++i)
        dest[i] = src[i];
}

void Fill(std::uint32_t* dest, std::uint32_t value, int count)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i < count && (reinterpret_cast<std::uintptr_t>(dest + i) & 15) != 0; ++i)
        dest[i] = value;
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dest + i), v);
#endif
    for (; i < count; ++i)
        dest[i] = value;
}

} // namespace

void FrameScaler::Scale(const std::uint16_t* src, int srcWidth, int srcHeight, int srcPitch, std::uint32_t* dest,
                        int destWidth, int destHeight, int destPitch)
{
    if (srcWidth < 1 || srcHeight < 1 || destWidth < 1 || destHeight < 1)
        return;
    Fit(srcWidth, srcHeight, destWidth, destHeight);
    constexpr std::uint32_t black = 0xFF000000u;
    int converted = -1;
    for (int y = 0; y < destHeight; ++y) {
        std::uint32_t* out = dest + static_cast<std::size_t>(y) * destPitch;
        if (y < top_ || y >= top_ + height_) {
            Fill(out, black, destWidth);
            continue;
        }
        Fill(out, black, left_);
        Fill(out + left_ + width_, black, destWidth - left_ - width_);
        // Rows that sample the same source row show the row converted last.
        const int sy = static_cast<int>((2 * static_cast<std::int64_t>(y - top_) + 1) * srcHeight / (2 * height_));
        if (sy != converted) {
            converted = sy;
            const std::uint16_t* in = src + static_cast<std::size_t>(sy) * srcPitch;
            const std::int32_t* map = columns_.data();
            std::uint32_t* row = row_.data();
            for (int x = 0; x < width_; ++x) {
                const std::uint16_t p = in[map[x]];
                row[x] = high_[p >> 8] | low_[p & 255];
            }
        }
        Store(out + left_, row_.data(), width_);
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace fendra
