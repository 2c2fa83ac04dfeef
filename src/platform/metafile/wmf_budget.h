#pragma once
// The metafile player's budget of drawing work: the account that one play pays what each kind of
// drawing costs (wmf_costs.h) into before it draws; a file that asks for more than the limit is
// refused.

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QString>

#include <cstdint>
#include <unordered_set>

#include "platform/metafile/wmf_costs.h"

namespace fendra::wmf {

class WorkBudget {
public:
    // The account of one play over a picture of `canvas` pixels.
    WorkBudget(std::int64_t limit, QSize canvas) : limit_(limit), canvas_(canvas) {}

    // Pays for a drawing before it is drawn; fails once the play has asked for more than the limit.
    void Pay(std::int64_t units);
    // What may still be paid.
    std::int64_t Left() const { return limit_ - spent_; }

    // Filling a box: the pixels covered, widened by `pad` each side, each at `pixelCost`.
    void ChargeBox(const QRectF& bounds, double pad, std::int64_t pixelCost);
    // Filling a figure: its box, and for every edge the rows it crosses, each of which the scan has to
    // step it through.
    void ChargeFill(const QPainterPath& path, double pad, std::int64_t pixelCost);
    // Outlining with a pen `pen` pixels wide of style `style` (PS_SOLID to PS_NULL): each segment
    // covers its length by the pen's width, and its rows as the edges of a fill do.
    void ChargeStroke(const QPainterPath& path, double pen, int style);

    // A text's face, before its font is made: the look-up the first time the play meets it.
    void PayFace(const QString& face);
    // The font made for a text, before it is measured: an engine the first time the play meets its
    // size, weight and slant. Returns the font's number for PayGlyph.
    int PayFont(const QFont& font);
    // One glyph of `font` (PayFont's number) at `pixelSize`, in a box of `box` pixels: rendered the
    // first time, or filled from its outline every time when it is too large for the cache.
    void PayGlyph(int font, char16_t glyph, int pixelSize, double box);

private:
    // The scan converter's steps over the rows that the path's segments cross, each segment counted
    // `times` over its rows widened by `pad` each side.
    void ChargeCrossings(const QPainterPath& path, int times, double pad);

    std::int64_t limit_;
    std::int64_t spent_ = 0;
    QSize canvas_;
    QSet<QString> faces_;
    QHash<QString, int> fonts_;
    std::unordered_set<std::uint64_t> glyphs_; // font number and glyph
};

} // namespace fendra::wmf
