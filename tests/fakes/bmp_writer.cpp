/*
 * Writes an uncompressed 24-bit bitmap byte by byte: the 54 bytes of headers first, then the pixel
 * rows from the bottom up. The header numbers go out through two helpers that put the low byte
 * first, so the file does not depend on the host's byte order.
 */
#include "bmp_writer.h"

#include <fstream>

namespace fendra::testing {

namespace {

void Put16(std::ofstream& out, std::uint32_t v)
{
    out.put(static_cast<char>(v & 255));
    out.put(static_cast<char>((v >> 8) & 255));
}

void Put32(std::ofstream& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

void WriteBmp24(const std::filesystem::path& path, int width, int height, const std::function<Rgb(int, int)>& color)
{
    // Rows are padded to a multiple of four bytes: width 5 gives 15 colour bytes, and (15 + 3) &
    // ~3 = 16, so one zero follows.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    std::ofstream out(path, std::ios::binary);
    out.put('B');
    out.put('M');
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = color(x, y);
            out.put(static_cast<char>(c.b));
            out.put(static_cast<char>(c.g));
            out.put(static_cast<char>(c.r));
        }
        for (std::uint32_t i = static_cast<std::uint32_t>(width) * 3; i < rowBytes; ++i)
            out.put(0);
    }
}

} // namespace fendra::testing
