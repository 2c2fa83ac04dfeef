/*
 * Builds picture files for the tests and hands them over as QByteArray. The byte-level builders
 * work in the types of the plain namespace, so their wrappers convert the arguments on the way in
 * and copy the result back with Q. Files in Qt's own formats come from QImageWriter, through a
 * buffer in memory. GridColourAt and NearGridEdge work out the same cells that Grid paints, so a
 * test can tell which colour a pixel should have. Encoding or writing that fails throws
 * std::runtime_error, while ReadFile gives back an empty array.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <unistd.h>


namespace fendra::testing {

namespace {

QByteArray Q(const plain::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

plain::Bytes P(const QByteArray& bytes)
{
    return plain::Bytes(bytes.begin(), bytes.end());
}

// The picture's colours, every pixel opaque.
Image Plain(const QImage& source)
{
    // In RGB32 the source's alpha is gone and each pixel reads as 0xFFrrggbb, whatever format the
    // image came in.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y) | 0xFF000000u);
    return Image(image.width(), image.height(), false, std::move(pixels));
}

} // namespace

QByteArray EncodeGif(const QImage& image) { return Q(plain::Gif(Plain(image))); }

// The mask takes off the alpha byte that qRgb sets, so blue, 0xFF0000FF, is passed on as 0x0000FF.
QByteArray EncodeTransparentGif(const QImage& image, QRgb transparent)
{
    return Q(plain::Gif(Plain(image), transparent & 0xFFFFFFu));
}

QByteArray EncodeBmp32WithAlpha(const QImage& image, int alpha) { return Q(plain::Bmp32WithAlpha(Plain(image), alpha)); }

QByteArray ClaimingGif(int width, int height) { return Q(plain::ClaimingGif(width, height)); }

QByteArray EncodeWithQt(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // This is not a HostError, so a test that expects a refusal does not take a missing encoder
    // for one.
    if (!writer.write(image))
        throw std::runtime_error("Qt cannot write " + std::string(format));
    return bytes;
}

QImage Quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With an odd side the right and bottom quarters get the extra pixel: of 5 columns, 5
            // / 2 = 2 go to the left and 3 to the right.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            image.setPixel(x, y, bottom ? (right ? qRgb(0, 0, 0) : qRgb(0, 255, 0))
                                        : (right ? qRgb(0, 0, 255) : qRgb(255, 0, 0)));
        }
    return image;
}

QByteArray RandomBytes(int count)
{
    // The fixed seed gives the same bytes on every run. The count must be at least 1, as the first
    // byte is overwritten below.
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
    // The index is read as three digits in base 3, one for each channel, lowest first. Column 2 of
    // row 1 has index 11, whose digits 2, 0, 1 give red 255, green 0 and blue 128.
    const int index = row * kGridColumns + column + 1;
    return qRgb(levels[index % 3], levels[(index / 3) % 3], levels[(index / 9) % 3]);
}

QImage Grid(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column) {
            // A cell's right edge comes from the same formula as the next cell's left edge, so
            // rounding leaves neither gap nor overlap. At a width of 30, column 0 covers 0 to 2
            // and column 1 covers 3 to 6.
            const int left = column * width / kGridColumns, right = (column + 1) * width / kGridColumns;
            const int top = row * height / kGridRows, bottom = (row + 1) * height / kGridRows;
            painter.fillRect(left, top, right - left, bottom - top, QColor::fromRgb(GridColour(column, row)));
        }
    return image;
}

// Division gives a first guess at the cell, and the loops then move it to the cell whose rounded
// edges hold the pixel. At a width of 30, x = 3 gives 3 * 8 / 30 = 0, but column 1 begins at 30 /
// 8 = 3, so the second loop steps up to 1.
QRgb GridColourAt(QSize size, int x, int y)
{
    const auto cell = [](int v, int cells, int side) {
        // The cell whose span [k * side / cells, (k + 1) * side / cells) holds v.
        int k = static_cast<int>(static_cast<long long>(v) * cells / side);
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
    const auto near = [margin](int v, int cells, int side) {
        // Only the edges between cells count, not the picture's own border. The margin reaches to
        // both sides: an edge at 3 with a margin of 1 takes in pixels 2, 3 and 4.
        for (int k = 1; k < cells; ++k)
            if (std::abs(v - static_cast<int>(static_cast<long long>(k) * side / cells)) <= margin)
                return true;
        return false;
    };
    return near(x, kGridColumns, size.width()) || near(y, kGridRows, size.height());
}

QImage Checkerboard(int width, int height, int cell)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // An RGB32 row is an array of 32-bit pixels, so whole QRgb values can be stored straight
        // into it. The cell size must not be 0, as it is divided by.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = (x / cell + y / cell) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    return image;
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
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    if (start < 0 || end < start)
        throw std::runtime_error("not a JPEG with a scan");
    // The copy runs from the scan's marker up to the end-of-image marker, which stays out of it.
    // Inside a scan's data a byte FF is followed by a stuffed zero, so neither search can stop in
    // the middle of coded data.
    const QByteArray scan = jpeg.mid(start, end - start);
    QByteArray out = jpeg.left(end);
    out.reserve(out.size() + scan.size() * times + 2);
    for (int i = 0; i < times; ++i)
        out += scan;
    out += jpeg.mid(end);
    return out;
}

QByteArray PngChunk(const char* type, const QByteArray& data) { return Q(plain::PngChunk(type, P(data))); }

QByteArray PngHeader(int width, int height, int depth, int colour, bool interlaced)
{
    return Q(plain::PngHeader(width, height, depth, colour, interlaced));
}

QByteArray PngFile(const QByteArray& chunks) { return Q(plain::PngFile(P(chunks))); }

QByteArray Deflated(const QByteArray& raw, int level) { return Q(plain::Deflated(P(raw), level)); }

QByteArray ZeroPngRows(int width, int height, int bitsPerPixel, bool interlaced)
{
    return Q(plain::ZeroPngRows(width, height, bitsPerPixel, interlaced));
}

QByteArray CodedGif(QSize screen, const std::vector<QRgb>& colours, const QByteArray& extensions, GifFrame frame,
                    int minimumSize, const std::vector<int>& codes, const QByteArray& after)
{
    std::vector<std::uint32_t> rgb;
    // As in EncodeTransparentGif, the builder gets colours without their alpha byte.
    for (const QRgb c : colours)
        rgb.push_back(c & 0xFFFFFFu);
    return Q(plain::CodedGif({screen.width(), screen.height()}, rgb, P(extensions), frame, minimumSize, codes, P(after)));
}

QByteArray GifControl(int index) { return Q(plain::GifControl(index)); }

std::string FreshFolder(const std::string& tag)
{
    // mkdtemp writes the folder's real name over the six X's, so the string must be writable and
    // is afterwards the path to return.
    std::string pattern = (std::filesystem::temp_directory_path() / ("fendra_" + tag + "_XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the test");
    return pattern;
}

void WriteFile(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    // A short write counts as a failure too, so a test never goes on with half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened and an empty one both come back as an empty array.
QByteArray ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace fendra::testing
