#pragma once
// Builds small placeable metafiles for the tests, record by record: plain_files.h's builder in Qt's
// types.

#include <QByteArray>
#include <QColor>
#include <QRect>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "plain_files.h"

namespace fendra::testing {

class WmfBuilder {
public:
    WmfBuilder(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, std::uint16_t inch,
               std::uint16_t objects = 8);

    // A record with 16-bit parameters, in the order the file holds them.
    WmfBuilder& Record(std::uint16_t function, std::initializer_list<int> words);
    // A record whose parameters are given as raw bytes (padded to whole words).
    WmfBuilder& RecordBytes(std::uint16_t function, const QByteArray& params);

    WmfBuilder& Pen(int style, int width, QColor color);
    WmfBuilder& Brush(int style, QColor color, int hatch = 0);
    WmfBuilder& Select(int index) { return Record(0x012D, {index}); }
    WmfBuilder& WindowOrg(int x, int y) { return Record(0x020B, {y, x}); }
    WmfBuilder& WindowExt(int x, int y) { return Record(0x020C, {y, x}); }
    WmfBuilder& Rectangle(int left, int top, int right, int bottom) { return Record(0x041B, {bottom, right, top, left}); }
    // A STRETCHDIB record: the raster operation, the colour usage, the source's height, width, y and
    // x (the whole w x h bitmap), the target's height, width, y and x, then the bitmap.
    WmfBuilder& StretchDib(std::uint32_t rop, int w, int h, QRect target, const QByteArray& dib);

    // The file; `withEof` ends it with the end record.
    QByteArray Bytes(bool withEof = true) const;

    // The placeable header with its checksum, and the metafile header.
    QByteArray Headers() const;

    static QByteArray Word(int value);
    static QByteArray Color(QColor color);

private:
    plain::WmfBuilder file_;
};

// The 40-byte header of a device-independent bitmap and its colour table, a grey ramp of `colours`
// entries; the rows, `imageBytes` of them, follow it.
QByteArray DibHeader(int width, int height, int bits, std::uint32_t compression, int colours,
                     std::uint32_t imageBytes);

// A device-independent bitmap: the 40-byte header and 24-bit rows, bottom-up, of the given colours
// (row-major, top row first).
QByteArray Dib24(int width, int height, const std::vector<QColor>& topDownPixels);

} // namespace fendra::testing
