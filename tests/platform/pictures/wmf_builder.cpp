/*
 * Builds a placeable metafile in memory. The record methods append to one buffer and return the
 * builder, so calls chain and the records play in the order of the calls. Bytes puts the two
 * headers in front of that buffer, and Headers works out its sizes and checksum afresh from what
 * has been appended so far. The bitmap functions make the bytes that StretchDib puts at the end of
 * its record.
 */
#include "wmf_builder.h"

#include <algorithm>

namespace fendra::testing {

WmfBuilder::WmfBuilder(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                       std::uint16_t inch, std::uint16_t objects)
    : box_{left, top, right, bottom}, inch_(inch), objects_(objects)
{
}

// Keeps the low 16 bits, low byte first, so a negative value comes out in two's complement: -40 is
// 0xFFD8 and gives D8 FF. A 32-bit value has to be split by the caller, low word first.
QByteArray WmfBuilder::Word(int value)
{
    QByteArray out;
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
    return out;
}

QByteArray WmfBuilder::Color(QColor color)
{
    QByteArray out;
    out.append(static_cast<char>(color.red()));
    out.append(static_cast<char>(color.green()));
    out.append(static_cast<char>(color.blue()));
    out.append('\0');
    return out;
}

WmfBuilder& WmfBuilder::Record(std::uint16_t function, std::initializer_list<int> words)
{
    QByteArray params;
    for (const int w : words)
        params += Word(w);
    return RecordBytes(function, params);
}

WmfBuilder& WmfBuilder::RecordBytes(std::uint16_t function, const QByteArray& params)
{
    QByteArray padded = params;
    if (padded.size() % 2)
        padded.append('\0');
    // The size counts 16-bit words and includes the record's own header: two words of size and one
    // of function. Select has one parameter, so its size is 4.
    const std::uint32_t words = 3 + static_cast<std::uint32_t>(padded.size() / 2);
    records_ += Word(static_cast<int>(words & 0xFFFF)) + Word(static_cast<int>(words >> 16)) + Word(function) + padded;
    return *this;
}

WmfBuilder& WmfBuilder::Pen(int style, int width, QColor color)
{
    return RecordBytes(0x02FA, Word(style) + Word(width) + Word(0) + Color(color));
}

WmfBuilder& WmfBuilder::Brush(int style, QColor color, int hatch)
{
    return RecordBytes(0x02FC, Word(style) + Color(color) + Word(hatch));
}

WmfBuilder& WmfBuilder::StretchDib(std::uint32_t rop, int w, int h, QRect target, const QByteArray& dib)
{
    return RecordBytes(0x0F43, Word(static_cast<int>(rop & 0xFFFF)) + Word(static_cast<int>(rop >> 16)) + Word(0) +
                                   Word(h) + Word(w) + Word(0) + Word(0) + Word(target.height()) +
                                   Word(target.width()) + Word(target.y()) + Word(target.x()) + dib);
}

QByteArray WmfBuilder::Headers() const
{
    QByteArray placeable;
    placeable += Word(0xCDD7) + Word(0x9AC6) + Word(0);
    for (const auto v : box_)
        placeable += Word(v);
    placeable += Word(inch_) + Word(0) + Word(0);
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the ten words before it, so it lands at bytes 20 and 21. The
    // casts to unsigned char stop a byte of 0x80 or more from being sign-extended over the high
    // byte.
    for (int i = 0; i < 10; ++i)
        checksum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(placeable[2 * i]) |
                                               (static_cast<unsigned char>(placeable[2 * i + 1]) << 8));
    placeable += Word(checksum);
    // In words: the 9 of the metafile header, the records, and 3 for the end record, which are
    // counted even when Bytes leaves it off.
    const std::uint32_t total = 9 + static_cast<std::uint32_t>(records_.size() / 2) + 3;
    QByteArray meta = Word(1) + Word(9) + Word(0x0300) + Word(static_cast<int>(total & 0xFFFF)) +
                      Word(static_cast<int>(total >> 16)) + Word(objects_) + Word(0) + Word(0) + Word(0);
    return placeable + meta;
}

QByteArray WmfBuilder::Bytes(bool withEof) const
{
    QByteArray out = Headers() + records_;
    if (withEof)
        out += Word(3) + Word(0) + Word(0);
    return out;
}

QByteArray DibHeader(int width, int height, int bits, std::uint32_t compression, int colours, std::uint32_t imageBytes)
{
    QByteArray out;
    auto put32 = [&out](std::uint32_t v) { out += WmfBuilder::Word(v & 0xFFFF) + WmfBuilder::Word(v >> 16); };
    put32(40);
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    out += WmfBuilder::Word(1) + WmfBuilder::Word(bits);
    put32(compression);
    put32(imageBytes);
    put32(0);
    put32(0);
    put32(static_cast<std::uint32_t>(colours));
    put32(0);
    // Spreads the greys evenly from black to white: three colours give 0, 127 and 255. The max
    // keeps a table of one colour from dividing by zero.
    for (int i = 0; i < colours; ++i)
        put32(static_cast<std::uint32_t>(i * 255 / std::max(1, colours - 1)) * 0x010101u);
    return out;
}

QByteArray Dib24(int width, int height, const std::vector<QColor>& pixels)
{
    // Rows are padded to a multiple of four bytes: two pixels take 6 bytes and a stride of 8.
    const int stride = (width * 3 + 3) & ~3;
    QByteArray out = DibHeader(width, height, 24, 0, 0, static_cast<std::uint32_t>(stride * height));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QColor c = pixels[static_cast<std::size_t>(y * width + x)];
            out.append(static_cast<char>(c.blue()));
            out.append(static_cast<char>(c.green()));
            out.append(static_cast<char>(c.red()));
        }
        for (int pad = width * 3; pad < stride; ++pad)
            out.append('\0');
    }
    return out;
}

} // namespace fendra::testing
