// The dialog's dressing: the panel texture, the two markers, the preview still, the window icon
// and the pointer.

#include "pictures.h"

#include <QPainter>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QTransform>

#include <cmath>
#include <string>

#include "art.h"

namespace fendra::art {

namespace {

// Paints the dialog's small pictures and the program's icons. Marker, IconPicture and DesktopIcon
// draw in small logical units on an enlarged canvas, which BoxDown then averages to the final
// size. PanelTexture is computed pixel by pixel instead, and its mean colour becomes the ground of
// the markers. PreviewStill and IconPicture pass finished objects through Keyed before laying them
// over a background, whereas DesktopIcon draws the skull directly. No state is kept between calls.
constexpr int kPanelWidth = 563;
constexpr int kPanelHeight = 21;

// Averages square blocks of a supersampled picture into one pixel each.
QImage BoxDown(const QImage& big, int factor)
{
    // A remainder at the right or bottom edge is dropped, so the sides should be multiples of the
    // factor. The rows are read as QRgb, which needs a 32-bit format.
    const int w = big.width() / factor, h = big.height() / factor;
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < factor; ++sy) {
                const auto* line = reinterpret_cast<const QRgb*>(big.constScanLine(y * factor + sy));
                for (int sx = 0; sx < factor; ++sx) {
                    const QRgb p = line[x * factor + sx];
                    r += qRed(p), g += qGreen(p), b += qBlue(p), a += qAlpha(p);
                }
            }
            const int n = factor * factor;
            // Adding n / 2 rounds to the nearest value. The sums are of premultiplied colour, so
            // clear samples do not tint an edge: a block of 16 half covered in white gives (2040 +
            // 8) / 16 = 128 in all four channels, which is white at half alpha.
            out.setPixel(x, y, qRgba((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n, (a + n / 2) / n));
        }
    return out;
}

QColor PanelAverage()
{
    // The texture is drawn afresh on each call, and the means are rounded down.
    const QImage panel = PanelTexture();
    long long r = 0, g = 0, b = 0;
    for (int y = 0; y < panel.height(); ++y)
        for (int x = 0; x < panel.width(); ++x) {
            const QRgb p = panel.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    const long long n = static_cast<long long>(panel.width()) * panel.height();
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

// The object with its black surround made transparent, as the saver draws it.
QImage Keyed(const QImage& object)
{
    QImage keyed = object.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        // The test ignores alpha and matches exact black alone. KeyedDown lifts the object's own
        // channels to 16 or more, so dark parts of the skull do not turn into holes.
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0)
                line[x] = 0;
    }
    return keyed;
}

} // namespace

QImage PanelTexture()
{
    // Brushed satin: fine streaks along the rows over a slow, cloudy shading. Every noise here wraps
    // at the strip's own width and height, so copies laid side by side and one under the other meet
    // without a seam.
    QImage image(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    for (int y = 0; y < kPanelHeight; ++y)
        for (int x = 0; x < kPanelWidth; ++x) {
            const double u = static_cast<double>(x) / kPanelWidth;
            const double v = static_cast<double>(y) / kPanelHeight;
            // The two periods at the end equal the factors on u and v. Change them together, or
            // the strip no longer ends where its noise repeats. Along a row a streak cell is about
            // 15 pixels wide (563 / 38), while down the strip the noise moves a full cell per row,
            // which gives the streaks their direction.
            const double streak = ValueNoise(u * 38.0, v * 21.0, 81, 38, 21);
            const double grain = ValueNoise(u * 190.0, v * 21.0, 82, 190, 21);
            const double cloud = ValueNoise(u * 5.0, v * 1.0, 83, 5, 1);
            // Subtracting 0.5 centres the noise, so shading goes both ways around the base. At
            // shade 0 the pixel is (204, 205, 201).
            const double shade = 0.55 * (streak - 0.5) + 0.25 * (grain - 0.5) + 0.5 * (cloud - 0.5);
            const double base = 204.0 + 16.0 * shade;
            image.setPixel(x, y, qRgb(static_cast<int>(std::lround(base)), static_cast<int>(std::lround(base + 1.0)),
                                      static_cast<int>(std::lround(base - 3.0))));
        }
    return image;
}

QImage Marker(bool selected)
{
    constexpr int kFactor = 8;
    QImage big(13 * kFactor, 13 * kFactor, QImage::Format_ARGB32_Premultiplied);
    // The finished marker has no alpha, so its corners carry the panel's mean colour to blend in
    // with the texture.
    big.fill(PanelAverage());
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kFactor, kFactor);
    p.setPen(Qt::NoPen);
    // A sunken ring: shadowed at the top left, lit at the bottom right.
    QLinearGradient ring(QPointF(1.0, 1.0), QPointF(12.0, 12.0));
    ring.setColorAt(0.0, QColor(88, 88, 92));
    ring.setColorAt(1.0, QColor(250, 250, 250));
    p.setBrush(ring);
    p.drawEllipse(QRectF(0.5, 0.5, 12.0, 12.0));
    QRadialGradient well(QPointF(7.5, 7.5), 6.0);
    well.setColorAt(0.0, QColor(255, 255, 255));
    well.setColorAt(1.0, QColor(222, 222, 226));
    p.setBrush(well);
    // Ring, well and dot share the centre (6.5, 6.5); the well is 9 wide in a ring of 12, which
    // leaves a rim of 1.5.
    p.drawEllipse(QRectF(2.0, 2.0, 9.0, 9.0));
    if (selected) {
        QRadialGradient dot(QPointF(5.6, 5.4), 3.6);
        dot.setColorAt(0.0, QColor(140, 200, 255));
        dot.setColorAt(0.5, QColor(40, 110, 225));
        dot.setColorAt(1.0, QColor(16, 52, 150));
        p.setBrush(dot);
        p.drawEllipse(QRectF(3.7, 3.7, 5.6, 5.6));
    }
    // Painting has to be finished before BoxDown reads the pixels.
    p.end();
    return BoxDown(big, kFactor).convertToFormat(QImage::Format_RGB32);
}

QImage PreviewStill(const QImage& background, const QImage& object)
{
    // The aspect ratio is ignored so that the still fills 152 x 112 exactly; a 512 x 384
    // background is stretched very slightly in width.
    QImage still = background.scaled(152, 112, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    const QImage sprite = Keyed(object);
    struct Placement {
        double x, y, size, angle, opacity;
        QColor tint;
    };
    // A moment of the saver: a few objects at their own size, spin and fade.
    const Placement sprites[] = {
        {40.0, 36.0, 38.0, -18.0, 0.95, QColor(255, 255, 255)}, {108.0, 28.0, 26.0, 24.0, 0.75, QColor(255, 200, 200)},
        {118.0, 80.0, 34.0, 8.0, 0.9, QColor(200, 255, 220)},   {62.0, 86.0, 22.0, -40.0, 0.6, QColor(210, 220, 255)},
        {20.0, 92.0, 16.0, 50.0, 0.5, QColor(255, 240, 200)},
    };
    QPainter p(&still);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Placement& s : sprites) {
        // Painting on this copy detaches it, so sprite keeps its colours for the next placement
        // and its alpha for the step below.
        QImage tinted = sprite;
        QPainter tint(&tinted);
        // Multiplying scales the channels: under the tint (255, 200, 200) a green of 240 becomes
        // 188, and white changes nothing. The fill also colours the clear surround, so the
        // sprite's alpha is applied again afterwards to cut it away.
        tint.setCompositionMode(QPainter::CompositionMode_Multiply);
        tint.fillRect(tinted.rect(), s.tint);
        tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        tint.drawImage(0, 0, sprite);
        tint.end();
        // Saving and restoring keeps one sprite's shift, turn and opacity from adding to the next.
        p.save();
        p.translate(s.x, s.y);
        p.rotate(s.angle);
        p.setOpacity(s.opacity);
        // The square is centred on the origin, so it turns about its own middle and x, y give its
        // centre.
        p.drawImage(QRectF(-s.size / 2.0, -s.size / 2.0, s.size, s.size), tinted);
        p.restore();
    }
    p.end();
    return still;
}

namespace {

// The icon's night sky: a rounded square with a few stars, on a 32 x 32 canvas.
void PaintIconSky(QPainter& p)
{
    // The pen outlines the rounded square and is switched off before the stars. The caller must
    // already have scaled the painter to 32 units a side.
    p.setPen(QPen(QColor(150, 170, 230), 0.8));
    QRadialGradient sky(QPointF(12.0, 10.0), 26.0);
    sky.setColorAt(0.0, QColor(70, 60, 150));
    sky.setColorAt(0.6, QColor(22, 24, 70));
    sky.setColorAt(1.0, QColor(8, 10, 36));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(1.0, 1.0, 30.0, 30.0), 6.0, 6.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    const QPointF stars[] = {{5.5, 6.0}, {26.0, 5.0}, {27.0, 24.0}, {6.0, 26.5}, {17.0, 3.5}};
    for (const QPointF& s : stars)
        p.drawEllipse(s, 0.55, 0.55);
}

} // namespace

QImage IconPicture()
{
    constexpr int kFactor = 4;
    QImage big(32 * kFactor, 32 * kFactor, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kFactor, kFactor);
    PaintIconSky(p);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 64-pixel skull is enlarged to 96 canvas pixels here and comes out 24 wide after BoxDown.
    p.drawImage(QRectF(4.0, 4.0, 24.0, 24.0), Keyed(GlassSkull()));
    p.end();
    // Leaving the premultiplied format restores plain colour values, which IcoFile reads together
    // with the alpha.
    return BoxDown(big, kFactor).convertToFormat(QImage::Format_ARGB32);
}

QImage DesktopIcon(int size)
{
    constexpr int kFactor = 4;
    QImage big(size * kFactor, size * kFactor, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 32-unit drawing onto the canvas: size 48 gives 192 pixels, or 6 per unit.
    p.scale(size * kFactor / 32.0, size * kFactor / 32.0);
    PaintIconSky(p);
    // The skull fills the same 24 x 24 square as in the window icon.
    p.translate(4.0, 4.0);
    // The shift comes before this scale, so it counts in icon units; the skull's 64 units then
    // shrink to 24.
    p.scale(24.0 / 64.0, 24.0 / 64.0);
    PaintGlassSkull(p);
    p.end();
    return BoxDown(big, kFactor).convertToFormat(QImage::Format_ARGB32);
}

std::vector<int> PointerPixels()
{
    // '#' black outline, '.' white, ' ' transparent; the fingertip is the hot spot (12, 10).
    static const char* const rows[] = {
        "           ###", "          #...#", "          #...#", "          #...#", "          #...#",
        "          #...####", "          #...#...####", "          #...#...#...###", "          #...#...#...#..#",
        "          #...#...#...#..#", "    ##    #...#...#...#..#", "   #..#   #..............#",
        "   #...#  #..............#", "    #...# #..............#", "     #...##..............#",
        "      #..................#", "       #.................#", "        #...............#",
        "         #..............#", "          #............#", "          #............#",
        "          ##############",
    };
    // Starting from zero leaves whatever the rows do not reach transparent, including the space
    // after a short row.
    std::vector<int> pixels(32 * 32, 0);
    constexpr int kTop = 10;
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        const std::string row = rows[r];
        for (int x = 0; x < static_cast<int>(row.size()) && x < 32; ++x)
            pixels[(kTop + r) * 32 + x] = row[x] == '#' ? 1 : row[x] == '.' ? 2 : 0;
    }
    return pixels;
}

} // namespace fendra::art
