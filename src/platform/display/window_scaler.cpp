#include "platform/display/window_scaler.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "platform/display/window_scaler_avx2.h"

namespace fendra {

namespace {

// Frames are compared a band of this many rows at a time, in groups of 16 columns; the changed pixels
// of a band become rectangles, each around the changed pixels of one or more neighbouring groups.
// Two are joined while the unchanged pixels that adds take at most kJoinScreenBytes on the screen:
// about what another rectangle costs, in its request to the X server and in setting up its scaling,
// against scaling, sending and copying those bytes. Counted on the screen, the same rule joins more
// on a 16-bit screen the size of the frame (1,280 pixels) than on a magnified 32-bit one (at 1440 x
// 1080, 126 frame pixels, each 5 on the screen).
constexpr int kBandRows = 16;
constexpr int kGroupColumns = 16;
constexpr long long kJoinScreenBytes = 2560;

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
// The source index grows with the destination index, so one walk along both fills the map.
std::vector<int> FirstDestIndices(const std::vector<int>& sourceOf, int sourceCount)
{
    std::vector<int> first(static_cast<std::size_t>(sourceCount) + 1, static_cast<int>(sourceOf.size()));
    int s = 0;
    for (int d = 0; d < static_cast<int>(sourceOf.size()); ++d) {
        for (; s <= sourceOf[static_cast<std::size_t>(d)]; ++s)
            first[static_cast<std::size_t>(s)] = d;
    }
    return first;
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

RECT FitRect(int screenWidth, int screenHeight, int sourceWidth, int sourceHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return {};
    int width = screenWidth;
    int height = static_cast<int>(static_cast<long long>(screenWidth) * sourceHeight / sourceWidth);
    if (height > screenHeight) {
        height = screenHeight;
        width = static_cast<int>(static_cast<long long>(screenHeight) * sourceWidth / sourceHeight);
    }
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;
    return {left, top, left + width, top + height};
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
    changed_.clear();
    whole_ = true;
    configured_ = sourceWidth > 0 && sourceHeight > 0 && destWidth > 0 && destHeight > 0;
    if (!configured_)
        return;
    const long long pixelBytes = format == Format::Rgb565 ? 2 : 4;
    joinPixels_ = kJoinScreenBytes * sourceWidth * sourceHeight / (pixelBytes * destWidth * destHeight);
    sourceColumn_ = SourceIndices(destWidth, sourceWidth);
    sourceRow_ = SourceIndices(destHeight, sourceHeight);
    firstDestColumn_ = FirstDestIndices(sourceColumn_, sourceWidth);
    firstDestRow_ = FirstDestIndices(sourceRow_, sourceHeight);
    previous_.assign(static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(sourceHeight), 0);
    const int groups = (sourceWidth + kGroupColumns - 1) / kGroupColumns;
    changedPixels_.assign(static_cast<std::size_t>(groups), 0);
    firstChangedRow_.assign(static_cast<std::size_t>(groups), INT_MAX);
    lastChangedRow_.assign(static_cast<std::size_t>(groups), -1);

    // The vector widening picks each group of 8 destination pixels from 8 neighbouring source pixels,
    // which holds when the picture is magnified across and is at least 8 pixels wide.
    vector_ = code_ == Code::Fast && format == Format::Xrgb8888 && destWidth >= sourceWidth && sourceWidth >= 8 &&
              scaler_detail::HasAvx2();
    groupBase_.clear();
    groupLane_.clear();
    if (vector_) {
        const int destGroups = (destWidth + 7) / 8;
        groupBase_.resize(static_cast<std::size_t>(destGroups));
        groupLane_.assign(static_cast<std::size_t>(destGroups) * 8, 0);
        for (int g = 0; g < destGroups; ++g) {
            // Eight source pixels from the base must lie inside the row.
            const int base = std::min(sourceColumn_[static_cast<std::size_t>(8 * g)], sourceWidth - 8);
            groupBase_[static_cast<std::size_t>(g)] = base;
            for (int j = 0; j < 8 && 8 * g + j < destWidth; ++j)
                groupLane_[static_cast<std::size_t>(8 * g + j)] = sourceColumn_[static_cast<std::size_t>(8 * g + j)] - base;
        }
    }
}

const std::vector<RECT>& WindowScaler::Update(const std::uint16_t* pixels, int pitch, const std::vector<RECT>* changed)
{
    changed_.clear();
    if (!configured_)
        return changed_;
    const auto rowBytes = static_cast<std::size_t>(sourceWidth_) * sizeof(std::uint16_t);
    if (whole_) {
        for (int y = 0; y < sourceHeight_; ++y)
            std::memcpy(previous_.data() + static_cast<std::ptrdiff_t>(y) * sourceWidth_,
                        pixels + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes);
        ScaleBlock(0, sourceWidth_, 0, sourceHeight_);
        whole_ = false;
        return changed_;
    }
    for (int band = 0; band < sourceHeight_; band += kBandRows) {
        const int bandEnd = std::min(band + kBandRows, sourceHeight_);
        if (!changed) {
            for (int y = band; y < bandEnd; ++y)
                CompareRow(pixels + static_cast<std::ptrdiff_t>(y) * pitch, y, 0, sourceWidth_);
        } else {
            // Overlapping rectangles compare some pixels twice; the second time finds them equal.
            for (const RECT& r : *changed) {
                const int x0 = std::max(r.left, 0), x1 = std::min(r.right, sourceWidth_);
                for (int y = std::max(r.top, band); y < std::min(r.bottom, bandEnd) && x0 < x1; ++y)
                    CompareRow(pixels + static_cast<std::ptrdiff_t>(y) * pitch, y, x0, x1);
            }
        }
        ScaleBandChanges();
    }
    return changed_;
}

void WindowScaler::CompareRow(const std::uint16_t* row, int y, int x0, int x1)
{
    std::uint16_t* old = previous_.data() + static_cast<std::ptrdiff_t>(y) * sourceWidth_;
    int x = x0;
    if (code_ == Code::Fast && scaler_detail::HasAvx2()) {
        // Whole groups of 16 around the columns, as far as the row holds whole groups.
        const int g0 = x0 / kGroupColumns;
        const int g1 = std::min((x1 + kGroupColumns - 1) / kGroupColumns, sourceWidth_ / kGroupColumns);
        if (g0 < g1) {
            const scaler_detail::BandChanges changes{changedPixels_.data(), firstChangedRow_.data(), lastChangedRow_.data()};
            scaler_detail::CompareRowAvx2(row, old, g0, g1, y, changes);
            x = std::max(x0, g1 * kGroupColumns);
        }
    }
    for (; x < x1; ++x) {
        if (row[x] == old[x])
            continue;
        old[x] = row[x];
        const int g = x / kGroupColumns;
        changedPixels_[static_cast<std::size_t>(g)] |= 3u << (2 * (x % kGroupColumns));
        // Boxes of one band come one after another, so the rows of a group need not come in order.
        firstChangedRow_[static_cast<std::size_t>(g)] = std::min(firstChangedRow_[static_cast<std::size_t>(g)], y);
        lastChangedRow_[static_cast<std::size_t>(g)] = std::max(lastChangedRow_[static_cast<std::size_t>(g)], y);
    }
}

void WindowScaler::ScaleBandChanges()
{
    // A changed group's box runs from its first to its last changed column and row. The edge of a
    // turned sprite, whose rows move from group to group, stays several boxes.
    const int groups = static_cast<int>(changedPixels_.size());
    RECT run{};
    bool open = false;
    const auto boxOf = [this](int g) {
        const std::uint32_t bits = changedPixels_[static_cast<std::size_t>(g)];
        return RECT{g * kGroupColumns + std::countr_zero(bits) / 2, firstChangedRow_[static_cast<std::size_t>(g)],
                    g * kGroupColumns + (31 - std::countl_zero(bits)) / 2 + 1, lastChangedRow_[static_cast<std::size_t>(g)] + 1};
    };
    const auto area = [](const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); };
    for (int g = 0; g < groups; ++g) {
        if (changedPixels_[static_cast<std::size_t>(g)] == 0)
            continue;
        const RECT box = boxOf(g);
        changedPixels_[static_cast<std::size_t>(g)] = 0;
        firstChangedRow_[static_cast<std::size_t>(g)] = INT_MAX;
        lastChangedRow_[static_cast<std::size_t>(g)] = -1;
        if (open) {
            const RECT joined{run.left, std::min(run.top, box.top), box.right, std::max(run.bottom, box.bottom)};
            if (area(joined) - area(run) - area(box) <= joinPixels_) {
                run = joined;
                continue;
            }
            ScaleBlock(run.left, run.right, run.top, run.bottom);
        }
        run = box;
        open = true;
    }
    if (open)
        ScaleBlock(run.left, run.right, run.top, run.bottom);
}

void WindowScaler::ScaleBlock(int x0, int x1, int y0, int y1)
{
    const RECT r{firstDestColumn_[static_cast<std::size_t>(x0)], firstDestRow_[static_cast<std::size_t>(y0)],
                 firstDestColumn_[static_cast<std::size_t>(x1)], firstDestRow_[static_cast<std::size_t>(y1)]};
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    if (dest_) {
        const std::ptrdiff_t pixelBytes = format_ == Format::Rgb565 ? 2 : 4;
        Scale(r, dest_ + static_cast<std::ptrdiff_t>(r.top) * destStride_ + r.left * pixelBytes, destStride_);
    }
    changed_.push_back(r);
}

void WindowScaler::Scale(const RECT& r, std::uint8_t* out, int outStride)
{
    if (!configured_)
        return;
    const int dx0 = std::max(r.left, 0), dx1 = std::min(r.right, destWidth_);
    const int dy0 = std::max(r.top, 0), dy1 = std::min(r.bottom, destHeight_);
    if (dx0 >= dx1 || dy0 >= dy1)
        return;
    const std::ptrdiff_t pixelBytes = format_ == Format::Rgb565 ? 2 : 4;
    out += static_cast<std::ptrdiff_t>(dy0 - r.top) * outStride + (dx0 - r.left) * pixelBytes;
    // Destination rows that show the same source row are written together. The last frame taken is
    // kept whole: where the frame changed it was copied, and elsewhere it was already the same.
    for (int dy = dy0; dy < dy1;) {
        const int sy = sourceRow_[static_cast<std::size_t>(dy)];
        int rows = 1;
        while (dy + rows < dy1 && sourceRow_[static_cast<std::size_t>(dy + rows)] == sy)
            ++rows;
        const std::uint16_t* in = previous_.data() + static_cast<std::ptrdiff_t>(sy) * sourceWidth_;
        std::uint8_t* at = out + static_cast<std::ptrdiff_t>(dy - dy0) * outStride;
        if (code_ == Code::Plain)
            ScaleRowsPlain(in, dx0, dx1, at, outStride, rows);
        else
            ScaleRowsFast(in, dx0, dx1, at, outStride, rows);
        dy += rows;
    }
}

// Every destination pixel of the rows, one by one, from the source pixel under its centre.
void WindowScaler::ScaleRowsPlain(const std::uint16_t* in, int dx0, int dx1, std::uint8_t* out, int outStride, int rows)
{
    for (int r = 0; r < rows; ++r) {
        std::uint8_t* row = out + static_cast<std::ptrdiff_t>(r) * outStride;
        for (int dx = dx0; dx < dx1; ++dx) {
            const std::uint16_t p = in[sourceColumn_[static_cast<std::size_t>(dx)]];
            if (format_ == Format::Rgb565) {
                std::memcpy(row + 2 * static_cast<std::ptrdiff_t>(dx - dx0), &p, 2);
            } else {
                const std::uint32_t v = Rgb32(p);
                std::memcpy(row + 4 * static_cast<std::ptrdiff_t>(dx - dx0), &v, 4);
            }
        }
    }
}

// The same pixels: the first row is converted (by vector code where it can be) and the others copied,
// a whole row at a time, which writes faster than the vector code writing each group to every row.
void WindowScaler::ScaleRowsFast(const std::uint16_t* in, int dx0, int dx1, std::uint8_t* out, int outStride, int rows)
{
    const std::size_t pixelBytes = format_ == Format::Rgb565 ? 2 : 4;
    if (vector_) {
        scaler_detail::ExpandRowAvx2(in, groupBase_.data(), groupLane_.data(), dx0, dx1, out);
    } else if (format_ == Format::Rgb565 && destWidth_ == sourceWidth_) {
        std::memcpy(out, in + dx0, static_cast<std::size_t>(dx1 - dx0) * pixelBytes);
    } else {
        ScaleRowsPlain(in, dx0, dx1, out, outStride, 1);
    }
    for (int r = 1; r < rows; ++r)
        std::memcpy(out + static_cast<std::ptrdiff_t>(r) * outStride, out, static_cast<std::size_t>(dx1 - dx0) * pixelBytes);
}

} // namespace fendra
