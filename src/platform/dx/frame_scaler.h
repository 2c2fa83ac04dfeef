#pragma once
// Scales a finished RGB565 front buffer onto a 32-bit window image (0xFFRRGGBB, as QImage's RGB32):
// nearest neighbour, aspect kept, centred, black bars. A full-screen window uses it to show the
// 640 x 480 picture on a screen of any size; on a 640 x 480 screen it is an exact 1:1 copy.

#include <cstdint>
#include <vector>

namespace fendra {

class FrameScaler {
public:
    FrameScaler();
    // `srcPitch` and `destPitch` count pixels from one row to the next. The first call for a pair of
    // sizes allocates the column map; later calls of the same sizes allocate nothing.
    void Scale(const std::uint16_t* src, int srcWidth, int srcHeight, int srcPitch, std::uint32_t* dest,
               int destWidth, int destHeight, int destPitch);

    // The rectangle the picture covers inside the window, after the last Scale.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Fit(int srcWidth, int srcHeight, int destWidth, int destHeight);

    // RGB565 to RGB32 as two lookups, one per byte: the widened channels do not overlap.
    std::uint32_t low_[256];
    std::uint32_t high_[256];
    std::vector<std::int32_t> columns_;
    // One scaled row, kept in the cache while it is written to every window row that shows it.
    std::vector<std::uint32_t> row_;
    int fitSrc_[2] = {0, 0};
    int fitDest_[2] = {0, 0};
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace fendra
