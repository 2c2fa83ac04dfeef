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

#include "platform/pictures/qt_wmf_player.h"
#include "platform/pictures/wmf_records.h"

namespace fendra::wmf {

// Device coordinates are kept well inside what the raster engine handles exactly.
inline constexpr double kCoordinateLimit = 1 << 22;
// Fonts larger than this many pixels are drawn at this size.
inline constexpr double kMaxFontPixels = 4096;
// The drawing work every record pays, in the units of WmfLimits::maxWork, whatever it draws: up
// to 25 ns to read and follow (a move, which maps its point).
inline constexpr std::int64_t kRecordCost = 128;
// Creating an object or saving the drawing state copies a record that may hold a name and a
// pattern: creating and deleting a pen takes 48 ns, against 12 ns for a record that is skipped.
inline constexpr std::int64_t kObjectCost = 128;
// A record that draws sets up the painter and builds its figure, whatever that covers: 0.4 us for
// an empty rectangle or a line going nowhere, 0.75 to 1.1 us for a polygon of two points (on an
// idle and on a busy machine).
inline constexpr std::int64_t kDrawCost = 3072;
// Filling a pixel with a hatch or a bitmap pattern costs up to this many solid fill pixels: a hatch
// takes up to 4.9 ns a pixel, a pattern of one pixel 10 ns, against 0.3 ns for a solid colour.
inline constexpr std::int64_t kPatternPixelCost = 32;
// A text costs this much to find its font and lay it out (5.6 us for one glyph), each glyph this
// much more (0.5 us), or when the spacing places each glyph on its own, this much (2.3 us) ...
inline constexpr std::int64_t kTextCost = 16384;
inline constexpr std::int64_t kGlyphCost = 2048;
inline constexpr std::int64_t kSpacedGlyphCost = 8192;
// ... and each of a glyph's pixels this many fill pixels: its outline is built and scanned at the
// font's size.
inline constexpr std::int64_t kGlyphPixelCost = 8;
// Stepping one edge through one row of a scan costs this many fill pixels.
inline constexpr std::int64_t kEdgeRowCost = 64;
// The scan converter that fills a figure keeps, for each row, a search tree of the places where
// edges cross it, and the tree is not balanced: edges met in order across the row make it a list
// that each new crossing walks to its end. So a row that k edges cross may cost k * k / 2 steps,
// at most k times its width, and each step this much (3 ns): a comb of 1,000 teeth over 256 rows
// takes 1.5 s, the same teeth in another order 16 ms.
inline constexpr std::int64_t kCrossingStepCost = 8;
// Each segment of a pen wider than a pixel costs this much for its join or its caps, which are
// laid as curves: a line of 2 pixels at 3 pixels wide, with its two round caps, takes 1.85 us.
inline constexpr std::int64_t kJoinCost = 4096;
// Each dash of a pen wider than a pixel costs this much: a dot of a dotted line of 3 pixels with
// its round caps takes 4.5 us, whatever the pen's width.
inline constexpr std::int64_t kDashCost = 16384;
// Each polygon of a figure of several costs this much: one of two points takes 0.45 us to read, add
// and scan, and 65,535 polygons of one point took 4 ms, for one unit each, when they were still read.
inline constexpr std::int64_t kPolygonCost = 1024;
// Decoding a bitmap costs this much, then this much for each of its pixels and, when it is
// run-length encoded, for each run: setting up the reader takes 5 us whatever the bitmap holds, a
// 4096 x 4096 bitmap of 32 bits takes 200 ms to copy out of the record and decode (24 bits: 130
// ms), and a run 46 to 57 ns. A bitmap is decoded once for both plays, so these count double
// against what one play draws.
inline constexpr std::int64_t kDibCost = 8192;
inline constexpr std::int64_t kDibPixelCost = 16;
inline constexpr std::int64_t kDibRunCost = 64;
// Stretching a bitmap into its target costs this much for each pixel of the target: up to 1.6 ns
// (a large bitmap shrunk), against 0.3 ns for a fill pixel. Combined with what lies under it by a
// raster operation it costs up to 9 ns (a tiny bitmap stretched over the picture).
inline constexpr std::int64_t kStretchPixelCost = 8;
inline constexpr std::int64_t kRasterOpPixelCost = 32;
// Mirroring a bitmap copies each of its pixels once.
inline constexpr std::int64_t kCopyPixelCost = 4;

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
    // The work a drawing costs, paid before it is drawn; a file that asks for too much is refused.
    void Pay(std::int64_t units);
    // Filling a box: the pixels covered, each at `pixelCost`.
    void Charge(const QRectF& bounds, std::int64_t pixelCost = 1);
    // Filling a figure: its box, and for every edge the rows it crosses, each of which the scan
    // has to step it through.
    void ChargeFill(const QPainterPath& path);
    // Outlining with the current pen: each segment covers its length by the pen's width, and its
    // rows as the edges of a fill do.
    void ChargeStroke(const QPainterPath& path);
    // The rows of the picture that the segment from a to b crosses, widened by `pad` each side.
    double RowsCrossed(QPointF a, QPointF b, double pad) const;
    // The scan converter's steps over the rows that the path's segments cross, each segment counted
    // `times` over its rows widened by `pad` each side.
    void ChargeCrossings(const QPainterPath& path, int times, double pad);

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
    std::int64_t work_ = 0;
    bool haveFonts_ = false;
};

// The picture with its coverage, from the same file played on white and on black.
QImage Matte(const QImage& onWhite, const QImage& onBlack);

} // namespace fendra::wmf
