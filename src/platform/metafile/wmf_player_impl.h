#pragma once
// The inner parts of the metafile player, shared by its source files: the drawing objects, the drawing
// state that the records change and the player that draws them.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/metafile/wmf_budget.h"
#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_records.h"

namespace fendra::wmf {

struct Pen {
    int style = PS_SOLID;
    int width = 0;
    QColor color = Qt::black;
};

struct Brush {
    int style = BS_SOLID;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern; // a bitmap pattern brush, when it could be decoded
};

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

struct DrawingState {
    double orgX = 0, orgY = 0, extX = 1, extY = 1;
    int mapMode = 8;
    int bkMode = OPAQUE;
    QColor bkColor = Qt::white;
    QColor textColor = Qt::black;
    int polyFillMode = ALTERNATE;
    int textAlign = 0;
    Pen pen;
    Brush brush;
    Font font;
    QPointF position;
};

// The file's bitmaps, decoded once for both plays: the second play finds each bitmap the first
// decoded by where its record lies in the file. They hold at most WmfLimits::maxBitmapPixels.
struct DecodedBitmaps {
    std::map<const unsigned char*, QImage> byPlace;
    std::int64_t pixels = 0;
};

struct Header {
    int left = 0, top = 0, right = 0, bottom = 0;
    QSize size;
    int objectCount = 0;
};

QColor ReadColor(Reader& in);

class Player {
public:
    // The picture starts filled with `ground`; the bitmaps are shared with the other play.
    Player(const Header& header, const WmfLimits& limits, QColor ground, DecodedBitmaps& bitmaps);
    QImage Play(Reader& file);

private:
    // --- Mapping from the metafile's logical units to the picture's pixels.
    bool Mapped() const;
    std::pair<double, double> Scale() const;
    static double Clamp(double v);
    QPointF Map(int x, int y) const;
    double MapLengthX(int v) const;
    double MapLengthY(int v) const;
    QRectF MapBox(int left, int top, int right, int bottom) const;
    // What a drawing costs, paid to the budget before it is drawn: a file that asks for too much is
    // refused. Filling a box pays its pixels, each at `pixelCost`, widened by the pen; filling and
    // outlining a figure pay what the budget says they cost with the current brush and pen.
    void Pay(std::int64_t units) { budget_.Pay(units); }
    void Charge(const QRectF& bounds, std::int64_t pixelCost = 1);
    void ChargeFill(const QPainterPath& path);
    void ChargeStroke(const QPainterPath& path);

    // --- Pens, brushes and fonts.
    double PenPixels() const;
    void UsePen();
    bool HasBrush() const;
    // What filling one pixel with the current brush costs, its background included.
    std::int64_t BrushPixelCost() const;
    void UseBrush();
    void DrawFigure(const QPainterPath& fill, const QPainterPath& outline);
    void DrawClosed(const QPainterPath& path);
    template <class Shape>
    void DrawInBox(const QRectF& box, Shape shape);

    // --- The records.
    void Record(std::uint16_t function, std::uint32_t words, Reader& in);
    void Draw(std::uint16_t function, std::uint32_t words, Reader& in);
    std::optional<Object>& Slot(std::uint16_t index);
    std::optional<Object>* FreeSlot();
    void Delete(std::uint16_t index);
    void Create(std::uint16_t function, Reader& in);
    static Font ReadFont(Reader& in);
    void Select(std::uint16_t index);
    void Restore(int which);
    QPolygonF ReadPoints(Reader& in, std::size_t count);
    Qt::FillRule FillRule() const;
    void Poly(bool closed, Reader& in);
    void PolyPolygon(Reader& in);
    void ArcFigure(std::uint16_t function, Reader& in);

    // --- Text.
    QString Decode(const unsigned char* bytes, std::size_t length) const;
    // The face the font asks for, or the one a font without a face gets.
    QString Face() const;
    QFont MakeFont() const;
    void TextOut(Reader& in);
    void ExtTextOut(Reader& in);
    void DrawText(QPointF at, const QString& text, const std::vector<double>& advances);

    // --- Bitmaps.
    // A bitmap, decoded by whichever play meets it first.
    QImage DecodeDib(const unsigned char* data, std::size_t size);
    QImage ReadDib(const unsigned char* data, std::size_t size);
    void Bitmap(std::uint16_t function, std::uint32_t words, Reader& in);
    static bool DibIsBottomUp(const Reader& in);
    static std::optional<QPainter::CompositionMode> RasterMode(std::uint32_t rop);
    void PaintWithoutBitmap(std::uint32_t rop, const QRectF& target);

    const WmfLimits& limits_;
    QImage canvas_;
    QPainter painter_;
    std::vector<std::optional<Object>> objects_;
    std::vector<std::uint16_t> freeSlots_; // a heap, lowest on top
    DrawingState state_;
    std::vector<DrawingState> saved_;
    DecodedBitmaps& bitmaps_;
    WorkBudget budget_;
    bool haveFonts_ = false;
};

// The picture with its coverage, from the same file played on white and on black.
QImage Matte(const QImage& onWhite, const QImage& onBlack);

} // namespace fendra::wmf
