#include "platform/metafile/wmf_budget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/metafile/wmf_records.h"

namespace fendra::wmf {

void WorkBudget::Pay(std::int64_t units)
{
    spent_ += units;
    if (spent_ > limit_)
        Malformed("the file asks for more drawing than any picture needs");
}

void WorkBudget::ChargeBox(const QRectF& bounds, double pad, std::int64_t pixelCost)
{
    const QRectF covered = bounds.adjusted(-pad, -pad, pad, pad).intersected(QRectF(QPointF(0, 0), QSizeF(canvas_)));
    if (!covered.isEmpty())
        Pay(static_cast<std::int64_t>(covered.width() * covered.height()) * pixelCost);
}

double WorkBudget::RowsCrossed(QPointF a, QPointF b, double pad) const
{
    const double top = std::max(0.0, std::min(a.y(), b.y()) - pad);
    const double bottom = std::min(static_cast<double>(canvas_.height()), std::max(a.y(), b.y()) + pad);
    return std::max(0.0, bottom - top) + 1;
}

void WorkBudget::ChargeFill(const QPainterPath& path, double pad, std::int64_t pixelCost)
{
    ChargeBox(path.boundingRect(), pad, pixelCost);
    double rows = 0;
    for (int i = 1; i < path.elementCount(); ++i)
        rows += RowsCrossed(path.elementAt(i - 1), path.elementAt(i), 1);
    Pay(static_cast<std::int64_t>(std::min(rows * kEdgeRowCost, 1e15)));
    ChargeCrossings(path, 1, 0);
}

void WorkBudget::ChargeStroke(const QPainterPath& path, double pen, int style)
{
    if (style == PS_NULL)
        return;
    const double canvas = static_cast<double>(canvas_.width()) * canvas_.height();
    const double diagonal = std::hypot(canvas_.width(), canvas_.height());
    // A pen wider than a pixel lays each dash as a figure of its own, with its caps; only the dashes
    // on the picture are laid, and the closest pattern has one every three pen widths.
    const bool dashes = pen > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT;
    double units = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPointF a = path.elementAt(i - 1), b = path.elementAt(i);
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        // A segment covers at most the whole picture, however long and wide; the stroke around it
        // has its two long sides to step through the rows.
        units += std::min(canvas, (length + pen) * pen);
        units += 2 * RowsCrossed(a, b, pen) * kEdgeRowCost;
        if (pen > 1)
            units += kJoinCost;
        if (dashes)
            units += (std::min(length, diagonal) / (3 * pen) + 1) * kDashCost;
    }
    Pay(static_cast<std::int64_t>(std::min(units, 1e15)));
    // A pen wider than a pixel is drawn by filling its outline: each segment's two sides, and the
    // join or cap at its end, cross the rows the segment covers, widened by half the pen.
    if (pen > 1)
        ChargeCrossings(path, 4, pen / 2 + 1);
}

void WorkBudget::ChargeCrossings(const QPainterPath& path, int times, double pad)
{
    const QRectF bounds = path.boundingRect();
    const int height = canvas_.height();
    const int first = static_cast<int>(std::clamp(std::floor(bounds.top() - pad), 0.0, double(height)));
    const int last = static_cast<int>(std::clamp(std::ceil(bounds.bottom() + pad), -1.0, double(height - 1)));
    if (last < first)
        return;
    // How many edges cross each row, from where each edge starts and ends.
    std::vector<std::int64_t> starts(static_cast<std::size_t>(last - first + 2));
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element a = path.elementAt(i - 1), b = path.elementAt(i);
        if (b.isMoveTo())
            continue;
        // An edge crosses the rows whose centres lie between its ends.
        const double top = std::min(a.y, b.y) - pad, bottom = std::max(a.y, b.y) + pad;
        const int from = static_cast<int>(std::clamp(std::ceil(top - 0.5), double(first), double(last + 1)));
        const int to = static_cast<int>(std::clamp(std::floor(bottom - 0.5), double(first - 1), double(last)));
        if (to < from)
            continue;
        starts[static_cast<std::size_t>(from - first)] += times;
        starts[static_cast<std::size_t>(to - first + 1)] -= times;
    }
    // The places of a row hold one node each, crossings at one place sharing it; within the
    // picture's width and one place beyond each side.
    const double places = canvas_.width() + 2.0;
    double steps = 0;
    std::int64_t crossing = 0;
    for (int row = first; row <= last; ++row) {
        crossing += starts[static_cast<std::size_t>(row - first)];
        const double k = static_cast<double>(crossing);
        steps += k <= places ? k * (k - 1) / 2 : places * (places - 1) / 2 + (k - places) * places;
    }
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
    if (glyphs_.insert((static_cast<std::uint64_t>(font) << 16) | glyph).second)
        Pay(kNewGlyphCost + static_cast<std::int64_t>(box * kNewGlyphPixelCost));
}

} // namespace fendra::wmf
