/*
 * Walks a metafile's records without drawing, adding up what a play would cost and failing once a
 * limit is passed. ReadWmfHeader checks both headers and gives the box and object count; WalkWmf
 * then hands the bytes after them to RecordWalk. There each record either changes the walk's copy
 * of the drawing state (mapping, brush cost, pen, font, position) or is priced under that state,
 * so records must be met in file order. Each price goes into one running total, checked as it
 * grows, and bitmap pixels have a total of their own. MatteRow stands apart: it turns two finished
 * plays into one row with alpha.
 */
#include "platform/metafile/wmf_walk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "platform/bmp/bmp_layout.h"
#include "platform/metafile/wmf_costs.h"
#include "platform/metafile/wmf_records.h"
#include "platform/metafile/wmf_scan_cost.h"

namespace fendra {

namespace wmf {
namespace {

// What a record walk keeps of the drawing state: the mapping, what filling a pixel costs and the
// font's height and characters.
struct WalkState {
    double orgX = 0, orgY = 0, extX = 1, extY = 1;
    int mapMode = 8;
    // Until a record selects a brush, filling is priced at 1 a pixel, the same as for a solid
    // brush.
    std::int64_t brushCost = 1;
    int penStyle = PS_SOLID, penWidth = 0;
    int fontHeight = 0;
    bool twoByteText = false;
    PathPoint position;
};

// What the walk keeps of an object: of a brush what filling a pixel costs, of a pen its style and
// width, of a font its height and whether its characters take two bytes (Shift_JIS).
struct WalkObject {
    // Other marks an object that holds a slot but changes nothing in the state when it is
    // selected.
    enum Kind { Other, Brush, Pen, Font } kind = Other;
    std::int64_t brushCost = 0;
    int penStyle = 0, penWidth = 0;
    int fontHeight = 0;
    bool twoByteText = false;
};

// One object serves one walk: the totals, the slots and the saved states start fresh in the
// constructor and are not reset by Walk. A limit that is passed ends the walk through Malformed.
class RecordWalk {
public:
    RecordWalk(const WmfHeader& header, const WmfLimits& limits, Size size)
        : limits_(limits), size_(size), objects_(static_cast<std::size_t>(header.objectCount))
    {
        // An ascending run is already a heap with the lowest on top, so no make_heap is needed: an
        // object count of 3 gives 0, 1, 2. The count is read as 16 bits, so each index fits its
        // type.
        freeSlots_.resize(objects_.size());
        std::iota(freeSlots_.begin(), freeSlots_.end(), std::uint16_t{0});
        // The window starts as the header's box. Its extents keep their sign, so a box with right
        // < left gives a negative extX; neither starts at 0, since ReadWmfHeader refuses an empty
        // box.
        state_.orgX = header.left;
        state_.orgY = header.top;
        state_.extX = header.right - header.left;
        state_.extY = header.bottom - header.top;
    }

    void Walk(Reader& file)
    {
        ForEachRecord(file, [this](std::uint16_t function, std::uint32_t words, Reader& params) {
            // The base price comes before the record is looked at, so a long run of records that
            // do nothing still uses up the budget.
            Pay(kRecordCost);
            if (function == META_EOF)
                return false;
            Record(function, words, params);
            return true;
        });
    }

private:
    void Pay(std::int64_t units)
    {
        // A total of exactly maxWork still passes. Callers that price in doubles cap the sum at
        // 1e15 first, because converting a double beyond the range of std::int64_t is undefined.
        spent_ += units;
        if (spent_ > limits_.maxWork)
            Malformed("the file asks for more drawing than any picture needs");
    }

    // The pen's width in pixels, as the player draws it: at least one, at most twice the picture.
    double PenPixels() const
    {
        if ((state_.penStyle & PS_STYLE_MASK) == PS_NULL)
            return 0;
        const double sx = MappingScale(size_.width, size_.height, state_.extX, state_.extY, state_.mapMode).first;
        const double width = std::min(std::abs(state_.penWidth * sx), kCoordinateLimit);
        // A pen of width 20 at a scale of 0.5 is 10 pixels wide, and one of width 0 is raised to
        // 1. The upper bound stays above the lower one, as std::clamp requires, for a picture with
        // a side of at least a pixel.
        return std::clamp(width, 1.0, 2.0 * std::max(size_.width, size_.height));
    }

    // Outlining the path with the pen, as the player's budget counts it.
    void ChargeStroke(const std::vector<PathPoint>& path)
    {
        const int style = state_.penStyle & PS_STYLE_MASK;
        if (style == PS_NULL || path.size() < 2)
            return;
        const double pen = PenPixels();
        Pay(static_cast<std::int64_t>(std::min(StrokeUnits(path, pen, style, size_), 1e15)));
        // A line wider than a pixel is also charged for its crossings. The rows are counted four
        // times over and widened by half the pen plus one pixel, where Figure counts a fill's rows
        // once with no widening. A pen of one pixel pays StrokeUnits alone.
        if (pen > 1) {
            const auto [low, high] = std::minmax_element(path.begin(), path.end(),
                                                         [](const PathPoint& a, const PathPoint& b) { return a.y < b.y; });
            Pay(static_cast<std::int64_t>(
                std::min(CrossingSteps(path, low->y, high->y, size_, 4, pen / 2 + 1) * kCrossingStepCost, 1e15)));
        }
    }

    // The outline of a box-shaped figure, between two corners in the file's units.
    void ChargeBoxOutline(int left, int top, int right, int bottom)
    {
        // Five points make four segments, since the first corner is repeated to close the box.
        // Ellipses and arcs are priced by this outline too.
        ChargeStroke({Map(left, top, true), Map(right, top, false), Map(right, bottom, false), Map(left, bottom, false),
                      Map(left, top, false)});
    }

    // The pixels of the box between two points in the file's units, within the picture and widened
    // for the pen, each at `pixelCost`.
    void ChargeBox(double x0, double y0, double x1, double y1, std::int64_t pixelCost)
    {
        const auto [sx, sy] = MappingScale(size_.width, size_.height, state_.extX, state_.extY, state_.mapMode);
        const double pad = PenPixels() + 2;
        // The corners may come in either order, so they are sorted before the padding. With a pen
        // of 1 the pad is 3: a box from 10 to 20 in a picture 100 wide runs from 7 to 23 and
        // counts 16, while one from 200 to 300 is clamped to 100 at both ends and counts 0.
        const auto span = [pad](double a, double b, double most) {
            const double lo = std::clamp(std::min(a, b) - pad, 0.0, most), hi = std::clamp(std::max(a, b) + pad, 0.0, most);
            return hi - lo;
        };
        const double w = span((x0 - state_.orgX) * sx, (x1 - state_.orgX) * sx, size_.width);
        const double h = span((y0 - state_.orgY) * sy, (y1 - state_.orgY) * sy, size_.height);
        // The area is cut to whole pixels before it is multiplied, so a pixel cost of 0 charges
        // nothing, however large the box.
        Pay(static_cast<std::int64_t>(w * h) * pixelCost);
    }

    // Handles objects and state first, each with its own return, and passes what remains to Draw.
    // State records are therefore followed even while a zero extent keeps drawing from being
    // priced.
    void Record(std::uint16_t function, std::uint32_t words, Reader& in)
    {
        if (CreatesObject(function)) {
            Pay(kObjectCost);
            Create(function, in);
            return;
        }
        switch (function) {
        case META_SAVEDC:
            Pay(kObjectCost);
            // The depth is tested before the push, so saved_ never holds more than maxSavedStates
            // entries.
            if (static_cast<int>(saved_.size()) >= limits_.maxSavedStates)
                Malformed("the drawing states are saved too deeply");
            saved_.push_back(state_);
            return;
        case META_RESTOREDC: {
            // The target is an index into saved_. That state is copied back, then it and those
            // saved after it are dropped: a target of 1 out of 3 leaves one saved state. Without a
            // target the state stays as it is.
            if (const std::optional<int> target = RestoredDepth(in.I16(), static_cast<int>(saved_.size()))) {
                state_ = saved_[static_cast<std::size_t>(*target)];
                saved_.resize(static_cast<std::size_t>(*target));
            }
            return;
        }
        case META_SETWINDOWORG:
            // The file stores these parameters last first, so y is read before x here and in most
            // records below; swapping the reads would swap the axes.
            state_.orgY = in.I16();
            state_.orgX = in.I16();
            return;
        case META_SETWINDOWEXT:
            state_.extY = in.I16();
            state_.extX = in.I16();
            return;
        case META_SETMAPMODE:
            state_.mapMode = in.U16();
            return;
        case META_SETBKMODE:
        case META_SETPOLYFILLMODE:
        case META_SETTEXTALIGN:
            // The value has no effect on the price, but reading it still makes a record too short
            // for its field fail.
            in.U16();
            return;
        case META_SETBKCOLOR:
        case META_SETTEXTCOLOR:
            in.U32();
            return;
        case META_SELECTOBJECT: {
            // The object's values are copied into the state, so deleting it later leaves the
            // current pen, brush or font in force. An empty slot changes nothing, but an index
            // outside the table fails in Slot.
            const std::optional<WalkObject>& object = Slot(in.U16());
            if (object && object->kind == WalkObject::Brush)
                state_.brushCost = object->brushCost;
            if (object && object->kind == WalkObject::Pen)
                state_.penStyle = object->penStyle, state_.penWidth = object->penWidth;
            if (object && object->kind == WalkObject::Font)
                state_.fontHeight = object->fontHeight, state_.twoByteText = object->twoByteText;
            return;
        }
        case META_DELETEOBJECT: {
            const std::uint16_t index = in.U16();
            // Only a filled slot is given back. Deleting an empty one must not push its index
            // again, or the heap would hold it twice and two objects would be given the same slot.
            if (Slot(index)) {
                objects_[index].reset();
                freeSlots_.push_back(index);
                std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
            }
            return;
        }
        default:
            break;
        }
        // META_SETWINDOWEXT can set an extent of 0, which leaves no usable scale, so drawing
        // records are passed over until both extents are nonzero again.
        if (state_.extX == 0 || state_.extY == 0)
            return;
        if (Draws(function))
            Pay(kDrawCost);
        Draw(function, words, in);
    }

    // The reference points into the table and may be to an empty optional, so callers test it
    // before use. The bounds check here also covers the direct use of objects_ in
    // META_DELETEOBJECT.
    const std::optional<WalkObject>& Slot(std::uint16_t index) const
    {
        if (index >= objects_.size())
            Malformed("an object index lies outside the object table");
        return objects_[index];
    }

    // A new object takes the lowest free slot, as the player's does.
    void Create(std::uint16_t function, Reader& in)
    {
        if (freeSlots_.empty())
            Malformed("more objects than the object table holds");
        // pop_heap moves the lowest index to the back, where it can be taken off. With slots 0 to
        // 2 filled and 1 deleted, the next object gets 1. Later records name objects by these
        // numbers, so another choice would make them select the wrong object.
        std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
        const std::uint16_t index = freeSlots_.back();
        freeSlots_.pop_back();
        WalkObject object;
        switch (function) {
        case META_CREATEPENINDIRECT:
            in.Need(10);
            object.kind = WalkObject::Pen;
            object.penStyle = in.U16();
            object.penWidth = in.I16();
            break;
        case META_CREATEBRUSHINDIRECT: {
            const int style = in.U16();
            in.U32();
            in.U16();
            object.kind = WalkObject::Brush;
            // Any style other than solid or hatched makes filling free, so a figure filled with it
            // pays for its edges and outline but not for its box.
            object.brushCost = style == BS_SOLID ? 1 : style == BS_HATCHED ? kPatternPixelCost + 1 : 0;
            break;
        }
        case META_CREATEFONTINDIRECT:
            // The fields are then read straight from the bytes, with no check of their own, so
            // this check must come first: the height is at offset 0 and the character set at
            // offset 13.
            in.Need(18);
            object.kind = WalkObject::Font;
            object.fontHeight = static_cast<std::int16_t>(ReadLe16(in.Here()));
            object.twoByteText = in.Here()[13] == SHIFTJIS_CHARSET;
            break;
        case META_DIBCREATEPATTERNBRUSH:
            in.U16();
            in.U16();
            Dib(in.Here(), in.Remaining());
            object.kind = WalkObject::Brush;
            object.brushCost = kPatternPixelCost;
            break;
        default:
            break;
        }
        // Kinds without a case above are stored as Other. They must still take a slot, or the
        // numbers of all later objects would shift.
        objects_[index] = object;
    }

    // A bitmap's decoding, paid once for the file as the player decodes it once for both plays.
    void Dib(const unsigned char* data, std::size_t size)
    {
        // Paid before the header is read, so a bitmap that is cut short or unreadable still costs
        // something.
        Pay(kDibCost);
        if (size < 12)
            return;
        const std::optional<BmpInfo> info = ReadBmpInfo(std::span<const std::uint8_t>(data, size), 0);
        if (!info)
            return;
        // A BMP height may be negative for rows stored from the top down, so the size is taken
        // without its sign.
        const std::int64_t width = std::abs(info->width), height = std::abs(info->height);
        // The size test comes before the product. A bitmap it refuses adds no pixels and pays only
        // kDibCost.
        if (PictureSizeAllowed(width, height)) {
            bitmapPixels_ += width * height;
            if (bitmapPixels_ > limits_.maxBitmapPixels)
                Malformed("the file's bitmaps hold more pixels than any picture needs");
            Pay(width * height * kDibPixelCost);
        }
    }

    void Draw(std::uint16_t function, std::uint32_t words, Reader& in)
    {
        switch (function) {
        case META_MOVETO: {
            const int y = in.I16();
            state_.position = Map(in.I16(), y, true);
            return;
        }
        case META_LINETO: {
            const int y = in.I16();
            const PathPoint to = Map(in.I16(), y, false);
            ChargeStroke({state_.position, to});
            // The line's end becomes the start of a new part, so the next META_LINETO passes its
            // own two-point path and no segment is charged twice.
            state_.position = {to.x, to.y, true};
            return;
        }
        case META_POLYGON:
        case META_POLYLINE: {
            const int count = in.I16();
            if (count < 0)
                Malformed("a negative point count");
            Figure(in, {static_cast<std::size_t>(count)}, function == META_POLYGON);
            return;
        }
        case META_POLYPOLYGON: {
            const std::size_t polygons = in.U16();
            // The counts, and then all the points, are checked against the record before memory is
            // taken for them, so a false count fails here instead of causing a large allocation.
            in.Need(polygons * 2);
            std::vector<std::size_t> counts(polygons);
            std::size_t total = 0;
            for (auto& count : counts)
                total += count = in.U16();
            in.Need(total * 4);
            // Charged before the points are read, so that many polygons of one point, which add
            // nothing to the path, are still paid for.
            Pay(static_cast<std::int64_t>(total + polygons * kPolygonCost));
            Figure(in, counts, true);
            return;
        }
        case META_RECTANGLE:
        case META_ELLIPSE:
        case META_ROUNDRECT:
        case META_ARC:
        case META_PIE:
        case META_CHORD: {
            // The box is the last four fields, whatever comes before it.
            const std::size_t before = function == META_ROUNDRECT ? 4 : function >= META_ARC ? 8 : 0;
            // Skips the corner size of a rounded rectangle (4 bytes) or the two points that bound
            // an arc, pie or chord (8 bytes); a rectangle or ellipse has nothing before its box.
            in.Skip(before);
            const int bottom = in.I16(), right = in.I16(), top = in.I16(), left = in.I16();
            ChargeBox(left, top, right, bottom, state_.brushCost);
            ChargeBoxOutline(left, top, right, bottom);
            return;
        }
        case META_TEXTOUT:
        case META_EXTTEXTOUT:
            Text(function, in);
            return;
        case META_DIBBITBLT:
        case META_DIBSTRETCHBLT:
        case META_STRETCHDIB:
            Bitmap(function, words, in);
            return;
        default:
            return;
        }
    }

    // A point in the picture's pixels, as the player maps it.
    PathPoint Map(int x, int y, bool moveTo) const
    {
        const auto [sx, sy] = MappingScale(size_.width, size_.height, state_.extX, state_.extY, state_.mapMode);
        // The clamp keeps far points within the range the player uses. With an origin of 100 and a
        // scale of 0.5, an x of 300 maps to 100.
        const auto clamp = [](double v) { return std::round(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); };
        return {clamp((x - state_.orgX) * sx), clamp((y - state_.orgY) * sy), moveTo};
    }

    // The polygons of `counts` points each: a closed figure fills the box they span, and its edges
    // cost the scan converter their rows and their crossings, as the player's budget counts them.
    void Figure(Reader& in, const std::vector<std::size_t>& counts, bool closed)
    {
        std::vector<PathPoint> path;
        // The limits start reversed, so the first point sets all four. If no polygon has two
        // points the path stays empty, and the return below comes before the box is used.
        int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
        for (const std::size_t count : counts) {
            in.Need(count * 4);
            const std::size_t begin = path.size();
            for (std::size_t i = 0; i < count; ++i) {
                const int x = in.I16(), y = in.I16();
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                path.push_back(Map(x, y, i == 0));
            }
            // A polygon of one point covers nothing; a closed one runs back to its start.
            if (count < 2)
                path.resize(begin);
            else if (closed && (path.back().x != path[begin].x || path.back().y != path[begin].y))
                path.push_back({path[begin].x, path[begin].y, false});
        }
        ChargeStroke(path);
        if (!closed || path.empty())
            return;
        // The box is passed in the file's units because ChargeBox does its own mapping; the path
        // is already in pixels.
        ChargeBox(minX, minY, maxX, maxY, state_.brushCost);
        Pay(static_cast<std::int64_t>(std::min(EdgeRows(path, size_) * kEdgeRowCost, 1e15)));
        const auto [low, high] = std::minmax_element(path.begin(), path.end(),
                                                     [](const PathPoint& a, const PathPoint& b) { return a.y < b.y; });
        Pay(static_cast<std::int64_t>(std::min(CrossingSteps(path, low->y, high->y, size_, 1, 0) * kCrossingStepCost, 1e15)));
    }

    // A text of `bytes`: finding its font and laying it out, each glyph, and each glyph's box at the
    // font's size (at the least: half its height wide), or its outline where glyphs are not cached.
    void PayText(int bytes, bool spaced)
    {
        // A Shift_JIS character takes one or two bytes, so half the bytes, rounded up, is the
        // fewest glyphs there can be: 5 bytes count as 3.
        const std::int64_t glyphs = state_.twoByteText ? (bytes + 1) / 2 : bytes;
        if (glyphs == 0)
            return;
        Pay(kTextCost + glyphs * (spaced ? kSpacedGlyphCost : kGlyphCost));
        const auto [sx, sy] = MappingScale(size_.width, size_.height, state_.extX, state_.extY, state_.mapMode);
        // A positive height is the whole cell's, of which the characters take a little less.
        double pixels = state_.fontHeight == 0 ? 12.0 : std::abs(state_.fontHeight * sy);
        // At a scale of 1, a height of -20 gives 20 pixels and a height of 20 gives 16; a height
        // of 0 gives 12.
        pixels = std::clamp(pixels * (state_.fontHeight > 0 ? 0.8 : 1.0), 1.0, kMaxFontPixels);
        // Half the height times the height: 20 pixels give a box of 200, and no glyph is charged
        // for more than the whole picture.
        const double box = std::min(static_cast<double>(size_.width) * size_.height, pixels * pixels / 2);
        Pay(static_cast<std::int64_t>(std::min(static_cast<double>(glyphs) * box * kGlyphPixelCost, 1e15)));
        if (pixels >= kCachedGlyphPixels)
            Pay(glyphs * static_cast<std::int64_t>(pixels) * kOutlineGlyphCost);
    }

    void Text(std::uint16_t function, Reader& in)
    {
        int length = 0;
        if (function == META_TEXTOUT) {
            length = in.I16();
            if (length < 0)
                Malformed("a negative text length");
            in.Need((static_cast<std::size_t>(length) + 1) & ~std::size_t{1});
            PayText(length, false);
            return;
        }
        // The position is read past, since the price of a text does not depend on where it lands.
        in.U32();
        length = in.I16();
        const int options = in.U16();
        if (length < 0)
            Malformed("a negative text length");
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
            const int left = in.I16(), top = in.I16(), right = in.I16(), bottom = in.I16();
            if (options & ETO_OPAQUE)
                ChargeBox(left, top, right, bottom, 1);
        }
        const std::size_t padded = (static_cast<std::size_t>(length) + 1) & ~std::size_t{1};
        // Only the text itself must be there, not the byte that pads an odd length, so a record
        // that ends right after its last character is accepted.
        in.Need(static_cast<std::size_t>(length));
        in.Skip(std::min(padded, in.Remaining()));
        // What is left after the text tells whether spacing follows: a text of 5 bytes needs at
        // least 10 more. Spaced glyphs are priced apart because each is laid out on its own.
        PayText(length, in.Remaining() >= static_cast<std::size_t>(length) * 2);
    }

    void Bitmap(std::uint16_t function, std::uint32_t words, Reader& in)
    {
        const std::uint32_t rop = in.U32();
        // The high byte of the function is its count of parameter words without a bitmap, and 3
        // more words hold the record's size and function. META_DIBBITBLT is 0x0940, so 9 + 3 = 12
        // words means no bitmap follows.
        const bool withBitmap = function == META_STRETCHDIB || words != (function >> 8) + 3u;
        if (function == META_STRETCHDIB)
            in.U16();
        int destH = 0, destW = 0;
        if (function == META_DIBBITBLT) {
            // Steps over the source fields to reach the target's size. The form without a bitmap
            // has one more word there, hence 2 more bytes.
            in.Skip(withBitmap ? 4 : 6);
            destH = in.I16();
            destW = in.I16();
        } else {
            in.Skip(withBitmap ? 8 : 10);
            destH = in.I16();
            destW = in.I16();
        }
        const int yDest = in.I16(), xDest = in.I16();
        // Without a bitmap the operation paints with the current brush, so it takes the brush's
        // price.
        const std::int64_t pixelCost = !withBitmap ? state_.brushCost : rop == SRCCOPY ? kStretchPixelCost : kRasterOpPixelCost;
        ChargeBox(xDest, yDest, xDest + destW, yDest + destH, pixelCost);
        // The system decodes every bitmap it meets, whatever its target or raster operation.
        if (withBitmap)
            Dib(in.Here(), in.Remaining());
    }

    // Held by reference, so the limits must outlive the walk.
    const WmfLimits& limits_;
    Size size_;
    std::vector<std::optional<WalkObject>> objects_;
    std::vector<std::uint16_t> freeSlots_; // a heap, lowest on top
    WalkState state_;
    std::vector<WalkState> saved_;
    std::int64_t spent_ = 0;
    std::int64_t bitmapPixels_ = 0;
};

} // namespace
} // namespace wmf

WmfHeader ReadWmfHeader(std::span<const std::uint8_t> bytes, const WmfLimits& limits)
{
    using namespace wmf;
    // This check covers the unchecked checksum reads below, as well as the offsets at which
    // MetafileProper and WalkWmf cut the same bytes.
    if (bytes.size() < kPlaceableHeaderBytes + kMetaHeaderBytes)
        Malformed("the file is shorter than its headers");
    Reader in(bytes.data(), bytes.size());
    if (in.U32() != kPlaceableKey)
        Malformed("not a placeable metafile");
    // The checksum is the exclusive or of the ten 16-bit words before it.
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= ReadLe16(bytes.data() + 2 * i);
    in.U16(); // the handle, always 0 in a file
    WmfHeader header;
    header.left = in.I16();
    header.top = in.I16();
    header.right = in.I16();
    header.bottom = in.I16();
    const int inch = in.U16();
    in.U32();
    // The key, handle, box, inch and the field after it take 4 + 2 + 8 + 2 + 4 = 20 bytes, so this
    // read lands just after the ten words summed above.
    if (in.U16() != checksum)
        Malformed("the header checksum is wrong");
    const int width = std::abs(header.right - header.left);
    const int height = std::abs(header.bottom - header.top);
    if (width == 0 || height == 0)
        Malformed("the bounding box is empty");
    if (inch == 0)
        Malformed("the header gives no units per inch");
    // With 1440 units per inch, a box 2880 units wide gives 192 pixels. A box too small for one
    // pixel still gets one, so no side is 0.
    const auto pixels = [inch](int units) { return std::max(1L, std::lround(units * 96.0 / inch)); };
    const long w = pixels(width), h = pixels(height);
    if (w > limits.maxSide || h > limits.maxSide)
        Malformed("the picture is too large (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    header.size = {static_cast<int>(w), static_cast<int>(h)};

    const int type = in.U16();
    const int headerWords = in.U16();
    in.U16(); // version
    in.U32(); // size in words; the records themselves say where the file ends
    header.objectCount = in.U16();
    // Nine words are 18 bytes. WalkWmf starts the records at a fixed offset, so a header of
    // another length would have them read from the wrong place.
    if ((type != 1 && type != 2) || headerWords != 9)
        Malformed("the metafile header is not valid");
    return header;
}

std::span<const std::uint8_t> MetafileProper(std::span<const std::uint8_t> bytes)
{
    // There is no length check here: the bytes must hold a whole placeable header, as subspan with
    // an offset past the end is undefined.
    return bytes.subspan(wmf::kPlaceableHeaderBytes);
}

void WalkWmf(std::span<const std::uint8_t> bytes, const WmfLimits& limits, Size size)
{
    const WmfHeader header = ReadWmfHeader(bytes, limits);
    // One side is widened before the product, which could overflow an int. ReadWmfHeader limits
    // the natural size's sides; this limits the area of the size asked for.
    if (static_cast<std::int64_t>(size.width) * size.height > limits.maxPixels)
        wmf::Malformed("the picture is too large (" + std::to_string(size.width) + " x " + std::to_string(size.height) + ")");
    const std::size_t start = wmf::kPlaceableHeaderBytes + wmf::kMetaHeaderBytes;
    wmf::Reader records(bytes.data() + start, bytes.size() - start);
    wmf::RecordWalk(header, limits, size).Walk(records);
}

void MatteRow(const std::uint32_t* onWhite, const std::uint32_t* onBlack, std::uint32_t* out, int width)
{
    const auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
    for (int x = 0; x < width; ++x) {
        const std::uint32_t w = onWhite[x], b = onBlack[x];
        // The channel that differs most decides the coverage. The 0 in the list keeps the spread
        // from going negative where the white play is darker than the black one, so alpha stays
        // within 0 to 255.
        const int spread = std::max({channel(w, 16) - channel(b, 16), channel(w, 8) - channel(b, 8),
                                     channel(w, 0) - channel(b, 0), 0});
        const int alpha = 255 - spread;
        // A fully clear pixel has no colour to recover, and unmix would divide by zero.
        if (alpha == 0) {
            out[x] = 0;
            continue;
        }
        // A pixel drawn with coverage a over a ground g shows a * colour + (1 - a) * g: on black
        // a * colour, on white that plus (1 - a) * 255.
        const auto unmix = [alpha](int c) { return static_cast<std::uint32_t>(std::min(255, (c * 255 + alpha / 2) / alpha)); };
        // The colour comes from the black play alone. A channel of 100 on black and 228 on white
        // has a spread of 128, so alpha is 127 and the colour (25500 + 63) / 127 = 201. The cap at
        // 255 in unmix keeps a channel from running into its neighbour's bits.
        out[x] = static_cast<std::uint32_t>(alpha) << 24 | unmix(channel(b, 16)) << 16 | unmix(channel(b, 8)) << 8 |
                 unmix(channel(b, 0));
    }
}

} // namespace fendra
