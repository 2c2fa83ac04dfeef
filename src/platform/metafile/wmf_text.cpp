// The metafile player's text records: the font, the alignment, the background and the spacing.

#include <QFontMetricsF>
#include <QStringDecoder>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "platform/metafile/wmf_player_impl.h"

namespace fendra::wmf {

QString Player::Decode(const unsigned char* bytes, std::size_t length) const
{
    const QByteArray raw(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
    if (state_.font.charset == SHIFTJIS_CHARSET) {
        QStringDecoder decoder("Shift_JIS");
        if (decoder.isValid())
            return decoder.decode(raw);
    }
    return QString::fromLatin1(raw);
}

QString Player::Face() const
{
    return state_.font.face.isEmpty() ? QStringLiteral("Sans Serif") : state_.font.face;
}

QFont Player::MakeFont() const
{
    const Font& f = state_.font;
    QFont font(Face());
    // A negative height is the height of the characters, a positive one that of the whole cell.
    double pixels = f.height == 0 ? 12.0 : MapLengthY(f.height);
    pixels = std::clamp(pixels, 1.0, kMaxFontPixels);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    if (f.height > 0) {
        const double cell = QFontMetricsF(font).height();
        if (cell > 0)
            font.setPixelSize(
                std::max(1, static_cast<int>(std::lround(std::min(pixels * pixels / cell, kMaxFontPixels)))));
    }
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

void Player::TextOut(Reader& in)
{
    const int length = in.I16();
    if (length < 0)
        Malformed("a negative text length");
    const std::size_t padded = (static_cast<std::size_t>(length) + 1) & ~std::size_t{1};
    in.Need(padded);
    const unsigned char* text = in.Here();
    in.Skip(padded);
    const int y = in.I16();
    DrawText(Map(in.I16(), y), Decode(text, static_cast<std::size_t>(length)), {});
}

void Player::ExtTextOut(Reader& in)
{
    const int y = in.I16(), x = in.I16();
    const int length = in.I16();
    const int options = in.U16();
    if (length < 0)
        Malformed("a negative text length");
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
        const int left = in.I16(), top = in.I16(), right = in.I16(), bottom = in.I16();
        if (options & ETO_OPAQUE) {
            const QRectF box = MapBox(left, top, right, bottom);
            Charge(box);
            painter_.fillRect(box, state_.bkColor);
        }
    }
    const std::size_t padded = (static_cast<std::size_t>(length) + 1) & ~std::size_t{1};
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

void Player::DrawText(QPointF at, const QString& text, const std::vector<double>& advances)
{
    // Text needs the window system's fonts; without them (a bare decoding run) it is left out.
    if (!haveFonts_ || text.isEmpty())
        return;
    const bool spaced = advances.size() == static_cast<std::size_t>(text.size());
    // Finding the font and laying the text out cost the same for the smallest text, and each glyph
    // drawn on its own, at its spacing, is laid out on its own.
    Pay(kTextCost + static_cast<std::int64_t>(text.size()) * (spaced ? kSpacedGlyphCost : kGlyphCost));
    // The system looks the face up, and makes an engine for the font, the first time each is used.
    budget_.PayFace(Face());
    const QFont font = MakeFont();
    const int fontNumber = budget_.PayFont(font);
    const QFontMetricsF metrics(font);
    double width = 0;
    if (spaced)
        for (const double advance : advances)
            width += advance;
    else
        width = metrics.horizontalAdvance(text);
    const bool update = state_.textAlign & TA_UPDATECP;
    if (update)
        at = state_.position;
    const int horizontal = state_.textAlign & TA_HORIZONTAL_MASK;
    const int vertical = state_.textAlign & TA_VERTICAL_MASK;
    const double dx = horizontal == TA_RIGHT ? -width : horizontal == TA_CENTER ? -width / 2 : 0;
    const double baseline = vertical == TA_BASELINE ? 0
                            : vertical == TA_BOTTOM ? -metrics.descent()
                                                    : metrics.ascent();
    const QRectF cell(dx, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    QTransform place;
    place.translate(at.x(), at.y());
    place.rotate(-state_.font.escapement / 10.0);
    // The background is filled where the cell lies once turned by the escapement.
    if (state_.bkMode == OPAQUE)
        Charge(place.mapRect(cell));
    // Each glyph is drawn in a box of its own at the font's size, wherever the spacing puts it: with
    // a spacing of 0 every glyph lands on the same spot and each is paid for again.
    const double canvas = static_cast<double>(canvas_.width()) * canvas_.height();
    double glyphs = 0;
    for (const QChar c : text) {
        const double box =
            std::min(canvas, std::max(metrics.horizontalAdvance(c), metrics.height() / 2) * metrics.height());
        budget_.PayGlyph(fontNumber, c.unicode(), font.pixelSize(), box);
        glyphs += box;
    }
    Pay(static_cast<std::int64_t>(std::min(glyphs * kGlyphPixelCost, 1e15)));

    painter_.save();
    painter_.setTransform(place);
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
    painter_.restore();
    if (update)
        state_.position = at + QPointF(width, 0);
}

} // namespace fendra::wmf
