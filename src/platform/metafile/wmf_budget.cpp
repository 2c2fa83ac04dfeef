/*
 * Keeps a running total of drawing work and rejects the file once it passes the limit. Boxes,
 * fills and strokes are priced from their geometry against the canvas size, and their charges all
 * end in Pay. Faces, fonts and small glyphs are remembered, so a repeat within the same budget is
 * free. PayFont has to come before PayGlyph, which needs its number.
 */
#include "platform/metafile/wmf_budget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/metafile/wmf_records.h"
#include "platform/metafile/wmf_scan_cost.h"

namespace fendra::wmf {

void WorkBudget::Pay(std::int64_t units)
{
    // The sum is kept even when it fails, so later charges fail too; reaching the limit exactly
    // still passes.
    spent_ += units;
    if (spent_ > limit_)
        Malformed("the file asks for more drawing than any picture needs");
}

void WorkBudget::ChargeBox(const QRectF& bounds, double pad, std::int64_t pixelCost)
{
    // Padding gives a flat line an area: 100 pixels long with a pad of 2, well inside the canvas,
    // it counts 104 x 4 = 416 pixels.
    const QRectF covered = bounds.adjusted(-pad, -pad, pad, pad).intersected(QRectF(QPointF(0, 0), QSizeF(canvas_)));
    if (!covered.isEmpty())
        Pay(static_cast<std::int64_t>(covered.width() * covered.height()) * pixelCost);
}

namespace {

std::vector<PathPoint> Points(const QPainterPath& path)
{
    std::vector<PathPoint> points;
    points.reserve(static_cast<std::size_t>(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A curve's control points go in as ordinary points.
        points.push_back({e.x, e.y, e.isMoveTo()});
    }
    return points;
}

} // namespace

void WorkBudget::ChargeFill(const QPainterPath& path, double pad, std::int64_t pixelCost)
{
    ChargeBox(path.boundingRect(), pad, pixelCost);
    const double rows = EdgeRows(Points(path), Size{canvas_.width(), canvas_.height()});
    // The cap keeps the cast to an integer defined and the sum far from overflow, yet lies far
    // above the default limit.
    Pay(static_cast<std::int64_t>(std::min(rows * kEdgeRowCost, 1e15)));
    ChargeCrossings(path, 1, 0);
}

void WorkBudget::ChargeStroke(const QPainterPath& path, double pen, int style)
{
    if (style == PS_NULL)
        return;
    const double units = StrokeUnits(Points(path), pen, style, Size{canvas_.width(), canvas_.height()});
    Pay(static_cast<std::int64_t>(std::min(units, 1e15)));
    // A pen wider than a pixel is drawn by filling its outline: each segment's two sides, and the
    // join or cap at its end, cross the rows the segment covers, widened by half the pen.
    if (pen > 1)
        ChargeCrossings(path, 4, pen / 2 + 1);
}

void WorkBudget::ChargeCrossings(const QPainterPath& path, int times, double pad)
{
    const QRectF bounds = path.boundingRect();
    const double steps = CrossingSteps(Points(path), bounds.top(), bounds.bottom(),
                                       Size{canvas_.width(), canvas_.height()}, times, pad);
    Pay(static_cast<std::int64_t>(std::min(steps * kCrossingStepCost, 1e15)));
}

void WorkBudget::PayFace(const QString& face)
{
    if (!faces_.contains(face)) {
        faces_.insert(face);
        Pay(kFaceCost + static_cast<std::int64_t>(face.size()) * kFaceLetterCost);
    }
}

int WorkBudget::PayFont(const QFont& font)
{
    const QString key = font.key();
    if (const auto found = fonts_.constFind(key); found != fonts_.cend())
        return *found;
    Pay(kFontCost);
    // Entries are never removed, so the count before inserting is a unique number: 0, 1, 2 and so
    // on.
    const int number = static_cast<int>(fonts_.size());
    fonts_.insert(key, number);
    return number;
}

void WorkBudget::PayGlyph(int font, char16_t glyph, int pixelSize, double box)
{
    if (pixelSize >= kCachedGlyphPixels) {
        Pay(static_cast<std::int64_t>(pixelSize) * kOutlineGlyphCost);
        return;
    }
    // The glyph fills the low 16 bits and the font the bits above, so pairs cannot collide: font 1
    // with glyph 0x41 gives 0x10041.
    if (glyphs_.insert((static_cast<std::uint64_t>(font) << 16) | glyph).second)
        Pay(kNewGlyphCost + static_cast<std::int64_t>(box * kNewGlyphPixelCost));
}

} // namespace fendra::wmf
