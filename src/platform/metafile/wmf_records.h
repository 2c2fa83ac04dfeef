#pragma once
// The parts of the metafile format that the player reads: record function numbers, the fixed
// constants of the header and of the drawing objects, and a bounds-checked little-endian reader.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/byte_order.h"
#include "platform/base/error.h"

namespace fendra::wmf {

inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t kPlaceableHeaderBytes = 22;
inline constexpr std::size_t kMetaHeaderBytes = 18;

// Record functions.
enum Function : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_CREATEBITMAPINDIRECT = 0x02FD,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_CREATEBITMAP = 0x06FE,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// Whether a record function creates an object that takes a slot of the object table. Objects that
// the player cannot use still take their slot, so that later indices stay right.
inline bool CreatesObject(std::uint16_t function)
{
    switch (function) {
    case META_CREATEPALETTE:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEPENINDIRECT:
    case META_CREATEFONTINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEBITMAPINDIRECT:
    case META_CREATEBITMAP:
    case META_CREATEREGION:
        return true;
    default:
        return false;
    }
}

// Whether a record function draws: a line, a figure, a text or a bitmap.
inline bool Draws(std::uint16_t function)
{
    switch (function) {
    case META_LINETO:
    case META_POLYGON:
    case META_POLYLINE:
    case META_POLYPOLYGON:
    case META_RECTANGLE:
    case META_ELLIPSE:
    case META_ROUNDRECT:
    case META_ARC:
    case META_PIE:
    case META_CHORD:
    case META_TEXTOUT:
    case META_EXTTEXTOUT:
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
        return true;
    default:
        return false;
    }
}

// Device coordinates are kept well inside what the raster engine handles exactly.
inline constexpr double kCoordinateLimit = 1 << 22;
// Fonts larger than this many pixels are drawn at this size.
inline constexpr double kMaxFontPixels = 4096;

// Drawing modes and object styles.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int MM_ISOTROPIC = 7;

inline constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5;
inline constexpr int PS_STYLE_MASK = 0x000F, PS_ENDCAP_MASK = 0x0F00, PS_JOIN_MASK = 0xF000;
inline constexpr int PS_ENDCAP_SQUARE = 0x0100, PS_ENDCAP_FLAT = 0x0200;
inline constexpr int PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000;

inline constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                     HS_DIAGCROSS = 5;

inline constexpr int TA_UPDATECP = 1;
inline constexpr int TA_HORIZONTAL_MASK = 6, TA_RIGHT = 2, TA_CENTER = 6;
inline constexpr int TA_VERTICAL_MASK = 24, TA_BOTTOM = 8, TA_BASELINE = 24;

inline constexpr int ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004;
inline constexpr int SHIFTJIS_CHARSET = 128;

// Raster operations of the bitmap records.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                               SRCINVERT = 0x00660046, NOTSRCCOPY = 0x00330008, PATCOPY = 0x00F00021,
                               DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

[[noreturn]] inline void Malformed(const std::string& why)
{
    Fail("PlayWmf", why);
}

// Little-endian fields of one span of the file; reading past its end is a malformed file.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Remaining() const { return size_ - pos_; }
    const unsigned char* Here() const { return data_ + pos_; }

    void Need(std::size_t bytes) const
    {
        if (bytes > Remaining())
            Malformed("a record is shorter than its fields");
    }
    void Skip(std::size_t bytes)
    {
        Need(bytes);
        pos_ += bytes;
    }
    std::uint8_t U8()
    {
        Need(1);
        return data_[pos_++];
    }
    std::uint16_t U16()
    {
        Need(2);
        const std::uint16_t value = ReadLe16(data_ + pos_);
        pos_ += 2;
        return value;
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32()
    {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Reads the records of `file` up to the end record or the file's end, each checked to lie within the
// file, and hands each to `record(function, words, params)`, its parameters in a reader of their own.
template <class OnRecord>
void ForEachRecord(Reader& file, OnRecord record)
{
    while (file.Remaining() > 0) {
        if (file.Remaining() < 6)
            Malformed("a record is cut short by the end of the file");
        const std::uint32_t words = file.U32();
        const std::uint16_t function = file.U16();
        if (words < 3 || (words - 3) > (file.Remaining() / 2))
            Malformed("a record runs past the end of the file");
        const std::size_t paramBytes = (static_cast<std::size_t>(words) - 3) * 2;
        Reader params(file.Here(), paramBytes);
        file.Skip(paramBytes);
        if (!record(function, words, params))
            return;
    }
}

// The depth a RESTOREDC record of `which` takes the saved states back to, from `depth` of them: a
// negative number counts back from the latest save, a positive one names a save by depth. None
// where it names no save.
inline std::optional<int> RestoredDepth(int which, int depth)
{
    const int target = which < 0 ? depth + which : which - 1;
    if (which == 0 || target < 0 || target >= depth)
        return std::nullopt;
    return target;
}

// Pixels per logical unit each way, for a picture of `width` x `height` whose window has the extent
// `extX` x `extY`: an isotropic mapping keeps the smaller scale both ways.
inline std::pair<double, double> MappingScale(int width, int height, double extX, double extY, int mapMode)
{
    double sx = width / extX;
    double sy = height / extY;
    if (mapMode == MM_ISOTROPIC) {
        const double s = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(s, sx);
        sy = std::copysign(s, sy);
    }
    return {sx, sy};
}

} // namespace fendra::wmf
