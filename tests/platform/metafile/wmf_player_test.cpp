// The metafile player: natural size, the records drawn at the right place, and hostile files refused.

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <span>
#include <string>

#include "platform/base/error.h"
#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_walk.h"
#include "wmf_builder.h"

namespace fendra {
namespace {

using testing::WmfBuilder;

// Pixels are compared with their alpha, so this transparent black never equals the opaque black
// that a file can paint.
const QRgb kClear = qRgba(0, 0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// The pixels of `image` equal to `colour`, as their bounding box; an empty box when there are none.
QRect BoxOf(const QImage& image, QRgb colour)
{
    // A default QRect is null, and uniting it with the first matching pixel gives just that pixel,
    // so no match at all leaves it empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

int CountOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// The pen must take slot 0 and the brush slot 1 for the two selections to fit, so call this before
// any other object is created. Outline and fill are both red, which makes the whole rectangle one
// colour to measure.
WmfBuilder& RedPenAndBrush(WmfBuilder& wmf)
{
    return wmf.Pen(0, 0, Qt::red).Brush(0, Qt::red).Select(0).Select(1);
}

TEST(WmfPlayer, NaturalSizeComesFromTheBoxAndTheUnitsPerInch)
{
    // 1440 units at 1440 to the inch is one inch, so 96 pixels; 720 units is half an inch, so 48.
    EXPECT_EQ(WmfNaturalSize(WmfBuilder(0, 0, 1440, 720, 1440).Bytes()), QSize(96, 48))
        << "one inch by half an inch at 96 dots per inch";
    EXPECT_EQ(WmfNaturalSize(WmfBuilder(-100, 50, 200, 250, 96).Bytes()), QSize(300, 200))
        << "a box away from the origin keeps its width and height";
    const QImage blank = PlayWmf(WmfBuilder(0, 0, 40, 30, 96).Bytes());
    EXPECT_EQ(blank.size(), QSize(40, 30)) << "the picture has the natural size";
    EXPECT_EQ(CountOf(blank, kClear), 40 * 30) << "a file that draws nothing gives a transparent picture";
}

// One way to describe the same red rectangle. The box and units per inch of each case must come to
// 100 x 50 pixels, which the test asserts for all of them.
struct RectangleCase {
    const char* name;
    int inch;
    int boxRight, boxBottom;
    // Writes the window records, if the case has any, ahead of the drawing.
    std::function<void(WmfBuilder&)> window;
    // In the units of the window, not in pixels; right and bottom lie just past the last pixel.
    int left, top, right, bottom;
    QRect expected;
};

class WmfRectangle : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(WmfRectangle, IsDrawnInRedAtItsPlaceAndSize)
{
    const RectangleCase& c = GetParam();
    WmfBuilder wmf(0, 0, static_cast<std::int16_t>(c.boxRight), static_cast<std::int16_t>(c.boxBottom),
                   static_cast<std::uint16_t>(c.inch));
    // The window goes in before the rectangle because records take effect in file order; one
    // placed after it would not move it.
    c.window(wmf);
    RedPenAndBrush(wmf).Rectangle(c.left, c.top, c.right, c.bottom);
    const QImage image = PlayWmf(wmf.Bytes());
    ASSERT_EQ(image.size(), QSize(100, 50)) << "natural size";
    EXPECT_EQ(BoxOf(image, kRed), c.expected) << "where the red rectangle lies";
    // The bounding box alone would accept a rectangle with holes in it, so the pixels are counted
    // too: 40 x 20 makes 800.
    EXPECT_EQ(CountOf(image, kRed), c.expected.width() * c.expected.height()) << "the rectangle is solid";
    EXPECT_EQ(CountOf(image, kClear), 100 * 50 - c.expected.width() * c.expected.height())
        << "everything else stays transparent";
}

// All four cases end at the same 40 x 20 pixels. With the window scaled by ten, 200 of 1000 units
// across 100 pixels is x = 20. With the origin at (-50, -25), the left edge -30 lies 20 units in
// and the top edge -15 lies 10 in. The last case swaps both pairs of corners, which must not shift
// or shrink the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, WmfRectangle,
    ::testing::Values(
        RectangleCase{"PixelUnits", 96, 100, 50, [](WmfBuilder&) {}, 20, 10, 60, 30, QRect(20, 10, 40, 20)},
        RectangleCase{"WindowScaledByTen", 960, 1000, 500,
                      [](WmfBuilder& w) { w.WindowOrg(0, 0).WindowExt(1000, 500); }, 200, 100, 600, 300,
                      QRect(20, 10, 40, 20)},
        RectangleCase{"WindowWithOrigin", 96, 100, 50,
                      [](WmfBuilder& w) { w.WindowOrg(-50, -25).WindowExt(100, 50); }, -30, -15, 10, 5,
                      QRect(20, 10, 40, 20)},
        RectangleCase{"CornersGivenBackwards", 96, 100, 50, [](WmfBuilder&) {}, 60, 30, 20, 10,
                      QRect(20, 10, 40, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WmfPlayer, FiguresWithoutAnOutlineFillTheirWholeBoxAndMeetWithoutASeam)
{
    WmfBuilder wmf(0, 0, 100, 50, 96);
    // Pen style 5 draws no outline, so the fill alone has to reach the edges of the box. The two
    // rectangles share x = 50, where a fill one pixel short would leave a gap.
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1).Rectangle(0, 0, 50, 50);
    // Slots 0 and 1 are still taken, so the blue brush lands in slot 2.
    wmf.Brush(0, Qt::blue).Select(2).Rectangle(50, 0, 100, 50);
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(BoxOf(image, kRed), QRect(0, 0, 50, 50)) << "the left half, every pixel of it";
    EXPECT_EQ(BoxOf(image, kBlue), QRect(50, 0, 50, 50)) << "the right half, every pixel of it";
    EXPECT_EQ(CountOf(image, kClear), 0) << "no seam or edge left transparent";
}

TEST(WmfPlayer, AThickOutlineRunsInsideTheBox)
{
    WmfBuilder wmf(0, 0, 100, 50, 96);
    // Four pixels of outline on each side leave a fill that starts at (24, 14) and measures 40 - 8
    // by 20 - 8, which is 32 x 12.
    wmf.Pen(0, 4, Qt::blue).Brush(0, Qt::red).Select(0).Select(1).Rectangle(20, 10, 60, 30);
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(BoxOf(image, kBlue), QRect(20, 10, 40, 20)) << "the outline stays within the box";
    EXPECT_EQ(BoxOf(image, kRed), QRect(24, 14, 32, 12)) << "the fill shows inside the 4-pixel outline";
}

TEST(WmfPlayer, ShapesFillWithTheBrushAndFollowTheFillMode)
{
    WmfBuilder wmf(0, 0, 100, 100, 96);
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1);
    // An outer square with a smaller square inside it, as one poly-polygon: the inside is a hole in the
    // alternate mode.
    wmf.Record(0x0538, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 40, 40, 60, 40, 60, 60, 40, 60});
    wmf.Record(0x0418, {0, 0, 0, 0}); // an empty ellipse draws nothing
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(image.pixel(20, 20), kRed) << "inside the outer polygon";
    EXPECT_EQ(image.pixel(50, 50), kClear) << "the inner polygon is a hole in the alternate mode";
    EXPECT_EQ(image.pixel(5, 5), kClear) << "outside both";

    WmfBuilder winding(0, 0, 100, 100, 96);
    // The file above never sets the fill mode and so shows the default, alternate; here the mode
    // record comes before the polygons it has to affect.
    winding.Pen(5, 0, Qt::black).Brush(0, Qt::blue).Select(0).Select(1).Record(0x0106, {2});
    // The values are the number of polygons, the number of points in each, then the points as x,
    // y. Both squares run round in the same direction, so the centre is wound twice: even, so a
    // hole in the alternate mode, but not zero, so filled in the winding mode. Reversing the inner
    // square would bring the count to zero and leave a hole in both.
    winding.Record(0x0538, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 40, 40, 60, 40, 60, 60, 40, 60});
    EXPECT_EQ(PlayWmf(winding.Bytes()).pixel(50, 50), kBlue) << "the winding mode fills the inner polygon too";
}

TEST(WmfPlayer, EllipsesArcsAndLinesAreDrawn)
{
    WmfBuilder wmf(0, 0, 100, 100, 96);
    wmf.Pen(0, 0, Qt::blue).Brush(0, Qt::red).Select(0).Select(1);
    // Shape records store their values last to first: bottom, right, top, left. This ellipse spans
    // 10 to 90 both ways.
    wmf.Record(0x0418, {90, 90, 10, 10});                       // ellipse
    wmf.Record(0x081A, {50, 100, 0, 50, 100, 100, 0, 0});        // a pie over a whole quarter
    // Points are stored y first, so the line runs from (0, 95) to (99, 95).
    wmf.Record(0x0214, {95, 0}).Record(0x0213, {95, 99});        // a line along the bottom
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(image.pixel(50, 50), kBlue) << "the pie's corner at the centre is inside it and outlined blue";
    EXPECT_EQ(image.pixel(70, 30), kRed) << "inside the pie and the ellipse: the pie's red fill";
    EXPECT_EQ(image.pixel(3, 3), kClear) << "outside the ellipse, in the corner";
    EXPECT_EQ(image.pixel(50, 95), kBlue) << "on the line";
    EXPECT_EQ(image.pixel(50, 12), kBlue) << "the ellipse's outline at its top";
}

TEST(WmfPlayer, SavedStatesComeBackAndDeletedSlotsAreReused)
{
    // The table has just two slots, so the file plays only if deleting the red brush really frees
    // one for the blue.
    WmfBuilder wmf(0, 0, 100, 50, 96, 2);
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::red).Select(0).Select(1); // slots 0 and 1
    wmf.Record(0x001E, {});                                           // save
    // The red brush is deleted while it is selected and held by the saved state. The player has to
    // keep it usable for the restore, although its slot goes to another brush.
    wmf.Record(0x01F0, {1});                                          // delete the red brush
    wmf.Brush(0, Qt::blue).Select(1);                                 // the blue brush takes slot 1
    wmf.Rectangle(0, 0, 50, 50);
    // -1 goes back to the most recent save.
    wmf.Record(0x0127, {-1}); // restore: the red brush is selected again
    wmf.Record(0x0416, {5, 5, 0, 0}); // a record the player skips
    wmf.Rectangle(50, 0, 100, 50);
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(image.pixel(25, 25), kBlue) << "drawn with the brush created in the freed slot";
    EXPECT_EQ(image.pixel(75, 25), kRed) << "drawn after the state was restored";
}

TEST(WmfPlayer, ANewObjectTakesTheLowestFreeSlot)
{
    // Three objects fill the three slots, so the new brushes can go nowhere but into the two freed
    // ones.
    WmfBuilder wmf(0, 0, 100, 50, 96, 3);
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::black).Brush(0, Qt::black).Select(0); // slots 0, 1 and 2
    // The order matters: a player that reused the last freed slot first would put the red brush
    // into 2, and the two halves would swap colours.
    wmf.Record(0x01F0, {1}).Record(0x01F0, {2});                                   // 1 freed, then 2
    wmf.Brush(0, Qt::red).Brush(0, Qt::blue);
    wmf.Select(1).Rectangle(0, 0, 50, 50).Select(2).Rectangle(50, 0, 100, 50);
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(image.pixel(25, 25), kRed) << "the first new brush took slot 1, the lower of the two freed";
    EXPECT_EQ(image.pixel(75, 25), kBlue) << "the second took slot 2";
}

TEST(WmfPlayer, BitmapsAreStretchedIntoTheirTarget)
{
    // Colours are listed from the top row down: red and blue, then green and black. Stretched from
    // 2 x 2 to 20 x 20, each covers 10 x 10 pixels.
    const QByteArray dib = testing::Dib24(2, 2, {Qt::red, Qt::blue, Qt::green, Qt::black});
    WmfBuilder wmf(0, 0, 40, 40, 96);
    wmf.StretchDib(0x00CC0020, 2, 2, QRect(10, 10, 20, 20), dib);
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(image.pixel(12, 12), kRed) << "top-left quarter of the stretched bitmap";
    EXPECT_EQ(image.pixel(27, 12), kBlue) << "top-right quarter";
    EXPECT_EQ(image.pixel(12, 27), qRgb(0, 255, 0)) << "bottom-left quarter";
    // This black has to be opaque, as only its alpha tells it from ground the file never painted.
    EXPECT_EQ(image.pixel(27, 27), qRgb(0, 0, 0)) << "bottom-right quarter";
    EXPECT_EQ(BoxOf(image, kRed), QRect(10, 10, 10, 10)) << "the bitmap covers its 20 x 20 target";
    EXPECT_EQ(image.pixel(5, 5), kClear) << "outside the target";
}

TEST(WmfPlayer, WhatTheFileLeavesAloneIsTransparentAndWhatItPaintsIsNot)
{
    // Clip art's see-through bitmap: a mask ANDed on (black where the picture is, white around it),
    // then the picture ORed on (black around it). Then a white rectangle, which is paint, not ground.
    WmfBuilder wmf(0, 0, 40, 20, 96);
    // Each of the two source pixels covers 10 x 10. ANDing black clears the left half, while
    // ANDing white leaves the right half as it was.
    wmf.StretchDib(0x008800C6, 2, 1, QRect(0, 0, 20, 10), testing::Dib24(2, 1, {Qt::black, Qt::white}));
    // ORing red onto the cleared left half gives red. ORing black onto the right half changes
    // nothing, so that half must still count as untouched and stay transparent.
    wmf.StretchDib(0x00EE0086, 2, 1, QRect(0, 0, 20, 10), testing::Dib24(2, 1, {Qt::red, Qt::black}));
    wmf.Pen(5, 0, Qt::black).Brush(0, Qt::white).Select(0).Select(1).Rectangle(20, 10, 40, 20);
    const QImage image = PlayWmf(wmf.Bytes());
    EXPECT_EQ(BoxOf(image, kRed), QRect(0, 0, 10, 10)) << "the masked picture is opaque red";
    EXPECT_EQ(BoxOf(image, qRgb(255, 255, 255)), QRect(20, 10, 20, 10)) << "the white rectangle is opaque white";
    // 800 pixels less 100 for the red square and 200 for the white rectangle leaves 500.
    EXPECT_EQ(CountOf(image, kClear), 40 * 20 - 100 - 200) << "the mask's surround and the rest are transparent";
}

TEST(WmfPlayer, TextIsDrawnInTheTextColour)
{
    WmfBuilder wmf(0, 0, 200, 60, 96);
    QByteArray font = WmfBuilder::Word(-40) + WmfBuilder::Word(0) + WmfBuilder::Word(0) + WmfBuilder::Word(0) +
                      WmfBuilder::Word(700) + QByteArray(8, '\0') + QByteArray("Sans", 5);
    wmf.RecordBytes(0x02FB, font).Select(0);
    wmf.RecordBytes(0x0209, WmfBuilder::Color(Qt::red)).Record(0x0102, {1});
    // The text record holds the length, the characters, then y and x. Text is padded to whole
    // 16-bit words, and four characters need no padding.
    wmf.RecordBytes(0x0521, WmfBuilder::Word(4) + QByteArray("HHHH") + WmfBuilder::Word(10) + WmfBuilder::Word(10));
    const QImage image = PlayWmf(wmf.Bytes());
    const QRect box = BoxOf(image, kRed);
    // The limits are loose because the font that stands behind the name differs between machines;
    // pixels blended at the edges of the strokes are not counted as red.
    EXPECT_GT(CountOf(image, kRed), 50) << "the text's strokes are red";
    EXPECT_GE(box.left(), 10) << "the text starts at its reference point";
    EXPECT_GE(box.top(), 10) << "the reference point is the top of the text";
    EXPECT_LE(box.bottom(), 10 + 45) << "the characters are about 40 pixels high";
}

// A damaged or excessive file and the limits to play it under; {} takes the default ones.
struct HostileCase {
    const char* name;
    // A function, so the file is built when its test runs and not while the cases are being
    // registered.
    std::function<QByteArray()> bytes;
    WmfLimits limits;
};

// Two tests share these cases, the player's and the record walk's, so a case added to the list
// must be refused by both.
class WmfHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(WmfHostile, IsAFailedLoad)
{
    const HostileCase& c = GetParam();
    // Another type of exception fails the test as well, since callers are promised a HostError.
    EXPECT_THROW(PlayWmf(c.bytes(), c.limits), HostError) << c.name;
}

QByteArray WithByte(QByteArray bytes, int at, char value)
{
    bytes[at] = value;
    return bytes;
}

QByteArray ManyRectangles(int count)
{
    // At 96 units to the inch each rectangle covers 1000 x 1000 pixels, so the 50 of the case come
    // to 50 million, against the 10'000'000 in its limits.
    WmfBuilder wmf(0, 0, 1000, 1000, 96);
    RedPenAndBrush(wmf);
    for (int i = 0; i < count; ++i)
        wmf.Rectangle(0, 0, 1000, 1000);
    return wmf.Bytes();
}

// The saves are never matched by a restore, so the states pile up until the player has to refuse.
QByteArray DeepSaves(int count)
{
    WmfBuilder wmf(0, 0, 10, 10, 96);
    for (int i = 0; i < count; ++i)
        wmf.Record(0x001E, {});
    return wmf.Bytes();
}

// Records each carrying a few bytes of a run-length bitmap that claims 4096 x 4096 pixels.
QByteArray ManyLargeCompressedBitmaps(int count)
{
    QByteArray dib;
    // The header size, width and height are 32-bit values, written as two 16-bit words with the
    // low one first: 4096 becomes 4096, then 0.
    for (const std::uint32_t v : {40u, 4096u, 4096u})
        dib += WmfBuilder::Word(static_cast<int>(v & 0xFFFF)) + WmfBuilder::Word(static_cast<int>(v >> 16));
    dib += WmfBuilder::Word(1) + WmfBuilder::Word(8) + WmfBuilder::Word(1) + WmfBuilder::Word(0); // RLE8
    // The last five header fields. With the 12 bytes and 8 bytes above they complete the 40 the
    // header declares, and a zero colour count means the full table of 256 for 8-bit pixels.
    dib += QByteArray(20, '\0');
    dib += QByteArray(256 * 4, '\0'); // the colour table
    // The length must be given, as the first byte is zero and would otherwise end the string.
    // Header, table and these two bytes come to 1066, yet the bitmap claims 16,777,216 pixels.
    dib += QByteArray("\x00\x01", 2); // end of the bitmap at once
    WmfBuilder wmf(0, 0, 10, 10, 96);
    // The record copies one source pixel onto one target pixel, so its cost lies in the size the
    // bitmap claims and not in what is drawn.
    for (int i = 0; i < count; ++i)
        wmf.RecordBytes(0x0F43, WmfBuilder::Word(0x0020) + WmfBuilder::Word(0x00CC) + WmfBuilder::Word(0) +
                                    WmfBuilder::Word(1) + WmfBuilder::Word(1) + WmfBuilder::Word(0) +
                                    WmfBuilder::Word(0) + WmfBuilder::Word(1) + WmfBuilder::Word(1) +
                                    WmfBuilder::Word(0) + WmfBuilder::Word(0) + dib);
    return wmf.Bytes();
}

// Bytes(false) leaves out the end record, so the words appended after it are read as the next
// record. Record sizes count 16-bit words including a three-word header: 2 is too small to hold
// it, and 100 runs past the end of the file. A table of two slots has indices 0 and 1, so
// selecting 2 is the first index out of range. In TooManyPixels, 30000 units at 576 to the inch
// give 5000 pixels a side, 25 million in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, WmfHostile,
    ::testing::Values(
        HostileCase{"TooShort", [] { return WmfBuilder(0, 0, 10, 10, 96).Bytes().left(30); }, {}},
        HostileCase{"WrongKey", [] { return WithByte(WmfBuilder(0, 0, 10, 10, 96).Bytes(), 0, 0); }, {}},
        HostileCase{"WrongChecksum", [] { return WithByte(WmfBuilder(0, 0, 10, 10, 96).Bytes(), 20, 1); }, {}},
        HostileCase{"EmptyBox", [] { return WmfBuilder(5, 5, 5, 20, 96).Bytes(); }, {}},
        HostileCase{"NoUnitsPerInch", [] { return WmfBuilder(0, 0, 10, 10, 0).Bytes(); }, {}},
        // 30,000 units at 24 to the inch: 120,000 pixels across, more than any picture's side.
        HostileCase{"TooWide", [] { return WmfBuilder(0, 0, 30000, 10, 24).Bytes(); }, {}},
        HostileCase{"TooManyPixels", [] { return WmfBuilder(0, 0, 30000, 30000, 96 * 6).Bytes(); }, {}},
        HostileCase{"RecordPastTheEnd",
                    [] { return WmfBuilder(0, 0, 10, 10, 96).Bytes(false) + WmfBuilder::Word(100) +
                                WmfBuilder::Word(0) + WmfBuilder::Word(0x041B); }, {}},
        HostileCase{"RecordCutShort", [] { return WmfBuilder(0, 0, 10, 10, 96).Bytes(false) + "\x03\x00"; }, {}},
        HostileCase{"RecordSizeBelowItsHeader",
                    [] { return WmfBuilder(0, 0, 10, 10, 96).Bytes(false) + WmfBuilder::Word(2) +
                                WmfBuilder::Word(0) + WmfBuilder::Word(0x041B); }, {}},
        HostileCase{"SelectOutsideTheTable", [] { return WmfBuilder(0, 0, 10, 10, 96, 2).Select(2).Bytes(); }, {}},
        HostileCase{"DeleteOutsideTheTable",
                    [] { return WmfBuilder(0, 0, 10, 10, 96, 0).Record(0x01F0, {0}).Bytes(); }, {}},
        HostileCase{"MoreObjectsThanTheTable",
                    [] { return WmfBuilder(0, 0, 10, 10, 96, 1).Pen(0, 0, Qt::red).Pen(0, 0, Qt::red).Bytes(); }, {}},
        HostileCase{"PolygonLongerThanItsRecord",
                    [] { return WmfBuilder(0, 0, 10, 10, 96).Record(0x0324, {1000, 1, 1, 2, 2}).Bytes(); }, {}},
        HostileCase{"PolyPolygonLongerThanItsRecord",
                    [] { return WmfBuilder(0, 0, 10, 10, 96).Record(0x0538, {2, 30000, 30000}).Bytes(); }, {}},
        HostileCase{"TextLongerThanItsRecord",
                    [] { return WmfBuilder(0, 0, 10, 10, 96).Record(0x0521, {2000, 0}).Bytes(); }, {}},
        HostileCase{"SavedTooDeeply", [] { return DeepSaves(2000); }, {}},
        HostileCase{"ManyLargeCompressedBitmaps", [] { return ManyLargeCompressedBitmaps(100); }, {}},
        HostileCase{"TwoBitmapsOfTheLargestSize", [] { return ManyLargeCompressedBitmaps(2); }, {}},
        HostileCase{"TooMuchDrawing", [] { return ManyRectangles(50); },
                    WmfLimits{8192, 16777216, 10'000'000, 1024, 4 * 16777216}}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk over the records that the Windows loader makes before the system plays a file refuses
// each of them too, at the size the player would play it.
TEST_P(WmfHostile, IsRefusedByTheRecordWalkToo)
{
    const HostileCase& c = GetParam();
    const QByteArray bytes = c.bytes();
    // The span only views the array, so bytes has to stay alive and unchanged while the walk runs.
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    // Reading the header is inside the check because some files are refused there and others only
    // by the walk.
    EXPECT_THROW(
        {
            const WmfHeader header = ReadWmfHeader(span, c.limits);
            WalkWmf(span, c.limits, header.size);
        },
        HostError)
        << c.name;
}

TEST(WmfPlayer, ABitmapAsLargeAsAnyPictureIsDrawn)
{
    // The counterpart of TwoBitmapsOfTheLargestSize: one such bitmap must play and two must be
    // refused, which pins the limit between them from both sides.
    EXPECT_NO_THROW(PlayWmf(ManyLargeCompressedBitmaps(1)))
        << "one bitmap of 4096 x 4096 is within what the bitmaps of a file may hold";
    const QByteArray bytes = ManyLargeCompressedBitmaps(1);
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    EXPECT_NO_THROW(WalkWmf(span, {}, ReadWmfHeader(span).size)) << "and the record walk lets it through";
}

TEST(WmfPlayer, AFileWithoutItsEndRecordStillPlays)
{
    WmfBuilder wmf(0, 0, 100, 50, 96);
    RedPenAndBrush(wmf).Rectangle(20, 10, 60, 30);
    // Unlike RecordCutShort, this file stops exactly between two records, so it is complete as far
    // as it goes and must not be refused.
    EXPECT_EQ(BoxOf(PlayWmf(wmf.Bytes(false)), kRed), QRect(20, 10, 40, 20))
        << "the records up to the end of the file are drawn";
}

} // namespace
} // namespace fendra
