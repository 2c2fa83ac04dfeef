#include "wmf_builder.h"

namespace fendra::testing {

namespace {

QByteArray Q(const plain::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

plain::Bytes P(const QByteArray& bytes) { return plain::Bytes(bytes.begin(), bytes.end()); }

std::uint32_t Rgb(QColor color) { return color.rgb() & 0xFFFFFFu; }

} // namespace

WmfBuilder::WmfBuilder(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                       std::uint16_t inch, std::uint16_t objects)
    : file_(left, top, right, bottom, inch, objects)
{
}

QByteArray WmfBuilder::Word(int value) { return Q(plain::WmfBuilder::Word(value)); }

QByteArray WmfBuilder::Color(QColor color) { return Q(plain::WmfBuilder::Color(Rgb(color))); }

WmfBuilder& WmfBuilder::Record(std::uint16_t function, std::initializer_list<int> words)
{
    file_.Record(function, words);
    return *this;
}

WmfBuilder& WmfBuilder::RecordBytes(std::uint16_t function, const QByteArray& params)
{
    file_.RecordBytes(function, P(params));
    return *this;
}

WmfBuilder& WmfBuilder::Pen(int style, int width, QColor color)
{
    file_.Pen(style, width, Rgb(color));
    return *this;
}

WmfBuilder& WmfBuilder::Brush(int style, QColor color, int hatch)
{
    file_.Brush(style, Rgb(color), hatch);
    return *this;
}

WmfBuilder& WmfBuilder::StretchDib(std::uint32_t rop, int w, int h, QRect target, const QByteArray& dib)
{
    file_.StretchDib(rop, w, h, target.x(), target.y(), target.width(), target.height(), P(dib));
    return *this;
}

QByteArray WmfBuilder::Headers() const { return Q(file_.Headers()); }

QByteArray WmfBuilder::Bytes(bool withEof) const { return Q(file_.File(withEof)); }

QByteArray DibHeader(int width, int height, int bits, std::uint32_t compression, int colours, std::uint32_t imageBytes)
{
    return Q(plain::DibHeader(width, height, bits, compression, colours, imageBytes));
}

QByteArray Dib24(int width, int height, const std::vector<QColor>& pixels)
{
    std::vector<std::uint32_t> rgb;
    for (const QColor& c : pixels)
        rgb.push_back(Rgb(c));
    return Q(plain::Dib24(width, height, rgb));
}

} // namespace fendra::testing
