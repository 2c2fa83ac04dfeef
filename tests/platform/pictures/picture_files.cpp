/*
 * Builds test images and encodes them as picture bytes in memory, partly through Qt's writer and
 * partly by appending header fields, tables and compressed data to a QByteArray by hand. The GIF
 * and BMP builders share a little-endian 16-bit writer, while the PNG helpers are big-endian and
 * made to be nested: rows are compressed, wrapped in a chunk, then put behind the signature. The
 * grid functions rely on the same rounded-down cell edges and have to change together. Failed
 * encodings throw std::runtime_error.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <unistd.h>

#include <zlib.h>

namespace fendra::testing {

namespace {

// Writes the low 16 bits of v, low byte first, as GIF and BMP store their fields: 300 (0x012C)
// becomes 2C 01. Higher bits are dropped, so 65536 would come out as 0.
void Word(QByteArray& out, int v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

QByteArray Gif(const QImage& source, std::optional<QRgb> transparent)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> palette;
    std::vector<int> indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            // A new colour takes the current palette size as its index, so red, red, blue become
            // 0, 0, 1. The map sorts by colour value, which is why the index is stored beside it.
            auto it = palette.find(c);
            if (it == palette.end())
                it = palette.emplace(c, static_cast<int>(palette.size())).first;
            indices.push_back(it->second);
        }
    if (palette.size() > 256)
        throw std::runtime_error("too many colours for a GIF");
    QByteArray out("GIF89a");
    Word(out, image.width());
    Word(out, image.height());
    out.append(static_cast<char>(0xF7)); // a global table of 256 colours
    out.append('\0');
    out.append('\0');
    QByteArray table(256 * 3, '\0');
    for (const auto& [colour, index] : palette) {
        table[index * 3] = static_cast<char>(qRed(colour));
        table[index * 3 + 1] = static_cast<char>(qGreen(colour));
        table[index * 3 + 2] = static_cast<char>(qBlue(colour));
    }
    out += table;
    // A transparent colour that the image does not contain also ends at palette.end(), and the GIF
    // is then written without transparency.
    const auto clear = transparent ? palette.find(*transparent | 0xFF000000u) : palette.end();
    if (clear != palette.end()) {
        // A graphic control extension: no disposal, no delay, the transparent colour's index.
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(static_cast<char>(clear->second));
        out.append('\0');
    }
    out.append(',');
    Word(out, 0);
    Word(out, 0);
    Word(out, image.width());
    Word(out, image.height());
    out.append('\0');
    out.append(static_cast<char>(8)); // minimum code size
    // Nine-bit codes with a clear code often enough that the code width never grows.
    QByteArray stream;
    // Codes fill bytes from the lowest bit up: the clear code 256 gives the byte 00 and leaves one
    // set bit, and index 0 after it completes the byte 01 and leaves two bits waiting.
    std::uint32_t bits = 0;
    int count = 0;
    auto putCode = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += 9;
        while (count >= 8) {
            stream.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // A decoder adds a table entry for each code except the first after a clear, beginning at
        // 258. With 200 pixels between clears it gets to entry 456, short of the 512 at which it
        // would start to read ten-bit codes.
        if (i % 200 == 0)
            putCode(256);
        putCode(indices[i]);
    }
    putCode(257);
    if (count > 0)
        stream.append(static_cast<char>(bits & 0xFF));
    for (qsizetype at = 0; at < stream.size(); at += 255) {
        const QByteArray block = stream.mid(at, 255);
        out.append(static_cast<char>(block.size()));
        out += block;
    }
    out.append('\0');
    out.append(';');
    return out;
}

} // namespace

QByteArray EncodeGif(const QImage& image) { return Gif(image, std::nullopt); }

QByteArray EncodeTransparentGif(const QImage& image, QRgb transparent) { return Gif(image, transparent); }

// Lays out a 14-byte file header, the 108-byte version 4 header and the pixels: 30 x 20 gives 2400
// pixel bytes from offset 122, 2522 in all. Four-byte pixels need no padding at the end of a row.
QByteArray EncodeBmp32WithAlpha(const QImage& source, int alpha)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const auto dword = [](QByteArray& out, std::uint32_t v) {
        Word(out, static_cast<int>(v & 0xFFFF));
        Word(out, static_cast<int>(v >> 16));
    };
    const std::uint32_t pixelBytes = 4u * static_cast<std::uint32_t>(image.width() * image.height());
    QByteArray out("BM");
    dword(out, 14 + 108 + pixelBytes);
    dword(out, 0);
    dword(out, 14 + 108);
    dword(out, 108); // BITMAPV4HEADER
    dword(out, static_cast<std::uint32_t>(image.width()));
    dword(out, static_cast<std::uint32_t>(image.height())); // bottom-up
    Word(out, 1);
    Word(out, 32);
    dword(out, 3); // BI_BITFIELDS
    dword(out, pixelBytes);
    dword(out, 3780);
    dword(out, 3780);
    dword(out, 0);
    dword(out, 0);
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        dword(out, mask);
    dword(out, 0x73524742); // 'sRGB'
    out.append(QByteArray(36 + 12, '\0'));
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            dword(out, (image.pixel(x, y) & 0xFFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24));
    return out;
}

// The size goes into both the screen and the frame, but the picture data stays the same, so the
// length never depends on the claim: 13 bytes of header, 10 of image descriptor, 11 of data and
// the trailer.
QByteArray ClaimingGif(int width, int height)
{
    QByteArray out("GIF89a");
    Word(out, width);
    Word(out, height);
    out.append(QByteArray(3, '\0'));
    out.append(',');
    Word(out, 0);
    Word(out, 0);
    Word(out, width);
    Word(out, height);
    out.append('\0');
    out.append(static_cast<char>(2));
    out.append(static_cast<char>(8));
    out.append(QByteArray("\x84\x8F\xA9\xCB\xED\x0F\x63\x2B", 8));
    out.append('\0');
    out.append(';');
    return out;
}

QByteArray EncodeWithQt(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("Qt cannot write " + std::string(format));
    return bytes;
}

QImage Quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            image.setPixel(x, y, bottom ? (right ? qRgb(0, 0, 0) : qRgb(0, 255, 0))
                                        : (right ? qRgb(0, 0, 255) : qRgb(255, 0, 0)));
        }
    return image;
}

QByteArray RandomBytes(int count)
{
    std::mt19937 random(13);
    QByteArray bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    // Whatever the generator gives, the file must not begin as a picture does.
    bytes[0] = 'x';
    return bytes;
}

QByteArray CutOffJpeg()
{
    const QByteArray whole = EncodeWithQt(Quarters(160, 120), "jpeg", 90);
    return whole.left(whole.size() / 2);
}

QRgb GridColour(int column, int row)
{
    // Hues apart by more than any JPEG error: each channel is one of 0, 128, 255.
    static const int levels[] = {0, 128, 255};
    // The base-three digits of the index choose red, green and blue, lowest digit first. Column 2
    // of row 0 has index 3, digits 0, 1, 0, and so the colour (0, 128, 0).
    const int index = row * kGridColumns + column + 1;
    return qRgb(levels[index % 3], levels[(index / 3) % 3], levels[(index / 9) % 3]);
}

QImage Grid(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column) {
            // Each edge is computed from its own index, so neighbours share it and the last cell
            // ends at the full side, leaving no pixel unpainted. At width 30 the columns begin at
            // 0, 3, 7, 11, 15, 18, 22 and 26.
            const int left = column * width / kGridColumns, right = (column + 1) * width / kGridColumns;
            const int top = row * height / kGridRows, bottom = (row + 1) * height / kGridRows;
            painter.fillRect(left, top, right - left, bottom - top, QColor::fromRgb(GridColour(column, row)));
        }
    return image;
}

QRgb GridColourAt(QSize size, int x, int y)
{
    const auto cell = [](int v, int cells, int side) {
        // The cell whose span [k * side / cells, (k + 1) * side / cells) holds v.
        int k = static_cast<int>(static_cast<long long>(v) * cells / side);
        // The estimate can fall a cell short because Grid rounds its edges down: at side 30 with 8
        // cells, v = 3 gives 24 / 30 = 0, though cell 1 begins at 3. The loops settle k against
        // the real edges. v has to lie within the side.
        while (k > 0 && v < k * side / cells)
            --k;
        while (k + 1 < cells && v >= (k + 1) * side / cells)
            ++k;
        return k;
    };
    return GridColour(cell(x, kGridColumns, size.width()), cell(y, kGridRows, size.height()));
}

bool NearGridEdge(QSize size, int x, int y, int margin)
{
    // Only inner edges count, not the picture's border. An edge is the first pixel of the cell
    // after it: at side 30 with 8 cells and margin 1, the edge at 7 covers 6 to 8, and 9 is near
    // neither 7 nor 11.
    const auto near = [margin](int v, int cells, int side) {
        for (int k = 1; k < cells; ++k)
            if (std::abs(v - static_cast<int>(static_cast<long long>(k) * side / cells)) <= margin)
                return true;
        return false;
    };
    return near(x, kGridColumns, size.width()) || near(y, kGridRows, size.height());
}

QByteArray ProgressiveJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        throw std::runtime_error("Qt cannot write a progressive JPEG");
    return bytes;
}

QByteArray RepeatLastScan(const QByteArray& jpeg, int times)
{
    // The last start-of-scan marker begins the last scan; its data runs to the end-of-image marker.
    const qsizetype start = jpeg.lastIndexOf("\xFF\xDA");
    // Neither marker can occur inside the compressed data, where a 0xFF byte is followed by a
    // stuffed zero or a restart marker. If the end marker is missing, -1 fails the `end < start`
    // test too.
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    if (start < 0 || end < start)
        throw std::runtime_error("not a JPEG with a scan");
    const QByteArray scan = jpeg.mid(start, end - start);
    QByteArray out = jpeg.left(end);
    out.reserve(out.size() + scan.size() * times + 2);
    for (int i = 0; i < times; ++i)
        out += scan;
    out += jpeg.mid(end);
    return out;
}

// The length counts the data alone but the checksum covers type and data, so the two are joined
// before crc32 runs. Empty data gives a 12-byte chunk.
QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray body = QByteArray(type, 4) + data;
    const auto be32 = [](QByteArray& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(static_cast<char>((v >> shift) & 0xFF));
    };
    QByteArray out;
    be32(out, static_cast<std::uint32_t>(data.size()));
    out += body;
    be32(out, static_cast<std::uint32_t>(
                  crc32(0, reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()))));
    return out;
}

QByteArray PngHeader(int width, int height, int depth, int colour, bool interlaced)
{
    QByteArray data;
    // Negative arguments are written as their two's complement bytes, which lets a test claim
    // sides above 2^31: -1 becomes FF FF FF FF.
    for (const int v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(static_cast<char>((v >> shift) & 0xFF));
    data.append(static_cast<char>(depth));
    data.append(static_cast<char>(colour));
    data.append(QByteArray(2, '\0')); // deflate, the adaptive filters
    data.append(static_cast<char>(interlaced ? 1 : 0));
    return PngChunk("IHDR", data);
}

QByteArray PngFile(const QByteArray& chunks)
{
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + chunks;
}

QByteArray Deflated(const QByteArray& raw, int level)
{
    // compressBound gives the worst-case size to allocate; compress2 then replaces length with the
    // size it really used, and the array is cut to that.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(length), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(raw.constData()),
                  static_cast<uLong>(raw.size()), level) != Z_OK)
        throw std::runtime_error("zlib cannot compress");
    out.resize(static_cast<qsizetype>(length));
    return out;
}

QByteArray ZeroPngRows(int width, int height, int bitsPerPixel, bool interlaced)
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                                : std::vector<Pass>{{0, 0, 1, 1}};
    qsizetype bytes = 0;
    for (const Pass& p : passes) {
        // Counts the pixels from x0 in steps of dx, rounding up. For 5 x 3 at 32 bits, interlaced,
        // the third pass is empty and the others add 5 + 5 + 5 + 13 + 18 + 21 = 67 bytes.
        const qsizetype w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const qsizetype h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        // A pass without pixels has no rows and so no filter bytes; without this test a 1 x 1
        // interlaced picture would count one for its second pass.
        if (w > 0 && h > 0)
            bytes += h * (1 + (w * bitsPerPixel + 7) / 8);
    }
    return QByteArray(bytes, '\0');
}

QByteArray CodedGif(QSize screen, const std::vector<QRgb>& colours, const QByteArray& extensions, GifFrame frame,
                    int minimumSize, const std::vector<int>& codes, const QByteArray& after)
{
    // A GIF colour table holds 2 << tableBits entries, so this finds the smallest that fits: 4
    // colours give tableBits 1 and the flag byte 0x81.
    int tableBits = 0;
    while ((2u << tableBits) < colours.size())
        ++tableBits;
    QByteArray out("GIF89a");
    out.reserve(extensions.size() + after.size() + static_cast<qsizetype>(codes.size()) * 2 + 1024);
    Word(out, screen.width());
    Word(out, screen.height());
    out.append(static_cast<char>(0x80 | tableBits));
    out.append(QByteArray(2, '\0'));
    for (std::size_t i = 0; i < (2u << tableBits); ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    out += extensions;
    out.append(',');
    Word(out, frame.left);
    Word(out, frame.top);
    Word(out, frame.width);
    Word(out, frame.height);
    out.append(static_cast<char>(frame.interlaced ? 0x40 : 0));
    out.append(static_cast<char>(minimumSize));
    // The widths a decoder reads at: one more bit each time its table passes a power of two.
    const int clear = 1 << minimumSize;
    // `next` is the entry a decoder would fill next. At minimum size 2 it starts at 6 with
    // three-bit codes, and the third code after a clear takes it to 8 and the width to four.
    // Minimum size 12 starts past 4096, so the width stays 13.
    int width = minimumSize + 1, next = clear + 2, growAt = 2 * clear;
    bool first = true;
    QByteArray stream;
    stream.reserve(static_cast<qsizetype>(codes.size() * 3 / 2 + 2));
    std::uint32_t bits = 0;
    int count = 0;
    for (const int code : codes) {
        bits |= static_cast<std::uint32_t>(code) << count;
        count += width;
        while (count >= 8) {
            stream.append(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
        // The clear code is itself written at the old width and resets the tracking only
        // afterwards. The end code adds no entry, nor does the first code after a clear, which has
        // no predecessor to extend. From 4096 entries on, the width no longer grows.
        if (code == clear) {
            width = minimumSize + 1, next = clear + 2, growAt = 2 * clear, first = true;
        } else if (code == clear + 1) {
        } else if (first) {
            first = false;
        } else if (next < 4096 && ++next >= growAt && growAt < 4096) {
            growAt *= 2, ++width;
        }
    }
    if (count > 0)
        stream.append(static_cast<char>(bits & 0xFF));
    for (qsizetype at = 0; at < stream.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, stream.size() - at);
        out.append(static_cast<char>(length));
        out.append(stream.constData() + at, length);
    }
    out.append('\0');
    out += after;
    out.append(';');
    return out;
}

QByteArray GifControl(int index)
{
    QByteArray out("\x21\xF9\x04", 3);
    out.append(static_cast<char>(index >= 0 ? 1 : 0));
    out.append(QByteArray(2, '\0'));
    out.append(static_cast<char>(index >= 0 ? index : 0));
    out.append('\0');
    return out;
}

std::string FreshFolder(const std::string& tag)
{
    // mkdtemp replaces the six X's in place, so the string passed in becomes the name of the
    // folder it created.
    std::string pattern = (std::filesystem::temp_directory_path() / ("fendra_" + tag + "_XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the test");
    return pattern;
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller cannot
// tell the two apart.
QByteArray ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace fendra::testing
