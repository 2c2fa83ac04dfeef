#pragma once
// Scaling the 640 x 480 RGB565 front buffer to the screen, nearest neighbour, and only where the frame
// changed since the last one: the background stands still and the sprites cover a small part of it, so
// most frames touch a fraction of the screen.

#include <cstdint>
#include <vector>

namespace fendra {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The largest rectangle of the source's aspect that fits the screen, centred; the rest are bars.
PixelRect FitRect(int screenWidth, int screenHeight, int sourceWidth, int sourceHeight);

class WindowScaler {
public:
    enum class Format { Rgb565, Xrgb8888 };

    // The destination is `destWidth` x `destHeight` pixels of `format` at `dest`, `destStride` bytes
    // from one row to the next. Every later Update first converts the whole frame.
    void Configure(int sourceWidth, int sourceHeight, int destWidth, int destHeight, Format format, void* dest,
                   int destStride);
    // The next Update converts the whole frame again.
    void Invalidate() { whole_ = true; }

    // Takes a new frame (`pitch` pixels from one row to the next), writes its changed parts into the
    // destination and returns the destination rectangles it wrote.
    const std::vector<PixelRect>& Update(const std::uint16_t* pixels, int pitch);

private:
    void ScaleBlock(const std::uint16_t* pixels, int pitch, int x0, int x1, int y0, int y1);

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
    std::vector<std::uint16_t> previous_;
    std::vector<std::uint32_t> toRgb32_;
    std::vector<PixelRect> changed_;
    std::vector<std::uint8_t> dirtyTiles_;
    bool whole_ = true;
};

} // namespace fendra
