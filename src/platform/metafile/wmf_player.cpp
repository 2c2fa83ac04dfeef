#include "platform/metafile/wmf_player.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>

#include "platform/metafile/wmf_player_impl.h"
#include "platform/metafile/wmf_walk.h"

namespace fendra {

namespace wmf {

QColor ReadColor(Reader& in)
{
    const int r = in.U8(), g = in.U8(), b = in.U8();
    in.U8(); // how the colour is given (palette index or plain); plain RGB is all a picture needs
    return QColor(r, g, b);
}

namespace {

Header ReadHeader(const QByteArray& bytes, const WmfLimits& limits)
{
    const WmfHeader read = ReadWmfHeader(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
        limits);
    Header header;
    header.left = read.left;
    header.top = read.top;
    header.right = read.right;
    header.bottom = read.bottom;
    header.size = QSize(read.size.width, read.size.height);
    header.objectCount = read.objectCount;
    return header;
}

} // namespace

Player::Player(const Header& header, const WmfLimits& limits, QColor ground, DecodedBitmaps& bitmaps)
    : limits_(limits), canvas_(header.size, QImage::Format_RGB32), objects_(header.objectCount), bitmaps_(bitmaps),
      budget_(limits.maxWork, header.size)
{
    // Every slot is free, lowest first: in ascending order the list already is a heap.
    freeSlots_.resize(objects_.size());
    std::iota(freeSlots_.begin(), freeSlots_.end(), std::uint16_t{0});
    canvas_.fill(ground);
    // The box the header gives is the window until the file sets its own.
    state_.orgX = header.left;
    state_.orgY = header.top;
    state_.extX = header.right - header.left;
    state_.extY = header.bottom - header.top;
    haveFonts_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QImage Player::Play(Reader& file)
{
    painter_.begin(&canvas_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    ForEachRecord(file, [this](std::uint16_t function, std::uint32_t words, Reader& params) {
        // Reading and dispatching a record costs something, whatever it draws.
        Pay(kRecordCost);
        if (function == META_EOF)
            return false;
        Record(function, words, params);
        return true;
    });
    painter_.end();
    return canvas_;
}

bool Player::Mapped() const
{
    return state_.extX != 0 && state_.extY != 0;
}

std::pair<double, double> Player::Scale() const
{
    return MappingScale(canvas_.width(), canvas_.height(), state_.extX, state_.extY, state_.mapMode);
}

double Player::Clamp(double v)
{
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

QPointF Player::Map(int x, int y) const
{
    const auto [sx, sy] = Scale();
    return QPointF(std::round(Clamp((x - state_.orgX) * sx)), std::round(Clamp((y - state_.orgY) * sy)));
}

double Player::MapLengthX(int v) const
{
    return std::min(std::abs(v * Scale().first), kCoordinateLimit);
}

double Player::MapLengthY(int v) const
{
    return std::min(std::abs(v * Scale().second), kCoordinateLimit);
}

// A box given by two corners, in pixels, left-top to right-bottom.
QRectF Player::MapBox(int left, int top, int right, int bottom) const
{
    return QRectF(Map(left, top), Map(right, bottom)).normalized();
}

void Player::Charge(const QRectF& bounds, std::int64_t pixelCost)
{
    budget_.ChargeBox(bounds, PenPixels() + 2, pixelCost);
}

void Player::ChargeFill(const QPainterPath& path)
{
    budget_.ChargeFill(path, PenPixels() + 2, BrushPixelCost());
}

void Player::ChargeStroke(const QPainterPath& path)
{
    budget_.ChargeStroke(path, PenPixels(), state_.pen.style & PS_STYLE_MASK);
}

double Player::PenPixels() const
{
    if ((state_.pen.style & PS_STYLE_MASK) == PS_NULL)
        return 0;
    const double limit = 2.0 * std::max(canvas_.width(), canvas_.height());
    return std::clamp(MapLengthX(state_.pen.width), 1.0, limit);
}

void Player::UsePen()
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
    qpen.setStyle(style <= PS_DASHDOTDOT ? dashes[style] : Qt::SolidLine);
    const int cap = pen.style & PS_ENDCAP_MASK;
    qpen.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
    const int join = pen.style & PS_JOIN_MASK;
    qpen.setJoinStyle(join == PS_JOIN_BEVEL   ? Qt::BevelJoin
                      : join == PS_JOIN_MITER ? Qt::MiterJoin
                                              : Qt::RoundJoin);
    painter_.setPen(qpen);
}

bool Player::HasBrush() const
{
    const Brush& brush = state_.brush;
    return brush.style == BS_SOLID || brush.style == BS_HATCHED || !brush.pattern.isNull();
}

std::int64_t Player::BrushPixelCost() const
{
    const Brush& brush = state_.brush;
    if (!brush.pattern.isNull())
        return kPatternPixelCost;
    if (brush.style == BS_HATCHED)
        return kPatternPixelCost + (state_.bkMode == OPAQUE ? 1 : 0);
    return 1;
}

void Player::UseBrush()
{
    const Brush& brush = state_.brush;
    if (!brush.pattern.isNull()) {
        painter_.setBrush(QBrush(brush.pattern));
    } else if (brush.style == BS_SOLID) {
        painter_.setBrush(brush.color);
    } else if (brush.style == BS_HATCHED) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        painter_.setBrush(QBrush(brush.color, brush.hatch >= 0 && brush.hatch <= HS_DIAGCROSS
                                                  ? hatches[brush.hatch]
                                                  : Qt::SolidPattern));
    } else {
        painter_.setBrush(Qt::NoBrush);
    }
}

// Fills a figure and draws its outline. A hatched brush on an opaque background first lays the
// background colour, as the hatch leaves the gaps between its lines to the background.
void Player::DrawFigure(const QPainterPath& fill, const QPainterPath& outline)
{
    ChargeFill(fill);
    ChargeStroke(outline);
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

void Player::DrawClosed(const QPainterPath& path)
{
    DrawFigure(path, path);
}

// A box-shaped figure covers the pixels from its left-top corner up to, not including, its
// right-bottom corner: the outline runs just inside that area, around the fill. Without an
// outline the fill covers the whole area, so figures that share an edge meet without a seam.
template <class Shape>
void Player::DrawInBox(const QRectF& box, Shape shape)
{
    const double inset = std::min({PenPixels(), box.width(), box.height()}) / 2;
    DrawClosed(shape(box.adjusted(inset, inset, -inset, -inset)));
}

void Player::Record(std::uint16_t function, std::uint32_t words, Reader& in)
{
    if (CreatesObject(function)) {
        Pay(kObjectCost);
        Create(function, in);
        return;
    }
    switch (function) {
    case META_SAVEDC:
        Pay(kObjectCost);
        if (static_cast<int>(saved_.size()) >= limits_.maxSavedStates)
            Malformed("the drawing states are saved too deeply");
        saved_.push_back(state_);
        return;
    case META_RESTOREDC:
        Restore(in.I16());
        return;
    case META_SETWINDOWORG:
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
        Delete(in.U16());
        return;
    default:
        break;
    }
    if (!Mapped())
        return;
    if (Draws(function))
        Pay(kDrawCost);
    Draw(function, words, in);
}

void Player::Draw(std::uint16_t function, std::uint32_t words, Reader& in)
{
    switch (function) {
    case META_MOVETO: {
        const int y = in.I16();
        state_.position = Map(in.I16(), y);
        return;
    }
    case META_LINETO: {
        const int y = in.I16();
        const QPointF to = Map(in.I16(), y);
        QPainterPath line(state_.position);
        line.lineTo(to);
        ChargeStroke(line);
        UsePen();
        painter_.drawLine(state_.position, to);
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

std::optional<Object>& Player::Slot(std::uint16_t index)
{
    if (index >= objects_.size())
        Malformed("an object index lies outside the object table");
    return objects_[index];
}

// A new object takes the lowest free slot of the table. The free slots are kept in a heap, so that
// a file that fills a table of 65,535 slots and then deletes and creates in its last one costs a
// step per level of the heap, not one per slot (5 s, when each new object looked for its slot).
std::optional<Object>* Player::FreeSlot()
{
    if (freeSlots_.empty())
        Malformed("more objects than the object table holds");
    std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    const std::uint16_t index = freeSlots_.back();
    freeSlots_.pop_back();
    return &objects_[index];
}

void Player::Delete(std::uint16_t index)
{
    std::optional<Object>& slot = Slot(index);
    if (!slot)
        return;
    slot.reset();
    freeSlots_.push_back(index);
    std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
}

void Player::Create(std::uint16_t function, Reader& in)
{
    std::optional<Object>* const free = FreeSlot();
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
        if (brush.pattern.isNull())
            brush.style = BS_NULL;
        *free = brush;
        return;
    }
    default:
        *free = Unused{};
        return;
    }
}

Font Player::ReadFont(Reader& in)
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
    const std::size_t length = std::min<std::size_t>(in.Remaining(), 32);
    const auto* name = reinterpret_cast<const char*>(in.Here());
    font.face = QString::fromLatin1(name, static_cast<qsizetype>(strnlen(name, length)));
    return font;
}

void Player::Select(std::uint16_t index)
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

void Player::Restore(int which)
{
    const std::optional<int> target = RestoredDepth(which, static_cast<int>(saved_.size()));
    if (!target)
        return;
    state_ = saved_[static_cast<std::size_t>(*target)];
    saved_.resize(static_cast<std::size_t>(*target));
}

QPolygonF Player::ReadPoints(Reader& in, std::size_t count)
{
    in.Need(count * 4);
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const int x = in.I16();
        points.append(Map(x, in.I16()));
    }
    return points;
}

Qt::FillRule Player::FillRule() const
{
    return state_.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
}

void Player::Poly(bool closed, Reader& in)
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
        QPainterPath line;
        line.addPolygon(points);
        ChargeStroke(line);
        UsePen();
        painter_.drawPolyline(points);
    }
}

void Player::PolyPolygon(Reader& in)
{
    const std::size_t polygons = in.U16();
    in.Need(polygons * 2);
    std::vector<std::size_t> counts(polygons);
    std::size_t total = 0;
    for (auto& count : counts)
        total += count = in.U16();
    in.Need(total * 4);
    // The polygons are paid for before the figure is built.
    Pay(static_cast<std::int64_t>(total + polygons * kPolygonCost));
    QPainterPath path;
    path.setFillRule(FillRule());
    for (const std::size_t count : counts) {
        if (count < 2) {
            in.Skip(count * 4); // a polygon of one point covers nothing
            continue;
        }
        path.addPolygon(ReadPoints(in, count));
        path.closeSubpath();
    }
    DrawClosed(path);
}

// The start and end points lie on rays from the centre; the figure runs counter-clockwise on the
// picture from the first ray to the second, a whole turn when the two rays are the same.
void Player::ArcFigure(std::uint16_t function, Reader& in)
{
    const int yEnd = in.I16(), xEnd = in.I16(), yStart = in.I16(), xStart = in.I16();
    const int bottom = in.I16(), right = in.I16(), top = in.I16(), left = in.I16();
    const QRectF box = MapBox(left, top, right, bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QPointF centre = box.center();
    const auto angle = [&](QPointF p) {
        const double a = std::atan2(-(p.y() - centre.y()) / box.height(), (p.x() - centre.x()) / box.width());
        return a * 180.0 / std::numbers::pi;
    };
    const double start = angle(Map(xStart, yStart));
    double sweep = angle(Map(xEnd, yEnd)) - start;
    while (sweep <= 0)
        sweep += 360;
    const auto shape = [function, start, sweep](const QRectF& b) {
        QPainterPath path;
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
    if (function == META_ARC) {
        const double inset = std::min({PenPixels(), box.width(), box.height()}) / 2;
        const QPainterPath path = shape(box.adjusted(inset, inset, -inset, -inset));
        ChargeStroke(path);
        UsePen();
        if (painter_.pen().style() != Qt::NoPen)
            painter_.strokePath(path, painter_.pen());
    } else {
        DrawInBox(box, shape);
    }
}

// The picture with its coverage, row by row as MatteRow makes it.
QImage Matte(const QImage& onWhite, const QImage& onBlack)
{
    QImage out(onWhite.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        MatteRow(reinterpret_cast<const std::uint32_t*>(onWhite.constScanLine(y)),
                 reinterpret_cast<const std::uint32_t*>(onBlack.constScanLine(y)),
                 reinterpret_cast<std::uint32_t*>(out.scanLine(y)), out.width());
    return out;
}

} // namespace wmf

QSize WmfNaturalSize(const QByteArray& bytes, const WmfLimits& limits)
{
    return wmf::ReadHeader(bytes, limits).size;
}

QImage PlayWmf(const QByteArray& bytes, const WmfLimits& limits, QSize size)
{
    wmf::Header header = wmf::ReadHeader(bytes, limits);
    if (!size.isEmpty())
        header.size = size;
    if (static_cast<std::int64_t>(header.size.width()) * header.size.height() > limits.maxPixels)
        wmf::Malformed("the picture is too large (" + std::to_string(header.size.width()) + " x " +
                       std::to_string(header.size.height()) + ")");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t start = wmf::kPlaceableHeaderBytes + wmf::kMetaHeaderBytes;
    // A metafile draws on whatever lies under it: what it leaves alone must stay see-through. It is
    // played once on white and once on black; a pixel the file covered is the same in both, one it
    // left alone is white in one and black in the other, and one it mixed with the ground (raster
    // operations, the masks of clip-art bitmaps) tells its coverage by how far the two differ. The
    // bitmaps the first play decodes serve the second.
    wmf::DecodedBitmaps bitmaps;
    const auto play = [&](QColor ground) {
        wmf::Reader records(data + start, static_cast<std::size_t>(bytes.size()) - start);
        wmf::Player player(header, limits, ground, bitmaps);
        return player.Play(records);
    };
    const QImage onWhite = play(Qt::white);
    const QImage onBlack = play(Qt::black);
    return wmf::Matte(onWhite, onBlack);
}

} // namespace fendra
