#include "platform/display/window_scaler.h"

#include <algorithm>
#include <cstring>

namespace fendra {

namespace {

// Frames are compared in tiles of this many rows and columns; each run of changed tiles in a band of
// rows becomes one rectangle.
constexpr int kBandRows = 16;
constexpr int kTileColumns = 32;

// Destination index -> source index, sampling each destination pixel at its centre.
std::vector<int> SourceIndices(int destCount, int sourceCount)
{
    std::vector<int> map(static_cast<std::size_t>(destCount));
    for (int d = 0; d < destCount; ++d) {
        const long long s = (2LL * d + 1) * sourceCount / (2LL * destCount);
        map[static_cast<std::size_t>(d)] = static_cast<int>(std::min<long long>(s, sourceCount - 1));
    }
    return map;
}

// Source index -> first destination index showing it or a later one; entry sourceCount is destCount.
std::vector<int> FirstDestIndices(const std::vector<int>& sourceOf, int sourceCount)
{
    std::vector<int> first(static_cast<std::size_t>(sourceCount) + 1, static_cast<int>(sourceOf.size()));
    for (int d = static_cast<int>(sourceOf.size()) - 1; d >= 0; --d) {
        for (int s = sourceOf[static_cast<std::size_t>(d)]; s >= 0 && first[static_cast<std::size_t>(s)] > d; --s)
            first[static_cast<std::size_t>(s)] = d;
    }
    return first;
}

// Marks the tiles in which `row` differs from `old`, four pixels at a time.
void MarkChangedTiles(const std::uint16_t* row, const std::uint16_t* old, int width, std::uint8_t* dirty)
{
    constexpr int kPixelsPerWord = 4;
    int x = 0;
    for (; x + kPixelsPerWord <= width; x += kPixelsPerWord) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, row + x, sizeof a);
        std::memcpy(&b, old + x, sizeof b);
        dirty[x / kTileColumns] |= static_cast<std::uint8_t>(a != b);
    }
    for (; x < width; ++x)
        dirty[x / kTileColumns] |= static_cast<std::uint8_t>(row[x] != old[x]);
}

std::uint32_t Rgb32(std::uint16_t p)
{
    // Each channel's high bits are repeated into its low bits, so white stays white.
    const std::uint32_t r = (p >> 11) & 31;
    const std::uint32_t g = (p >> 5) & 63;
    const std::uint32_t b = p & 31;
    return 0xff000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

} // namespace

PixelRect FitRect(int screenWidth, int screenHeight, int sourceWidth, int sourceHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return {};
    int width = screenWidth;
    int height = static_cast<int>(static_cast<long long>(screenWidth) * sourceHeight / sourceWidth);
    if (height > screenHeight) {
        height = screenHeight;
        width = static_cast<int>(static_cast<long long>(screenHeight) * sourceWidth / sourceHeight);
    }
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

void WindowScaler::Configure(int sourceWidth, int sourceHeight, int destWidth, int destHeight, Format format,
                            void* dest, int destStride)
{
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    destWidth_ = destWidth;
    destHeight_ = destHeight;
    format_ = format;
    dest_ = static_cast<std::uint8_t*>(dest);
    destStride_ = destStride;
    sourceColumn_ = SourceIndices(destWidth, sourceWidth);
    sourceRow_ = SourceIndices(destHeight, sourceHeight);
    firstDestColumn_ = FirstDestIndices(sourceColumn_, sourceWidth);
    firstDestRow_ = FirstDestIndices(sourceRow_, sourceHeight);
    previous_.assign(static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(sourceHeight), 0);
    if (format == Format::Xrgb8888 && toRgb32_.empty()) {
        toRgb32_.resize(65536);
        for (std::uint32_t p = 0; p < 65536; ++p)
            toRgb32_[p] = Rgb32(static_cast<std::uint16_t>(p));
    }
    whole_ = true;
}

const std::vector<PixelRect>& WindowScaler::Update(const std::uint16_t* pixels, int pitch)
{
    changed_.clear();
    if (!dest_ || sourceWidth_ <= 0 || sourceHeight_ <= 0)
        return changed_;
    const auto rowBytes = static_cast<std::size_t>(sourceWidth_) * sizeof(std::uint16_t);
    const int tiles = (sourceWidth_ + kTileColumns - 1) / kTileColumns;
    std::vector<std::uint8_t>& dirty = dirtyTiles_;
    for (int band = 0; band < sourceHeight_; band += kBandRows) {
        const int bandEnd = std::min(band + kBandRows, sourceHeight_);
        dirty.assign(static_cast<std::size_t>(tiles), whole_ ? 1 : 0);
        for (int y = band; y < bandEnd; ++y) {
            const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            std::uint16_t* old = previous_.data() + static_cast<std::ptrdiff_t>(y) * sourceWidth_;
            if (whole_ || std::memcmp(row, old, rowBytes) == 0)
                continue;
            MarkChangedTiles(row, old, sourceWidth_, dirty.data());
            std::memcpy(old, row, rowBytes);
        }
        if (whole_) {
            for (int y = band; y < bandEnd; ++y)
                std::memcpy(previous_.data() + static_cast<std::ptrdiff_t>(y) * sourceWidth_,
                            pixels + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes);
        }
        // Runs of changed tiles become one rectangle each.
        for (int t = 0; t < tiles;) {
            if (!dirty[static_cast<std::size_t>(t)]) {
                ++t;
                continue;
            }
            int end = t;
            while (end < tiles && dirty[static_cast<std::size_t>(end)])
                ++end;
            ScaleBlock(pixels, pitch, t * kTileColumns, std::min(end * kTileColumns, sourceWidth_), band, bandEnd);
            t = end;
        }
    }
    whole_ = false;
    return changed_;
}

void WindowScaler::ScaleBlock(const std::uint16_t* pixels, int pitch, int x0, int x1, int y0, int y1)
{
    const int dx0 = firstDestColumn_[static_cast<std::size_t>(x0)];
    const int dx1 = firstDestColumn_[static_cast<std::size_t>(x1)];
    const int dy0 = firstDestRow_[static_cast<std::size_t>(y0)];
    const int dy1 = firstDestRow_[static_cast<std::size_t>(y1)];
    if (dx0 >= dx1 || dy0 >= dy1)
        return;
    const std::size_t pixelBytes = format_ == Format::Rgb565 ? 2 : 4;
    const std::size_t spanBytes = static_cast<std::size_t>(dx1 - dx0) * pixelBytes;
    const int* columns = sourceColumn_.data();
    for (int dy = dy0; dy < dy1; ++dy) {
        std::uint8_t* out = dest_ + static_cast<std::ptrdiff_t>(dy) * destStride_ + dx0 * pixelBytes;
        const int sy = sourceRow_[static_cast<std::size_t>(dy)];
        // A source row shown on several destination rows is scaled once and copied.
        if (dy > dy0 && sourceRow_[static_cast<std::size_t>(dy) - 1] == sy) {
            std::memcpy(out, out - destStride_, spanBytes);
            continue;
        }
        const std::uint16_t* in = pixels + static_cast<std::ptrdiff_t>(sy) * pitch;
        if (format_ == Format::Rgb565) {
            auto* o = reinterpret_cast<std::uint16_t*>(out);
            if (destWidth_ == sourceWidth_) {
                std::memcpy(o, in + dx0, spanBytes);
            } else {
                for (int dx = dx0; dx < dx1; ++dx)
                    *o++ = in[columns[dx]];
            }
        } else {
            auto* o = reinterpret_cast<std::uint32_t*>(out);
            const std::uint32_t* lut = toRgb32_.data();
            for (int dx = dx0; dx < dx1; ++dx)
                *o++ = lut[in[columns[dx]]];
        }
    }
    changed_.push_back({dx0, dy0, dx1 - dx0, dy1 - dy0});
}

} // namespace fendra
