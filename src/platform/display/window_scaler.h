#pragma once
// Scaling the 640 x 480 RGB565 front buffer to the screen, nearest neighbour, and only where the frame
// changed since the last one: the background stands still and the sprites cover a small part of it, so
// most frames touch a fraction of the screen.

#include <cstdint>
#include <vector>

#include "platform/base/cache_line_vector.h"
#include "platform/base/value_types.h"

namespace fendra {

// The largest rectangle of the source's aspect that fits the screen, centred; the rest are bars.
RECT FitRect(int screenWidth, int screenHeight, int sourceWidth, int sourceHeight);

class WindowScaler {
public:
    enum class Format { Rgb565, Xrgb8888 };
    // The plain code converts pixel by pixel, obviously right; the fast code, on processors with AVX2,
    // picks and widens 8 screen pixels at a time with vector code and copies each converted row to
    // every screen row that shows it. Both write the same pixels, and a test holds them to that on
    // random frames.
    enum class Code { Plain, Fast };

    explicit WindowScaler(Code code = Code::Fast) : code_(code) {}

    // The destination is `destWidth` x `destHeight` pixels of `format` at `dest`, `destStride` bytes
    // from one row to the next; or, with no `dest`, only as large, its pixels written by Scale where
    // the caller wants them. Every later Update first takes the whole frame as changed.
    void Configure(int sourceWidth, int sourceHeight, int destWidth, int destHeight, Format format, void* dest,
                   int destStride);
    // The next Update converts the whole frame again.
    void Invalidate() { whole_ = true; }

    // Takes a new frame (`pitch` pixels from one row to the next), writes its changed parts into the
    // destination and returns the destination rectangles it wrote; nothing outside them changes.
    // `changed`, when given, holds every source pixel where the frame may differ from the last one
    // taken; only those are compared.
    const std::vector<RECT>& Update(const std::uint16_t* pixels, int pitch, const std::vector<RECT>* changed = nullptr);

    // Writes the part `r` (destination coordinates) of the last frame taken, scaled: destination pixel
    // (r.left, r.top) at `out`, rows `outStride` bytes apart.
    void Scale(const RECT& r, std::uint8_t* out, int outStride);

private:
    // Notes where columns [x0, x1) of `row` (source row `y`) differ from the last frame's and keeps
    // them for the next.
    void CompareRow(const std::uint16_t* row, int y, int x0, int x1);
    // The changed parts of the band of source rows from `top`, as rectangles scaled and written.
    void ScaleBandChanges();
    // Notes the destination rectangle that shows the source block [x0, x1) x [y0, y1), and writes it
    // when there is a destination.
    void ScaleBlock(int x0, int x1, int y0, int y1);
    // Destination columns [dx0, dx1) of `rows` rows that show the source row `in`; `out` is the first
    // row's column dx0.
    void ScaleRowsPlain(const std::uint16_t* in, int dx0, int dx1, std::uint8_t* out, int outStride, int rows);
    void ScaleRowsFast(const std::uint16_t* in, int dx0, int dx1, std::uint8_t* out, int outStride, int rows);

    Code code_ = Code::Fast;
    bool vector_ = false;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int destWidth_ = 0;
    int destHeight_ = 0;
    Format format_ = Format::Rgb565;
    std::uint8_t* dest_ = nullptr;
    int destStride_ = 0;
    // Destination column and row -> source column and row; and source column and row -> first
    // destination column and row that shows it (one entry more, for the end).
    std::vector<int> sourceColumn_;
    std::vector<int> sourceRow_;
    std::vector<int> firstDestColumn_;
    std::vector<int> firstDestRow_;
    // For the fast widening: each group of 8 destination columns takes its pixels from the 8 source
    // columns from groupBase_[g], lane j from groupBase_[g] + groupLane_[8 g + j].
    std::vector<std::int32_t> groupBase_;
    std::vector<std::int32_t> groupLane_;
    CacheLineVector<std::uint16_t> previous_;
    // Per group of 16 source columns in the current band: which pixels changed (two bits a pixel), and
    // the first and last source row where any did.
    std::vector<std::uint32_t> changedPixels_;
    std::vector<int> firstChangedRow_;
    std::vector<int> lastChangedRow_;
    std::vector<RECT> changed_;
    // The most unchanged frame pixels that joining two rectangles of a band may add.
    long long joinPixels_ = 0;
    bool whole_ = true;
    bool configured_ = false;
};

} // namespace fendra
