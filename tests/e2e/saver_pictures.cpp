/*
 * Builds the test pictures and measures the screenshots taken of them. A per-pixel colour rule is
 * turned into BMP file bytes for the prepared pictures, while the chosen pictures are returned as
 * images in memory. The readings compare screen pixels with the same named colours the backgrounds
 * are painted with, so changing a colour changes both sides together. No state is kept between
 * calls.
 */
#include "saver_pictures.h"

#include <cstdint>
#include <cstdlib>

#include "e2e_harness.h"

namespace fendra::e2e::pictures {

namespace {

// A 24-bit bottom-up BMP of `width` x `height` whose pixels `at` gives.
template <class Pixel>
std::string Bmp24(int width, int height, Pixel at)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 64 takes exactly 192.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int size = 54 + rowBytes * height;
    // The zero fill supplies the row padding and every header field not set below, among them
    // compression 0, uncompressed.
    std::string bmp(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](int offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[static_cast<std::size_t>(offset + i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bmp[26] = 1;  // planes
    bmp[28] = 24; // bits per pixel
    put32(34, static_cast<std::uint32_t>(rowBytes * height));
    for (int y = 0; y < height; ++y) {
        // A positive height in the header means the bottom row comes first, so y = 0 goes last: at
        // 54 + 63 * 192 = 12150 for a 64 x 64 picture.
        const std::size_t row = 54 + static_cast<std::size_t>((height - 1 - y) * rowBytes);
        for (int x = 0; x < width; ++x) {
            const Rgb c = at(x, y);
            bmp[row + static_cast<std::size_t>(x * 3)] = static_cast<char>(c.b);
            bmp[row + static_cast<std::size_t>(x * 3 + 1)] = static_cast<char>(c.g);
            bmp[row + static_cast<std::size_t>(x * 3 + 2)] = static_cast<char>(c.r);
        }
    }
    return bmp;
}

} // namespace

std::string ObjectPicture()
{
    return Bmp24(64, 64, [](int x, int y) {
        return (x >= 12 && x < 52 && y >= 12 && y < 52) ? Rgb{255, 0, 255} : Rgb{0, 0, 0};
    });
}

std::string BackgroundPicture()
{
    // Stretched to 640 x 480 (a factor of 1.25), the edges at y = 192 and x = 256 land on 240 and
    // 320.
    return Bmp24(512, 384, [](int x, int y) { return y < 192 ? kGreen : (x < 256 ? kBlue : kBlack); });
}

QImage ChosenBackground()
{
    QImage back(100, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb c = y < 30 ? kChosenTop : (x < 50 ? kChosenBottom : kBlack);
            back.setPixel(x, y, qRgb(c.r, c.g, c.b));
        }
    return back;
}

QImage ChosenObject()
{
    QImage object(192, 64, QImage::Format_RGB32);
    object.fill(Qt::black);
    for (int y = 12; y < 52; ++y)
        for (int x = 64 + 12; x < 64 + 52; ++x)
            object.setPixel(x, y, qRgb(255, 0, 0));
    return object;
}

std::string WriteApplyCutBetweenItsMoves(const std::filesystem::path& folder)
{
    const std::string newSettings = "[Section]\r\nObj=1\r\nBack=1\r\nMax=12\r\n";
    WriteFile(folder / "Fendra.ini", newSettings);
    WriteFile(folder / "Fendra_Obj.bmp", "the old object, no picture at all");
    WriteFile(folder / "Fendra_Back.bmp", "the old background, no picture at all");
    // The settings file was renamed before the cut: its new file's name is gone.
    WriteFile(folder / ".Fendra_Obj.bmp.Cd34Ef", ObjectPicture());
    WriteFile(folder / ".Fendra_Back.bmp.Gh56Ij", BackgroundPicture());
    // The journal lists all three moves, the finished one included.
    WriteFile(folder / "Fendra.apply", "Fendra apply journal 1\n.Fendra.ini.Ab12Cd\tFendra.ini\n"
                                       ".Fendra_Obj.bmp.Cd34Ef\tFendra_Obj.bmp\n"
                                       ".Fendra_Back.bmp.Gh56Ij\tFendra_Back.bmp\nend\n");
    return newSettings;
}

bool Near(QRgb p, Rgb c)
{
    return std::abs(qRed(p) - c.r) <= 10 && std::abs(qGreen(p) - c.g) <= 10 && std::abs(qBlue(p) - c.b) <= 10;
}

// Red alone decides, so a partly faded sprite still counts, but so does anything white.
bool IsSprite(QRgb p) { return qRed(p) > 60; }

// Samples every second pixel both ways: 640 x 240 gives 320 * 120 = 38400 samples. An empty
// rectangle gives 0. The rectangle must lie inside the image.
double Share(const QImage& shot, int x0, int y0, int x1, int y1, Rgb c)
{
    long long hits = 0;
    long long all = 0;
    for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) {
            hits += Near(shot.pixel(x, y), c) ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

long long SpritePixels(const QImage& shot, int x0, int y0, int x1, int y1)
{
    long long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += IsSprite(shot.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace fendra::e2e::pictures
