/*
 * Turns a placeable metafile into an image in two stages. ReadHeader checks the two headers and
 * derives the pixel size; a Player then walks the records, which either change the drawing state,
 * fill or empty slots of the object table, or paint on a white canvas. Selected pens, brushes and
 * fonts are copied into the drawing state, so painting reads that state and not the table. Logical
 * coordinates become pixels through the window origin and extents, and drawing is charged against
 * a work limit before it is done. The header must be read first, because it sizes the canvas and
 * the object table and sets the first window.
 */
#include "platform/toolkit/wmf_player.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "platform/toolkit/wmf_records.h"

namespace fendra {

using namespace wmf;

namespace {

// Device coordinates are kept well inside what the raster engine handles exactly.
constexpr double CoordinateLimit = 1 << 22;
// Fonts larger than this many pixels are drawn at this size.
constexpr double MaxFontPixels = 4096;

// `style` packs line style, end cap and join into one number, taken apart with the PS_ masks.
// `width` is in logical units; 0 still draws a line one pixel wide, see PenPixels.
struct Pen {
    int style = PS_SOLID;
    int width = 0;
    QColor color = Qt::black;
};

// A pattern that is not null wins over `style` in HasBrush and UseBrush; `hatch` counts only for
// BS_HATCHED.
struct Brush {
    int style = BS_SOLID;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern; // a bitmap pattern brush, when it could be decoded
};

// The sign of `height` chooses what it measures (see MakeFont), `escapement` is in tenths of a
// degree, and a weight of 0 is drawn as 400.
struct Font {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

// An object the player keeps a slot for but does not draw with (palettes, regions, bitmaps).
struct Unused {};

using Object = std::variant<Pen, Brush, Font, Unused>;

// Everything META_SAVEDC copies and META_RESTOREDC brings back. Pen, brush and font are values, so
// deleting an object from the table leaves the selected one in use.
struct DrawingState {
    double orgX = 0, orgY = 0, extX = 1, extY = 1;
    // Only MM_ISOTROPIC changes the scaling; with this start value the two axes scale
    // independently.
    int mapMode = 8;
    int bkMode = OPAQUE;
    QColor bkColor = Qt::white;
    QColor textColor = Qt::black;
    int polyFillMode = ALTERNATE;
    int textAlign = 0;
    Pen pen;
    Brush brush;
    Font font;
    // The current position is kept in pixels, already mapped, so a later change of the window does
    // not move it.
    QPointF position;
};

// Takes four bytes, red first. The declarators of one declaration are evaluated in order, so the
// three reads cannot change places.
QColor ReadColor(Reader& in)
{
    const int r = in.U8(), g = in.U8(), b = in.U8();
    in.U8(); // how the colour is given (palette index or plain); plain RGB is all a picture needs
    return QColor(r, g, b);
}

// The box is in logical units and may run right to left or bottom to top; `size` is in pixels.
struct Header {
    int left = 0, top = 0, right = 0, bottom = 0;
    QSize size;
    int objectCount = 0;
};

// Reads both headers field by field in file order, so every field has to be consumed even when its
// value is not used.
Header ReadHeader(const QByteArray& bytes, const WmfLimits& limits)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    // This length is what keeps the direct indexing of `data` below, and the subtraction of the
    // header bytes in PlayWmf, in range.
    if (size < PlaceableHeaderBytes + MetaHeaderBytes)
        Malformed("the file is shorter than its headers");
    Reader in(data, size);
    if (in.U32() != PlaceableKey)
        Malformed("not a placeable metafile");
    // The checksum is the exclusive or of the ten 16-bit words before it.
    std::uint16_t checksum = 0;
    // The words are little-endian: the bytes 34 12 count as 0x1234. They are taken from `data`
    // directly, so the reader stays at the field after the key.
    for (int i = 0; i < 10; ++i)
        checksum ^= static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    in.U16(); // the handle, always 0 in a file
    Header header;
    header.left = in.I16();
    header.top = in.I16();
    header.right = in.I16();
    header.bottom = in.I16();
    const int inch = in.U16();
    // Four unused bytes, which the checksum above has already covered.
    in.U32();
    if (in.U16() != checksum)
        Malformed("the header checksum is wrong");
    // Only the pixel size drops the sign; the box keeps its direction for the Player's extents.
    const int width = std::abs(header.right - header.left);
    const int height = std::abs(header.bottom - header.top);
    if (width == 0 || height == 0)
        Malformed("the bounding box is empty");
    if (inch == 0)
        Malformed("the header gives no units per inch");
    // At 96 pixels per inch: 1000 units with 1440 to the inch give 66.67, so 67 pixels. The lower
    // bound keeps a thin picture drawable: 5 units give 0.33, which would round to 0.
    const auto pixels = [inch](int units) { return std::max(1L, std::lround(units * 96.0 / inch)); };
    const long w = pixels(width), h = pixels(height);
    // The sides are tested before the area, so the product is formed only for sides within the
    // limit.
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels)
        Malformed("the picture is too large (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    header.size = QSize(static_cast<int>(w), static_cast<int>(h));

    const int type = in.U16();
    const int headerWords = in.U16();
    in.U16(); // version
    in.U32(); // size in words; the records themselves say where the file ends
    header.objectCount = in.U16();
    // PlayWmf starts the records at a fixed offset, so a header of another length has to be
    // refused here.
    if ((type != 1 && type != 2) || headerWords != 9)
        Malformed("the metafile header is not valid");
    return header;
}

// Interprets the records of one file on one canvas. State records only change `state_`; the
// painter's pen and brush are set from it just before they are used.
class Player {
public:
    Player(const Header& header, const WmfLimits& limits)
        : limits_(limits), canvas_(header.size, QImage::Format_RGB32), objects_(header.objectCount)
    {
        canvas_.fill(Qt::white);
        // The box the header gives is the window until the file sets its own.
        state_.orgX = header.left;
        state_.orgY = header.top;
        // The extents keep their sign, which mirrors an axis when the box is reversed. With left
        // 100, right 0 and 50 pixels of width the scale is -0.5: x = 100 lands on 0 and x = 0 on
        // 50.
        state_.extX = header.right - header.left;
        state_.extY = header.bottom - header.top;
        // Null when there is no application object or only a QCoreApplication; DrawText then
        // leaves before it touches a font.
        haveFonts_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    }

    // Gives each record a reader of its own that covers just its parameters, so fields are read
    // relative to that record. Playing ends at META_EOF, or at the end of the data if there is
    // none.
    QImage Play(Reader& file)
    {
        painter_.begin(&canvas_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        while (file.Remaining() > 0) {
            // Six bytes are the fixed start of a record: a 32-bit size and a 16-bit function.
            if (file.Remaining() < 6)
                Malformed("a record is cut short by the end of the file");
            const std::uint32_t words = file.U32();
            const std::uint16_t function = file.U16();
            // The size counts 16-bit words, including the three of the record's own start. A size
            // of 5 leaves 2 words, or 4 bytes, of parameters. Halving what remains, instead of
            // doubling the size, keeps a huge size from overflowing the test.
            if (words < 3 || (words - 3) > (file.Remaining() / 2))
                Malformed("a record runs past the end of the file");
            const std::size_t paramBytes = (static_cast<std::size_t>(words) - 3) * 2;
            Reader params(file.Here(), paramBytes);
            // The file moves on before the record is handled, so the next record is found even
            // when the handler leaves parameters unread or ignores the function.
            file.Skip(paramBytes);
            if (function == META_EOF)
                break;
            Record(function, words, params);
        }
        // Painting has to be finished before the canvas is handed out.
        painter_.end();
        return canvas_;
    }

private:
    // --- Mapping from the metafile's logical units to the picture's pixels.

    bool Mapped() const { return state_.extX != 0 && state_.extY != 0; }

    // Pixels per logical unit on each axis, negative where the axis is mirrored. Both extents must
    // be nonzero, which Record ensures by testing Mapped before it calls Draw.
    std::pair<double, double> Scale() const
    {
        double sx = canvas_.width() / state_.extX;
        double sy = canvas_.height() / state_.extY;
        if (state_.mapMode == MM_ISOTROPIC) {
            // The smaller scale serves both axes, so shapes keep their proportions, and each axis
            // keeps its direction. A canvas of 200 x 100 with extents 1000 and -1000 gives 0.2 and
            // -0.1, which become 0.1 and -0.1.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        return {sx, sy};
    }

    static double Clamp(double v) { return std::clamp(v, -CoordinateLimit, CoordinateLimit); }

    // Rounds to whole pixels, so figures that share a logical edge also share a pixel edge. With
    // origin 0 and extent 1000 on 200 pixels, 333 gives 66.6 and so 67.
    QPointF Map(int x, int y) const
    {
        const auto [sx, sy] = Scale();
        return QPointF(std::round(Clamp((x - state_.orgX) * sx)), std::round(Clamp((y - state_.orgY) * sy)));
    }

    // Lengths ignore the origin, lose their sign and stay unrounded; pen widths, corner radii,
    // font heights and character spacing come through here.
    double MapLengthX(int v) const { return std::min(std::abs(v * Scale().first), CoordinateLimit); }
    double MapLengthY(int v) const { return std::min(std::abs(v * Scale().second), CoordinateLimit); }

    // A box given by two corners, in pixels, left-top to right-bottom.
    QRectF MapBox(int left, int top, int right, int bottom) const
    {
        return QRectF(Map(left, top), Map(right, bottom)).normalized();
    }

    // Every drawing record pays for the area it covers; a file that asks for too much is refused.
    void Charge(const QRectF& bounds, std::int64_t extra = 0)
    {
        // The outline reaches past the path it follows, and a horizontal or vertical line has a
        // box without area; the padding makes both cost something.
        const double pad = PenPixels() + 2;
        const QRectF covered = bounds.adjusted(-pad, -pad, pad, pad).intersected(QRectF(canvas_.rect()));
        // Only the part on the canvas counts, and what lies wholly outside still costs 1. A level
        // line of 100 pixels with a one-pixel pen, clear of the edges, has a padding of 3 and
        // costs 1 + 106 * 6 = 637.
        work_ += 1 + extra + static_cast<std::int64_t>(std::max(0.0, covered.width() * covered.height()));
        if (work_ > limits_.maxWork)
            Malformed("the file asks for more drawing than any picture needs");
    }

    // --- Pens, brushes and fonts.

    double PenPixels() const
    {
        if ((state_.pen.style & PS_STYLE_MASK) == PS_NULL)
            return 0;
        // A pen wider than twice the longer side is cut to that; a width that maps below one pixel
        // is raised to one.
        const double limit = 2.0 * std::max(canvas_.width(), canvas_.height());
        return std::clamp(MapLengthX(state_.pen.width), 1.0, limit);
    }

    // Selecting a pen changes only `state_`, so this has to run before each outline. Cap and join
    // come from their own bits of the style, and both fall back to round.
    void UsePen()
    {
        const Pen& pen = state_.pen;
        const int style = pen.style & PS_STYLE_MASK;
        if (style == PS_NULL) {
            painter_.setPen(Qt::NoPen);
            return;
        }
        QPen qpen(pen.color);
        qpen.setWidthF(PenPixels());
        static const Qt::PenStyle dashes[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
        // The test guards the table index: a style past PS_DASHDOTDOT that is not PS_NULL is drawn
        // solid.
        qpen.setStyle(style <= PS_DASHDOTDOT ? dashes[style] : Qt::SolidLine);
        const int cap = pen.style & PS_ENDCAP_MASK;
        qpen.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
        const int join = pen.style & PS_JOIN_MASK;
        qpen.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
        painter_.setPen(qpen);
    }

    // False for hollow brushes and for a pattern that could not be decoded, as Create turns that
    // one into BS_NULL.
    bool HasBrush() const
    {
        const Brush& brush = state_.brush;
        return brush.style == BS_SOLID || brush.style == BS_HATCHED || !brush.pattern.isNull();
    }

    void UseBrush()
    {
        const Brush& brush = state_.brush;
        if (!brush.pattern.isNull()) {
            painter_.setBrush(QBrush(brush.pattern));
        } else if (brush.style == BS_SOLID) {
            painter_.setBrush(brush.color);
        } else if (brush.style == BS_HATCHED) {
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                     Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            // A hatch number outside the table fills solid instead of indexing past its end.
            painter_.setBrush(QBrush(brush.color, brush.hatch >= 0 && brush.hatch <= HS_DIAGCROSS
                                                      ? hatches[brush.hatch]
                                                      : Qt::SolidPattern));
        } else {
            painter_.setBrush(Qt::NoBrush);
        }
    }

    // Fills a figure and draws its outline. A hatched brush on an opaque background first lays the
    // background colour, as the hatch leaves the gaps between its lines to the background.
    void DrawFigure(const QPainterPath& fill, const QPainterPath& outline)
    {
        // Charged before painting, so a figure that exceeds the limit is refused before its cost
        // is paid.
        Charge(fill.boundingRect());
        if (state_.brush.style == BS_HATCHED && state_.brush.pattern.isNull() && state_.bkMode == OPAQUE)
            painter_.fillPath(fill, state_.bkColor);
        if (HasBrush()) {
            UseBrush();
            painter_.fillPath(fill, painter_.brush());
        }
        UsePen();
        if (painter_.pen().style() != Qt::NoPen)
            painter_.strokePath(outline, painter_.pen());
    }

    void DrawClosed(const QPainterPath& path) { DrawFigure(path, path); }

    // A box-shaped figure covers the pixels from its left-top corner up to, not including, its
    // right-bottom corner: the outline runs just inside that area, around the fill. Without an
    // outline the fill covers the whole area, so figures that share an edge meet without a seam.
    template <class Shape>
    void DrawInBox(const QRectF& box, Shape shape)
    {
        // A pen is centred on its path, so moving the path in by half its width puts the outer
        // edge of the line on the box. A 4-pixel pen on 100 x 50 gives a path of 96 x 46. Box
        // sides are in the minimum so that a very thick pen shrinks the path to nothing rather
        // than turning it inside out: a pen of 80 gives an inset of 25 and a height of 0.
        const double inset = std::min({PenPixels(), box.width(), box.height()}) / 2;
        DrawClosed(shape(box.adjusted(inset, inset, -inset, -inset)));
    }

    // --- The records.

    void Record(std::uint16_t function, std::uint32_t words, Reader& in)
    {
        // Creation and state records are obeyed even while the window has a zero extent, because
        // later records depend on them; only drawing waits for a usable window.
        if (CreatesObject(function)) {
            Create(function, in);
            return;
        }
        switch (function) {
        case META_SAVEDC:
            // The test comes before the copy, so the stack never grows past the limit.
            if (static_cast<int>(saved_.size()) >= limits_.maxSavedStates)
                Malformed("the drawing states are saved too deeply");
            saved_.push_back(state_);
            return;
        case META_RESTOREDC:
            Restore(in.I16());
            return;
        case META_SETWINDOWORG:
            // Parameters are stored last one first, hence y before x here and in most records
            // below.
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
            state_.bkMode = in.U16();
            return;
        case META_SETBKCOLOR:
            state_.bkColor = ReadColor(in);
            return;
        case META_SETTEXTCOLOR:
            state_.textColor = ReadColor(in);
            return;
        case META_SETPOLYFILLMODE:
            state_.polyFillMode = in.U16();
            return;
        case META_SETTEXTALIGN:
            state_.textAlign = in.U16();
            return;
        case META_SELECTOBJECT:
            Select(in.U16());
            return;
        case META_DELETEOBJECT:
            // Frees the slot for the next created object. A copy of the object in `state_` goes on
            // being used.
            Slot(in.U16()).reset();
            return;
        default:
            break;
        }
        // Scale divides by both extents, so nothing is drawn while either is 0.
        if (Mapped())
            Draw(function, words, in);
    }

    void Draw(std::uint16_t function, std::uint32_t words, Reader& in)
    {
        switch (function) {
        case META_MOVETO: {
            // Read into a variable first: the order in which function arguments are evaluated is
            // not fixed, so two reads inside one call to Map could swap x and y.
            const int y = in.I16();
            state_.position = Map(in.I16(), y);
            return;
        }
        case META_LINETO: {
            const int y = in.I16();
            const QPointF to = Map(in.I16(), y);
            Charge(QRectF(state_.position, to).normalized());
            UsePen();
            painter_.drawLine(state_.position, to);
            // The position moves on even when the pen is PS_NULL and nothing is visible.
            state_.position = to;
            return;
        }
        case META_POLYGON:
        case META_POLYLINE:
            Poly(function == META_POLYGON, in);
            return;
        case META_POLYPOLYGON:
            PolyPolygon(in);
            return;
        case META_RECTANGLE:
        case META_ELLIPSE: {
            // Separate declarators are evaluated left to right, so this line is also the order of
            // the fields in the record.
            const int bottom = in.I16(), right = in.I16(), top = in.I16(), left = in.I16();
            const bool rectangle = function == META_RECTANGLE;
            DrawInBox(MapBox(left, top, right, bottom), [rectangle](const QRectF& box) {
                QPainterPath path;
                if (rectangle)
                    path.addRect(box);
                else
                    path.addEllipse(box);
                return path;
            });
            return;
        }
        case META_ROUNDRECT: {
            const int cornerHeight = in.I16(), cornerWidth = in.I16();
            const int bottom = in.I16(), right = in.I16(), top = in.I16(), left = in.I16();
            // The record gives the full width and height of the corner ellipse, while Qt wants
            // radii: a corner of 20 units at half a pixel per unit is 10 pixels wide and has a
            // radius of 5.
            const double rx = MapLengthX(cornerWidth) / 2, ry = MapLengthY(cornerHeight) / 2;
            DrawInBox(MapBox(left, top, right, bottom), [rx, ry](const QRectF& box) {
                QPainterPath path;
                path.addRoundedRect(box, rx, ry);
                return path;
            });
            return;
        }
        case META_ARC:
        case META_PIE:
        case META_CHORD:
            ArcFigure(function, in);
            return;
        case META_TEXTOUT:
            TextOut(in);
            return;
        case META_EXTTEXTOUT:
            ExtTextOut(in);
            return;
        case META_DIBSTRETCHBLT:
        case META_DIBBITBLT:
        case META_STRETCHDIB:
            Bitmap(function, words, in);
            return;
        default:
            return; // records that a picture can do without
        }
    }

    // The one place where an index from the file is checked against the table. The slot returned
    // may be empty; callers have to allow for that.
    std::optional<Object>& Slot(std::uint16_t index)
    {
        if (index >= objects_.size())
            Malformed("an object index lies outside the object table");
        return objects_[index];
    }

    // The file names objects by slot number alone, so slots have to be given out just as its
    // writer expected. Each kind is built completely before it is put into its slot.
    void Create(std::uint16_t function, Reader& in)
    {
        // A new object takes the lowest free slot of the table.
        const auto free = std::find_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o; });
        if (free == objects_.end())
            Malformed("more objects than the object table holds");
        switch (function) {
        case META_CREATEPENINDIRECT: {
            Pen pen;
            pen.style = in.U16();
            pen.width = in.I16();
            in.I16(); // the height of the width point is not used
            pen.color = ReadColor(in);
            *free = pen;
            return;
        }
        case META_CREATEBRUSHINDIRECT: {
            Brush brush;
            brush.style = in.U16();
            brush.color = ReadColor(in);
            brush.hatch = in.U16();
            *free = brush;
            return;
        }
        case META_CREATEFONTINDIRECT:
            *free = ReadFont(in);
            return;
        case META_DIBCREATEPATTERNBRUSH: {
            Brush brush;
            brush.style = in.U16();
            in.U16(); // colour usage
            brush.pattern = DecodeDib(in.Here(), in.Remaining());
            // Without the change of style, an undecoded pattern marked BS_SOLID would fill with
            // the default white.
            if (brush.pattern.isNull())
                brush.style = BS_NULL;
            *free = brush;
            return;
        }
        // Kinds that are not drawn with still take a slot. After a pen, a palette and a brush the
        // file selects the brush as 2; if the palette took no slot, the brush would sit at 1.
        default:
            *free = Unused{};
            return;
        }
    }

    static Font ReadFont(Reader& in)
    {
        Font font;
        font.height = in.I16();
        in.I16(); // width: the face's own proportions are kept
        font.escapement = in.I16();
        in.I16(); // orientation
        font.weight = in.I16();
        font.italic = in.U8() != 0;
        font.underline = in.U8() != 0;
        font.strikeOut = in.U8() != 0;
        font.charset = in.U8();
        in.Skip(4); // precisions, quality, pitch and family
        // The name is whatever is left after the 18 fixed bytes, at most 32 bytes, and need not
        // end in a zero; strnlen stops at the length either way.
        const std::size_t length = std::min<std::size_t>(in.Remaining(), 32);
        const auto* name = reinterpret_cast<const char*>(in.Here());
        font.face = QString::fromLatin1(name, static_cast<qsizetype>(strnlen(name, length)));
        return font;
    }

    // Copies the object into the state, so it outlives its slot. An object of the Unused kind
    // matches none of the cases and changes nothing.
    void Select(std::uint16_t index)
    {
        const std::optional<Object>& object = Slot(index);
        // Selecting a slot that was deleted has no effect, as on the system that wrote the file.
        if (!object)
            return;
        if (const auto* pen = std::get_if<Pen>(&*object))
            state_.pen = *pen;
        else if (const auto* brush = std::get_if<Brush>(&*object))
            state_.brush = *brush;
        else if (const auto* font = std::get_if<Font>(&*object))
            state_.font = *font;
    }

    void Restore(int which)
    {
        const int depth = static_cast<int>(saved_.size());
        // A negative number counts back from the latest save, a positive one names a save by depth.
        const int target = which < 0 ? depth + which : which - 1;
        // A save that does not exist leaves the state as it is. With three saves, -1 gives target
        // 2, 1 gives target 0, and 4 or -4 is ignored.
        if (which == 0 || target < 0 || target >= depth)
            return;
        state_ = saved_[static_cast<std::size_t>(target)];
        // The restored save and those made after it are dropped, earlier ones stay. The copy above
        // has to come first, as this destroys its source.
        saved_.resize(static_cast<std::size_t>(target));
    }

    QPolygonF ReadPoints(Reader& in, std::size_t count)
    {
        // The whole run of points is asked for before memory is reserved, so the reservation is
        // backed by bytes that the record holds.
        in.Need(count * 4);
        QPolygonF points;
        points.reserve(static_cast<qsizetype>(count));
        for (std::size_t i = 0; i < count; ++i) {
            // Points are stored x first, unlike the single coordinates of other records.
            const int x = in.I16();
            points.append(Map(x, in.I16()));
        }
        return points;
    }

    Qt::FillRule FillRule() const { return state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }

    // Fewer than two points draw nothing. A polygon is filled and outlined as a closed path, a
    // polyline only gets the pen.
    void Poly(bool closed, Reader& in)
    {
        const int count = in.I16();
        if (count < 0)
            Malformed("a negative point count");
        const QPolygonF points = ReadPoints(in, static_cast<std::size_t>(count));
        if (points.size() < 2)
            return;
        if (closed) {
            QPainterPath path;
            path.setFillRule(FillRule());
            path.addPolygon(points);
            path.closeSubpath();
            DrawClosed(path);
        } else {
            // The points are charged on top of the area, as a long line may run back and forth
            // inside a small box.
            Charge(points.boundingRect(), points.size());
            UsePen();
            painter_.drawPolyline(points);
        }
    }

    // The record holds all the point counts first and then all the points. The polygons go into
    // one path, so where they overlap the fill rule decides, which is how holes come about.
    void PolyPolygon(Reader& in)
    {
        const std::size_t polygons = in.U16();
        in.Need(polygons * 2);
        std::vector<std::size_t> counts(polygons);
        std::size_t total = 0;
        for (auto& count : counts)
            total += count = in.U16();
        in.Need(total * 4);
        QPainterPath path;
        path.setFillRule(FillRule());
        for (const std::size_t count : counts) {
            const QPolygonF points = ReadPoints(in, count);
            // A polygon with fewer points is left out, but its points have been read, so the next
            // one starts at the right place.
            if (points.size() >= 2) {
                path.addPolygon(points);
                path.closeSubpath();
            }
        }
        // Counted here and tested by the Charge inside DrawFigure, before anything is painted.
        work_ += static_cast<std::int64_t>(total);
        DrawClosed(path);
    }

    // The start and end points lie on rays from the centre; the figure runs counter-clockwise on the
    // picture from the first ray to the second, a whole turn when the two rays are the same.
    void ArcFigure(std::uint16_t function, Reader& in)
    {
        const int yEnd = in.I16(), xEnd = in.I16(), yStart = in.I16(), xStart = in.I16();
        const int bottom = in.I16(), right = in.I16(), top = in.I16(), left = in.I16();
        const QRectF box = MapBox(left, top, right, bottom);
        if (box.width() <= 0 || box.height() <= 0)
            return;
        const QPointF centre = box.center();
        // Dividing by the sides of the box turns the ellipse into a circle, so the angle fits the
        // one Qt uses for arcs. In a box of 200 x 100, a point 100 right of and 50 above the
        // centre is at 45 degrees, not 26.6. y is negated because pixel rows count downwards.
        const auto angle = [&](QPointF p) {
            const double a = std::atan2(-(p.y() - centre.y()) / box.height(), (p.x() - centre.x()) / box.width());
            return a * 180.0 / M_PI;
        };
        const double start = angle(Map(xStart, yStart));
        double sweep = angle(Map(xEnd, yEnd)) - start;
        // Makes the sweep positive, thus counter-clockwise: from 90 to 0 degrees the difference is
        // -90 and the sweep 270; equal angles give 360.
        while (sweep <= 0)
            sweep += 360;
        const auto shape = [function, start, sweep](const QRectF& b) {
            QPainterPath path;
            // arcTo joins the current point to the start of the arc. Starting at the centre gives
            // a pie its first side, and closing the path gives the second; the other shapes jump
            // to the start instead, so no stray line appears.
            if (function == META_PIE) {
                path.moveTo(b.center());
                path.arcTo(b, start, sweep);
                path.closeSubpath();
            } else {
                path.arcMoveTo(b, start);
                path.arcTo(b, start, sweep);
                if (function == META_CHORD)
                    path.closeSubpath();
            }
            return path;
        };
        // An arc is a bare line: it gets the same inset as DrawInBox, but no fill and no
        // background.
        if (function == META_ARC) {
            const double inset = std::min({PenPixels(), box.width(), box.height()}) / 2;
            const QPainterPath path = shape(box.adjusted(inset, inset, -inset, -inset));
            Charge(path.boundingRect());
            UsePen();
            if (painter_.pen().style() != Qt::NoPen)
                painter_.strokePath(path, painter_.pen());
        } else {
            DrawInBox(box, shape);
        }
    }

    // --- Text.

    QString Decode(const unsigned char* bytes, std::size_t length) const
    {
        const QByteArray raw(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
        if (state_.font.charset == SHIFTJIS_CHARSET) {
            // Not every Qt build can decode this name, so an invalid decoder falls through to
            // Latin-1.
            QStringDecoder decoder("Shift_JIS");
            if (decoder.isValid())
                return decoder.decode(raw);
        }
        return QString::fromLatin1(raw);
    }

    QFont MakeFont() const
    {
        const Font& f = state_.font;
        QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : f.face);
        // A negative height is the height of the characters, a positive one that of the whole cell.
        double pixels = f.height == 0 ? 12.0 : MapLengthY(f.height);
        // Also keeps the size at least 1, since a small height can map to less than a pixel.
        pixels = std::clamp(pixels, 1.0, MaxFontPixels);
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        // The first size is a trial: the cell it gives is measured and the size is scaled to make
        // the cell as high as asked. For 20 pixels whose cell measures 25, the size becomes 20 *
        // 20 / 25 = 16.
        if (f.height > 0) {
            const double cell = QFontMetricsF(font).height();
            if (cell > 0)
                font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(pixels * pixels / cell, MaxFontPixels)))));
        }
        font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        font.setStrikeOut(f.strikeOut);
        return font;
    }

    void TextOut(Reader& in)
    {
        const int length = in.I16();
        if (length < 0)
            Malformed("a negative text length");
        // The text is padded to a whole number of 16-bit words, and the position follows it: 5
        // characters take 6 bytes.
        const std::size_t padded = (static_cast<std::size_t>(length) + 1) & ~std::size_t{1};
        in.Need(padded);
        const unsigned char* text = in.Here();
        in.Skip(padded);
        const int y = in.I16();
        DrawText(Map(in.I16(), y), Decode(text, static_cast<std::size_t>(length)), {});
    }

    void ExtTextOut(Reader& in)
    {
        const int y = in.I16(), x = in.I16();
        const int length = in.I16();
        const int options = in.U16();
        if (length < 0)
            Malformed("a negative text length");
        // The rectangle is in the record when either option is set, and has to be read in both
        // cases to reach the text behind it.
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
            const int left = in.I16(), top = in.I16(), right = in.I16(), bottom = in.I16();
            if (options & ETO_OPAQUE) {
                const QRectF box = MapBox(left, top, right, bottom);
                Charge(box);
                painter_.fillRect(box, state_.bkColor);
            }
        }
        const std::size_t padded = (static_cast<std::size_t>(length) + 1) & ~std::size_t{1};
        // Only the characters themselves are required; the padding byte may be missing at the end
        // of a record, so the skip below is limited to what remains.
        in.Need(std::min<std::size_t>(padded, static_cast<std::size_t>(length)));
        const unsigned char* text = in.Here();
        in.Skip(std::min(padded, in.Remaining()));
        // The spacing of each character, when the record carries it.
        std::vector<double> advances;
        if (in.Remaining() >= static_cast<std::size_t>(length) * 2) {
            for (int i = 0; i < length; ++i)
                advances.push_back(MapLengthX(in.I16()));
        }
        DrawText(Map(x, y), Decode(text, static_cast<std::size_t>(length)), advances);
    }

    void DrawText(QPointF at, const QString& text, const std::vector<double>& advances)
    {
        // Text needs the window system's fonts; without them (a bare decoding run) it is left out.
        if (!haveFonts_ || text.isEmpty())
            return;
        const QFont font = MakeFont();
        const QFontMetricsF metrics(font);
        // Spacing is given per byte. Where decoding joins two bytes into one character the counts
        // differ, and the font's own spacing is used, which also keeps the index into `advances`
        // in range.
        const bool spaced = advances.size() == static_cast<std::size_t>(text.size());
        double width = 0;
        if (spaced)
            for (const double advance : advances)
                width += advance;
        else
            width = metrics.horizontalAdvance(text);
        // With TA_UPDATECP the text starts at the current position instead of the one in the
        // record, and moves that position on by its width at the end.
        const bool update = state_.textAlign & TA_UPDATECP;
        if (update)
            at = state_.position;
        const int horizontal = state_.textAlign & TA_HORIZONTAL_MASK;
        const int vertical = state_.textAlign & TA_VERTICAL_MASK;
        const double dx = horizontal == TA_RIGHT ? -width : horizontal == TA_CENTER ? -width / 2 : 0;
        // Offset from the reference point down to the baseline. With ascent 12 and descent 4, text
        // aligned at its top has its baseline at 12 and a cell from 0 to 16; aligned at its
        // bottom, -4 and a cell from -16 to 0.
        const double baseline = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -metrics.descent() : metrics.ascent();
        const QRectF cell(dx, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
        Charge(cell.translated(at), text.size());

        painter_.save();
        painter_.translate(at);
        // The origin has just been moved to the reference point, so the text turns about it. Qt
        // turns clockwise for positive angles, the metafile counter-clockwise: 900 becomes -90
        // degrees and the text runs upwards.
        painter_.rotate(-state_.font.escapement / 10.0);
        if (state_.bkMode == OPAQUE)
            painter_.fillRect(cell, state_.bkColor);
        painter_.setFont(font);
        painter_.setPen(state_.textColor);
        if (spaced) {
            double pen = dx;
            for (qsizetype i = 0; i < text.size(); ++i) {
                painter_.drawText(QPointF(pen, baseline), QString(text[i]));
                pen += advances[static_cast<std::size_t>(i)];
            }
        } else {
            painter_.drawText(QPointF(dx, baseline), text);
        }
        // Undoes the turn and the shift, which would otherwise carry over to the following
        // records.
        painter_.restore();
        if (update)
            state_.position = at + QPointF(width, 0);
    }

    // --- Bitmaps.

    // A device-independent bitmap, as it follows the fixed fields of a record, decoded through the
    // BMP reader (with its size limits) by giving it the file header that a BMP file would have.
    QImage DecodeDib(const unsigned char* data, std::size_t size)
    {
        Reader in(data, size);
        if (size < 12)
            return {};
        const std::uint32_t headerBytes = in.U32();
        std::size_t tableBytes = 0;
        // The short header has 16-bit sizes and colour entries of three bytes: 8 bits per pixel
        // mean a table of 768 bytes.
        if (headerBytes == 12) {
            in.Skip(6);
            const int bits = in.U16();
            tableBytes = bits <= 8 ? (std::size_t{1} << bits) * 3 : 0;
        } else if (headerBytes >= 40 && size >= 40) {
            in.Skip(10);
            const int bits = in.U16();
            const std::uint32_t compression = in.U32();
            in.Skip(12);
            const std::uint32_t used = in.U32();
            // A count of 0 stands for the full table of a depth up to 8 bits: 4 bits give 16
            // entries, or 64 bytes.
            const std::size_t entries = used != 0 ? used : bits <= 8 ? (std::size_t{1} << bits) : 0;
            // Capping the entries keeps a huge count from overflowing. A capped table is still
            // longer than the data, so the offset test below refuses it.
            tableBytes = std::min<std::size_t>(entries, size) * 4;
            if (headerBytes == 40 && compression == 3)
                tableBytes += 12; // the three colour masks
        } else {
            return {};
        }
        // The BMP file header has 14 bytes. With a 40-byte header and 16 colours the pixels start
        // at 14 + 40 + 64 = 118.
        const std::size_t offset = 14 + headerBytes + tableBytes;
        if (offset > size + 14)
            return {};
        QByteArray file;
        file.reserve(static_cast<qsizetype>(size + 14));
        // Appends the lowest byte first, as BMP files store numbers, whatever the byte order of
        // the machine.
        const auto put32 = [&file](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        file.append("BM");
        put32(static_cast<std::uint32_t>(size + 14));
        put32(0);
        put32(static_cast<std::uint32_t>(offset));
        file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        try {
            return LoadPictureData(file, "a bitmap in the metafile").convertToFormat(QImage::Format_RGB32);
        } catch (const HostError&) {
            return {}; // a bitmap that cannot be read is left out of the picture
        }
    }

    // Reads the fields, maps the target and either paints without a source or decodes the bitmap
    // behind the fields. If the high byte of the function is 9, for example, a record of 12 words
    // has no bitmap.
    void Bitmap(std::uint16_t function, std::uint32_t words, Reader& in)
    {
        const std::uint32_t rop = in.U32();
        // The bitmap records without a bitmap are exactly three words longer than their function's
        // high byte says; they paint with the brush or a fixed colour.
        const bool withBitmap = function == META_STRETCHDIB || words != (function >> 8) + 3u;
        if (function == META_STRETCHDIB)
            in.U16(); // colour usage
        int srcH = 0, srcW = 0, ySrc = 0, xSrc = 0, destH = 0, destW = 0;
        // This record has a single size for source and target, in bitmap pixels for one and
        // logical units for the other; the others give two sizes, with the source first.
        if (function == META_DIBBITBLT) {
            ySrc = in.I16();
            xSrc = in.I16();
            if (!withBitmap)
                in.I16();
            destH = srcH = in.I16();
            destW = srcW = in.I16();
        } else {
            srcH = in.I16();
            srcW = in.I16();
            ySrc = in.I16();
            xSrc = in.I16();
            if (!withBitmap)
                in.I16();
            destH = in.I16();
            destW = in.I16();
        }
        const int yDest = in.I16(), xDest = in.I16();
        // Both corners are mapped, not the size, so a negative size or a mirrored axis shows up as
        // `b` lying left of or above `a`.
        const QPointF a = Map(xDest, yDest), b = Map(xDest + destW, yDest + destH);
        const QRectF target = QRectF(a, b).normalized();
        if (target.isEmpty())
            return;
        Charge(target);
        if (!withBitmap) {
            PaintWithoutBitmap(rop, target);
            return;
        }
        // Decoding works on the bytes ahead without moving `in`, so DibIsBottomUp can read the
        // same bitmap header afterwards.
        QImage image = DecodeDib(in.Here(), in.Remaining());
        if (image.isNull() || srcW <= 0 || srcH <= 0)
            return;
        // Rows of a bottom-up bitmap count from its bottom edge in this record.
        if (function == META_STRETCHDIB && DibIsBottomUp(in))
            ySrc = image.height() - ySrc - srcH;
        // The pixels are flipped here because `target` was normalized and no longer tells the
        // direction.
        image = image.mirrored(b.x() < a.x(), b.y() < a.y());
        QRectF source(xSrc, ySrc, srcW, srcH);
        // The source box has to follow the flipped pixels: in an image 100 wide, a part 30 wide at
        // 10 is found at 100 - 10 - 30 = 60 afterwards.
        if (b.x() < a.x())
            source.moveLeft(image.width() - xSrc - srcW);
        if (b.y() < a.y())
            source.moveTop(image.height() - source.top() - srcH);
        const auto mode = RasterMode(rop);
        if (!mode)
            return;
        // Saved so that the composition mode ends with this bitmap; later figures would otherwise
        // be combined with the canvas in the same way.
        painter_.save();
        painter_.setCompositionMode(*mode);
        painter_.drawImage(target, image, source);
        painter_.restore();
    }

    // Works on a reader of its own, so `in` stays put. It is called only after DecodeDib has
    // accepted the same bytes.
    static bool DibIsBottomUp(const Reader& in)
    {
        Reader dib(in.Here(), in.Remaining());
        const std::uint32_t headerBytes = dib.U32();
        if (headerBytes == 12) {
            dib.Skip(2);
            return true; // the old header knows only bottom-up rows
        }
        dib.U32();
        // The sign of the height gives the row order: 50 means the bottom row comes first, -50 the
        // top row.
        return static_cast<std::int32_t>(dib.U32()) > 0;
    }

    // Translates the raster operation code to Qt's mode. No value means that Bitmap leaves the
    // canvas as it is.
    static std::optional<QPainter::CompositionMode> RasterMode(std::uint32_t rop)
    {
        switch (rop) {
        case SRCCOPY:
            return QPainter::CompositionMode_Source;
        case SRCPAINT:
            return QPainter::RasterOp_SourceOrDestination;
        case SRCAND:
            return QPainter::RasterOp_SourceAndDestination;
        case SRCINVERT:
            return QPainter::RasterOp_SourceXorDestination;
        case NOTSRCCOPY:
            return QPainter::RasterOp_NotSource;
        default:
            return std::nullopt;
        }
    }

    void PaintWithoutBitmap(std::uint32_t rop, const QRectF& target)
    {
        switch (rop) {
        case PATCOPY:
            if (HasBrush()) {
                UseBrush();
                painter_.fillRect(target, painter_.brush());
            }
            return;
        case BLACKNESS:
            painter_.fillRect(target, Qt::black);
            return;
        case WHITENESS:
            painter_.fillRect(target, Qt::white);
            return;
        case DSTINVERT:
            // This mode inverts what is on the canvas and ignores the source; the black fill only
            // says which pixels are meant.
            painter_.save();
            painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter_.fillRect(target, Qt::black);
            painter_.restore();
            return;
        default:
            return;
        }
    }

    // Held by reference, so the limits have to outlive the player.
    const WmfLimits& limits_;
    // Declared before `painter_` and so destroyed after it, which matters when a bad record ends
    // playing with the painter still active.
    QImage canvas_;
    QPainter painter_;
    // An empty entry is a free slot; the number of slots is fixed by the header.
    std::vector<std::optional<Object>> objects_;
    DrawingState state_;
    std::vector<DrawingState> saved_;
    // Sum of the charges so far; it only grows, so the limit holds for the whole file and not for
    // single records.
    std::int64_t work_ = 0;
    bool haveFonts_ = false;
};

} // namespace

// Looks at the headers alone, so a size can be returned for a file whose records later turn out to
// be bad.
QSize WmfNaturalSize(const QByteArray& bytes, const WmfLimits& limits)
{
    return ReadHeader(bytes, limits).size;
}

QImage PlayWmf(const QByteArray& bytes, const WmfLimits& limits)
{
    const Header header = ReadHeader(bytes, limits);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t start = PlaceableHeaderBytes + MetaHeaderBytes;
    // ReadHeader has made sure that the file is at least `start` bytes long, so this subtraction
    // cannot wrap around.
    Reader records(data + start, static_cast<std::size_t>(bytes.size()) - start);
    Player player(header, limits);
    return player.Play(records);
}

} // namespace fendra
