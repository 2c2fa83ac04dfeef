#pragma once
// A picture as every layer passes it around, free of any window toolkit: its size and its pixels,
// rows from the top, each pixel 0xAARRGGBB with straight (not premultiplied) alpha. The pixels are
// shared and never change: copying a picture is cheap, and whoever draws makes a new one.

#include <cstdint>
#include <memory>
#include <vector>

namespace fendra {

// A width and a height in pixels; empty when either is not positive.
struct Size {
    int width = 0;
    int height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Size&, const Size&) = default;
};

class Image {
public:
    Image() = default;
    // `pixels` holds width x height pixels. An opaque picture (no alpha) has its alpha bytes ignored.
    Image(int width, int height, bool hasAlpha, std::vector<std::uint32_t> pixels);
    // A picture over pixels that another owner keeps alive as long as `pixels` lives.
    Image(int width, int height, bool hasAlpha, std::shared_ptr<const std::uint32_t> pixels)
        : width_(width), height_(height), hasAlpha_(hasAlpha), pixels_(std::move(pixels))
    {
    }

    bool IsNull() const { return !pixels_ || width_ <= 0 || height_ <= 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Size Dimensions() const { return {width_, height_}; }
    // Whether any pixel may be transparent; an opaque picture's pixels all read with alpha 255.
    bool HasAlpha() const { return hasAlpha_; }
    // The pixel at (x, y), inside the picture, as 0xAARRGGBB.
    std::uint32_t Pixel(int x, int y) const
    {
        const std::uint32_t p = pixels_.get()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                              static_cast<std::size_t>(x)];
        return hasAlpha_ ? p : (p | 0xFF000000u);
    }
    // Row after row from the top, width pixels each, with no gap between rows.
    const std::uint32_t* Pixels() const { return pixels_.get(); }
    const std::shared_ptr<const std::uint32_t>& SharedPixels() const { return pixels_; }

    // Same size, same kind and the same colour in every pixel (and the same alpha where it counts).
    friend bool operator==(const Image& a, const Image& b);

private:
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    std::shared_ptr<const std::uint32_t> pixels_;
};

} // namespace fendra
