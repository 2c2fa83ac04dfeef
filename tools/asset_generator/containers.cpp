// Windows icon (.ico) and cursor (.cur) files: a small directory, then one device-independent
// bitmap of twice the picture's height (the colour rows, then the one-bit AND mask), bottom row
// first, every row padded to four bytes.

#include "pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace fendra::art {

namespace {

// Builds a one-picture icon or cursor file by appending little-endian fields to a byte array in
// file order. IcoFile and CurFile first assemble the whole bitmap (header, colour table, colour
// rows, mask rows), and Container then puts the directory in front, since it has to state the
// bitmap's finished length. Nothing is patched afterwards, so the order of the calls is the file
// layout. IcoFile reduces its colours through Palette and Nearest, while CurFile turns three pixel
// values into a two-colour bitmap.
void U8(QByteArray& out, int v) { out.append(static_cast<char>(v & 0xFF)); }
void U16(QByteArray& out, int v) { U8(out, v), U8(out, v >> 8); }
void U32(QByteArray& out, std::uint32_t v) { U16(out, static_cast<int>(v & 0xFFFF)), U16(out, static_cast<int>(v >> 16)); }

void InfoHeader(QByteArray& out, int size, int bitCount, int colours, int imageBytes)
{
    U32(out, 40);
    U32(out, static_cast<std::uint32_t>(size));
    U32(out, static_cast<std::uint32_t>(size * 2)); // colour rows and mask rows together
    U16(out, 1);
    U16(out, bitCount);
    U32(out, 0); // BI_RGB
    U32(out, static_cast<std::uint32_t>(imageBytes));
    U32(out, 0);
    U32(out, 0);
    U32(out, static_cast<std::uint32_t>(colours));
    U32(out, 0);
}

// The size goes into one byte, so 256 is written as 0, which the format reads as 256.
QByteArray Container(int type, int size, int colourCount, int field1, int field2, const QByteArray& bitmap)
{
    QByteArray out;
    U16(out, 0);
    U16(out, type); // 1 icon, 2 cursor
    U16(out, 1);
    U8(out, size);
    U8(out, size);
    U8(out, colourCount); // 0 stands for 256
    U8(out, 0);
    U16(out, field1); // icon: planes; cursor: hot spot x
    U16(out, field2); // icon: bits per pixel; cursor: hot spot y
    U32(out, static_cast<std::uint32_t>(bitmap.size()));
    // The bitmap starts after the 6-byte directory header and its single 16-byte entry.
    U32(out, 22);
    out.append(bitmap);
    return out;
}

// The AND mask: a set bit leaves the screen showing through.
QByteArray MaskRows(int size, const std::vector<bool>& transparent)
{
    QByteArray rows;
    // Rounds the row up to whole 32-bit words: 16 and 32 pixels both take 4 bytes, 33 pixels take
    // 8.
    const int stride = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < size; ++x)
            if (transparent[static_cast<std::size_t>(y) * size + x])
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        rows.append(row);
    }
    return rows;
}

struct Box {
    std::vector<QRgb> colours;
};

// Median cut: split the box with the widest channel range at its median until there are enough.
std::vector<QRgb> Palette(std::vector<QRgb> colours, std::size_t wanted)
{
    // Sorting puts equal colours side by side for unique, so a colour weighs the same however many
    // pixels have it. An empty list returns just below, and no box ever starts empty.
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    if (colours.size() <= wanted)
        return colours;
    std::vector<Box> boxes{{colours}};
    auto range = [](const Box& b, int shift) {
        int lo = 255, hi = 0;
        for (QRgb c : b.colours) {
            const int v = (c >> shift) & 0xFF;
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return hi - lo;
    };
    while (boxes.size() < wanted) {
        std::size_t best = 0;
        int bestRange = -1, bestShift = 0;
        // The strict comparison lets the earlier box win a tie, and within a box red before green
        // before blue.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (int shift : {16, 8, 0})
                if (boxes[i].colours.size() > 1 && range(boxes[i], shift) > bestRange)
                    best = i, bestRange = range(boxes[i], shift), bestShift = shift;
        if (bestRange < 0)
            break;
        auto& c = boxes[best].colours;
        // Equal channel values keep their order, so the split does not depend on the library's
        // sorting method.
        std::stable_sort(c.begin(), c.end(),
                         [bestShift](QRgb a, QRgb b) { return ((a >> bestShift) & 0xFF) < ((b >> bestShift) & 0xFF); });
        // Five colours split into two below and three above. A chosen box has at least two, so
        // neither half is empty and the averages below never divide by zero.
        Box upper{{c.begin() + static_cast<std::ptrdiff_t>(c.size() / 2), c.end()}};
        c.resize(c.size() / 2);
        // This comes last because c refers into boxes, and growing the vector may move its
        // elements.
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        long r = 0, g = 0, bl = 0;
        for (QRgb c : b.colours)
            r += qRed(c), g += qGreen(c), bl += qBlue(c);
        const long n = static_cast<long>(b.colours.size());
        palette.push_back(qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n)));
    }
    return palette;
}

// Compares squared RGB distances; on a tie the lowest index wins, so the black padding at the
// palette's end never displaces entry 0.
int Nearest(const std::vector<QRgb>& palette, QRgb c)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(palette[i]) - qRed(c), dg = qGreen(palette[i]) - qGreen(c), db = qBlue(palette[i]) - qBlue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance)
            best = static_cast<int>(i), bestDistance = d;
    }
    return best;
}

} // namespace

QByteArray IcoFile(const QImage& picture)
{
    // The width serves for both directions, so the picture must be square.
    const int size = picture.width();
    std::vector<bool> transparent(static_cast<std::size_t>(size) * size);
    std::vector<QRgb> opaque;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = picture.pixel(x, y);
            // The mask has one bit per pixel, so alpha is cut in the middle: 127 is transparent,
            // 128 solid.
            transparent[static_cast<std::size_t>(y) * size + x] = qAlpha(p) < 128;
            if (qAlpha(p) >= 128)
                opaque.push_back(qRgb(qRed(p), qGreen(p), qBlue(p)));
        }
    // Entry 0 is black: under the mask a transparent pixel must leave the screen unchanged.
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (QRgb c : Palette(opaque, 255))
        palette.push_back(c);
    // The header announces 256 colours and the rows follow the full table, so a shorter palette
    // has to be filled up.
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray bitmap;
    // The colour rows are written without padding, so the size must be a multiple of four. At 32
    // this is 1024 + 128 = 1152 bytes.
    const int colourBytes = size * size, maskBytes = size * ((size + 31) / 32) * 4;
    InfoHeader(bitmap, size, 8, 256, colourBytes + maskBytes);
    for (QRgb c : palette)
        U8(bitmap, qBlue(c)), U8(bitmap, qGreen(c)), U8(bitmap, qRed(c)), U8(bitmap, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const QRgb p = picture.pixel(x, y);
            U8(bitmap, transparent[static_cast<std::size_t>(y) * size + x]
                           ? 0
                           : Nearest(palette, qRgb(qRed(p), qGreen(p), qBlue(p))));
        }
    bitmap.append(MaskRows(size, transparent));
    return Container(1, size, 0, 1, 8, bitmap);
}

// Expects 32 x 32 values, top row first. As mask bit and colour bit, 0 becomes 1 and 0, 1 becomes
// 0 and 0, and 2 becomes 0 and 1.
QByteArray CurFile(const std::vector<int>& pixels, int hotX, int hotY)
{
    constexpr int kSize = 32;
    std::vector<bool> transparent(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i)
        transparent[i] = pixels[i] == 0;
    QByteArray bitmap;
    InfoHeader(bitmap, kSize, 1, 2, 2 * kSize * 4);
    U32(bitmap, 0x00000000); // entry 0 black
    U32(bitmap, 0x00FFFFFF); // entry 1 white
    for (int y = kSize - 1; y >= 0; --y) {
        QByteArray row(4, '\0');
        for (int x = 0; x < kSize; ++x)
            if (pixels[static_cast<std::size_t>(y) * kSize + x] == 2)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        bitmap.append(row);
    }
    bitmap.append(MaskRows(kSize, transparent));
    return Container(2, kSize, 2, hotX, hotY, bitmap);
}

} // namespace fendra::art
