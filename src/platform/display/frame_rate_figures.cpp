#include "platform/display/frame_rate_figures.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace fendra {

namespace {

// Letters of 5 x 7 dots, one row a byte with its five low bits, the leftmost dot the highest: only
// those the figures use.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};

constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
};

// Whether the dot (x, y) of the letter `c` is set; a letter it does not know, and a blank, have none.
bool Dot(char c, int x, int y)
{
    for (const Glyph& g : kGlyphs)
        if (g.c == c)
            return (g.rows[static_cast<std::size_t>(y)] >> (4 - x) & 1) != 0;
    return false;
}

// A letter's cell, in dots: the letter and one column and two rows of space; the box has a margin of
// one dot. The box holds two lines of up to 12 letters, "Load: 100.0%", so it never changes size.
constexpr int kCellWidth = 6;
constexpr int kCellHeight = 9;
constexpr int kMargin = 1;
constexpr int kColumns = 12;
constexpr int kLines = 2;
constexpr double kMeasureSeconds = 1.0;

} // namespace

bool FrameRateFigures::Frame(double seconds, double processorSeconds)
{
    if (!started_) {
        started_ = true;
        since_ = seconds;
        processorSince_ = processorSeconds;
        return false;
    }
    ++frames_;
    const double elapsed = seconds - since_;
    if (elapsed < kMeasureSeconds)
        return false;
    const double share = std::clamp((processorSeconds - processorSince_) / elapsed * 100.0, 0.0, 999.9);
    char text[32];
    std::snprintf(text, sizeof text, "FPS: %.1f", frames_ / elapsed);
    lines_[0] = text;
    std::snprintf(text, sizeof text, "Load: %.1f%%", share);
    lines_[1] = text;
    since_ = seconds;
    processorSince_ = processorSeconds;
    frames_ = 0;
    return true;
}

RECT FrameRateFigures::Place(int width, int height)
{
    // One dot a pixel up to a picture of 480 rows, then a pixel more for each 240 rows more.
    scale_ = std::max(1, height / 240 - 1);
    const int boxWidth = (2 * kMargin + kColumns * kCellWidth) * scale_;
    const int boxHeight = (2 * kMargin + kLines * kCellHeight) * scale_;
    box_ = {0, std::max(0, height - boxHeight), std::min(width, boxWidth), height};
    return box_;
}

void FrameRateFigures::Draw(const RECT& part, std::uint8_t* out, int stride, WindowScaler::Format format) const
{
    const int left = std::max(part.left, box_.left);
    const int right = std::min(part.right, box_.right);
    const int top = std::max(part.top, box_.top);
    const int bottom = std::min(part.bottom, box_.bottom);
    if (left >= right || top >= bottom)
        return;
    const int bytes = format == WindowScaler::Format::Rgb565 ? 2 : 4;
    const std::uint32_t white = format == WindowScaler::Format::Rgb565 ? 0xFFFFu : 0xFFFFFFu;
    for (int y = top; y < bottom; ++y) {
        const int dotY = (y - box_.top) / scale_ - kMargin;
        const int line = dotY >= 0 ? dotY / kCellHeight : -1;
        const std::string_view letters =
            line >= 0 && line < kLines ? std::string_view(lines_[line]) : std::string_view();
        std::uint8_t* row = out + static_cast<std::ptrdiff_t>(y - part.top) * stride;
        for (int x = left; x < right; ++x) {
            const int dotX = (x - box_.left) / scale_ - kMargin;
            const int column = dotX >= 0 ? dotX / kCellWidth : -1;
            const int cellX = dotX - column * kCellWidth;
            const int cellY = dotY - line * kCellHeight;
            const bool lit = column >= 0 && static_cast<std::size_t>(column) < letters.size() && cellX < 5 &&
                             cellY < 7 && Dot(letters[static_cast<std::size_t>(column)], cellX, cellY);
            const std::uint32_t pixel = lit ? white : 0;
            std::uint8_t* at = row + static_cast<std::ptrdiff_t>(x - part.left) * bytes;
            for (int b = 0; b < bytes; ++b)
                at[b] = static_cast<std::uint8_t>(pixel >> (8 * b));
        }
    }
}

} // namespace fendra
