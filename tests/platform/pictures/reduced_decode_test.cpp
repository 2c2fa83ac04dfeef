// Pictures larger than their use: decoded reduced, never below what the use samples, and sampled by
// the dialog's own stretch to the same look as a picture of the right size.

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <optional>
#include <string>

#include "picture_files.h"
#include "platform/base/error.h"
#include "platform/pictures/jpeg_reader.h"
#include "platform/pictures/qt_picture_loader.h"
#include "platform/toolkit/qt_gdi.h"
#include "wmf_builder.h"

namespace fendra {
namespace {

using namespace fendra::testing;

const QSize Background(512, 384);
const QSize Object(64, 64);

struct ReductionCase {
    const char* name;
    QSize natural;
    QSize need;
    int eighths;  // JPEG's scale
    QSize reduced; // a metafile's size
};

void PrintTo(const ReductionCase& c, std::ostream* os) { *os << c.name; }

class Reduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(Reduction, KeepsWhatTheUseNeeds)
{
    const ReductionCase& c = GetParam();
    EXPECT_EQ(JpegEighths(c.natural, c.need), c.eighths) << c.name << ": the JPEG scale in eighths";
    EXPECT_EQ(ReducedSize(c.natural, c.need), c.reduced) << c.name << ": the reduced size";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reduction,
    ::testing::Values(
        // 750 x 500 at an eighth still covers 512 x 384: the whole photo's 24 million pixels do not fit.
        ReductionCase{"PhotoAsBackground", {6000, 4000}, Background, 1, {576, 384}},
        // 13.5 million pixels fit the budget: decoded whole, though a metafile is played smaller.
        ReductionCase{"PanoramaAsBackground", {9000, 1500}, Background, 8, {2304, 384}},
        // Past the budget an eighth would leave 250 rows, two eighths 500.
        ReductionCase{"LargerPanoramaAsBackground", {12000, 2000}, Background, 2, {2304, 384}},
        ReductionCase{"PhotoAsObject", {6000, 4000}, Object, 1, {96, 64}},
        ReductionCase{"SlightlyLargerThanTheBackground", {600, 450}, Background, 8, {512, 384}},
        ReductionCase{"SmallerThanTheBackground", {300, 200}, Background, 8, {300, 200}},
        ReductionCase{"TallThinObject", {100, 6000}, Object, 8, {64, 3840}},
        // Past the budget the short side of 400 keeps 64 at two eighths (100), not at one (50).
        ReductionCase{"LargerTallThinObject", {400, 50000}, Object, 2, {64, 8000}},
        ReductionCase{"WideStripAsBackground", {9000, 100}, Background, 8, {9000, 100}},
        // Three eighths would leave 375 of the 384 rows.
        ReductionCase{"LongestStripAsBackground", {65500, 1000}, Background, 4, {25152, 384}},
        // 4096 x 4096 is the budget itself; one more column passes it.
        ReductionCase{"LargestWholePicture", {4096, 4096}, Background, 8, {512, 512}},
        ReductionCase{"OneColumnPastTheBudget", {4097, 4096}, Background, 1, {512, 512}},
        ReductionCase{"NoNeedIsTheNaturalSize", {6000, 4000}, QSize(), 8, {6000, 4000}}),
    [](const auto& info) { return std::string(info.param.name); });

// Samples the picture as the dialog does: the background whole into 512 x 384, the object's centred
// square into 64 x 64, both by the stretch that takes the nearest pixel.
QImage SampleAsTheDialog(QImage picture, bool object)
{
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width(), h = picture.height();
    QImage out(object ? Object : Background, QImage::Format_RGB32);
    out.fill(Qt::white);
    DrawingSurface source{&picture, COLORONCOLOR}, target{&out, COLORONCOLOR};
    if (object) {
        const int side = std::min(w, h);
        StretchBlt(&target, 0, 0, 64, 64, &source, (w - side) / 2, (h - side) / 2, side, side, SRCCOPY);
    } else {
        StretchBlt(&target, 0, 0, 512, 384, &source, 0, 0, w, h, SRCCOPY);
    }
    return out;
}

// The same sampling worked out on the grid's own geometry at its natural size: the colour each
// sampled pixel would have, or no colour where it falls near a cell edge.
std::optional<QRgb> Expected(QSize natural, bool object, int i, int j)
{
    const int w = natural.width(), h = natural.height();
    int x = 0, y = 0;
    if (object) {
        const int side = std::min(w, h);
        x = (w - side) / 2 + static_cast<int>(static_cast<long long>(i) * side / 64);
        y = (h - side) / 2 + static_cast<int>(static_cast<long long>(j) * side / 64);
    } else {
        x = static_cast<int>(static_cast<long long>(i) * w / 512);
        y = static_cast<int>(static_cast<long long>(j) * h / 384);
    }
    // A reduced decode blends up to one reduced pixel each side of an edge: 8 natural pixels at an
    // eighth, and the JPEG block around it.
    if (NearGridEdge(natural, x, y, 24))
        return std::nullopt;
    return GridColourAt(natural, x, y);
}

struct LargeCase {
    const char* name;
    QSize natural;
    std::function<QByteArray(const QImage&)> encode;
    bool object;
    QSize decoded; // what the loader hands out
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargePicture : public ::testing::TestWithParam<LargeCase> {};

TEST_P(LargePicture, LoadsAtItsSizeAndSamplesAsTheWholePicture)
{
    const LargeCase& c = GetParam();
    const QByteArray bytes = c.encode(Grid(c.natural.width(), c.natural.height()));
    QImage picture;
    ASSERT_NO_THROW(picture = LoadPictureData(bytes, c.name, c.object ? Object : Background)) << c.name << " loads";
    EXPECT_EQ(picture.size(), c.decoded) << c.name << ": the size it is decoded at";
    const QImage sampled = SampleAsTheDialog(picture, c.object);
    int compared = 0, wrong = 0;
    for (int j = 0; j < sampled.height(); ++j)
        for (int i = 0; i < sampled.width(); ++i) {
            const std::optional<QRgb> want = Expected(c.natural, c.object, i, j);
            if (!want)
                continue;
            ++compared;
            const QRgb have = sampled.pixel(i, j);
            wrong += std::abs(qRed(have) - qRed(*want)) > 24 || std::abs(qGreen(have) - qGreen(*want)) > 24 ||
                     std::abs(qBlue(have) - qBlue(*want)) > 24;
        }
    EXPECT_GT(compared, sampled.width() * sampled.height() / 2) << c.name << ": most samples lie inside a cell";
    EXPECT_EQ(wrong, 0) << c.name << ": every sample inside a cell has the cell's colour, of " << compared;
}

QByteArray Jpeg(const QImage& image) { return EncodeWithQt(image, "jpeg", 90); }
QByteArray Png(const QImage& image) { return EncodeWithQt(image, "png"); }
QByteArray Progressive(const QImage& image) { return ProgressiveJpeg(image); }

// A metafile of the grid's cells, 20 units to the pixel at 96 dots per inch (sides up to 1638).
QByteArray GridWmf(const QImage& grid)
{
    const int w = grid.width() * 20, h = grid.height() * 20;
    WmfBuilder wmf(0, 0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), 96 * 20, kGridColumns * kGridRows + 1);
    wmf.Pen(5, 0, Qt::black).Select(0);
    int slot = 1;
    for (int row = 0; row < kGridRows; ++row)
        for (int column = 0; column < kGridColumns; ++column) {
            const QRgb colour = GridColourAt(grid.size(), column * grid.width() / kGridColumns, row * grid.height() / kGridRows);
            wmf.Brush(0, QColor::fromRgb(colour)).Select(slot++);
            // Without an outline a rectangle covers up to, not including, its right-bottom corner.
            wmf.Rectangle(column * w / kGridColumns, row * h / kGridRows, (column + 1) * w / kGridColumns,
                          (row + 1) * h / kGridRows);
        }
    return wmf.Bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LargePicture,
    ::testing::Values(LargeCase{"CameraPhotoAsBackground", {6000, 4000}, Jpeg, false, {750, 500}},
                      // Within the budget: decoded whole.
                      LargeCase{"PanoramaAsBackground", {9000, 1500}, Jpeg, false, {9000, 1500}},
                      LargeCase{"ProgressivePhotoAsBackground", {6000, 4000}, Progressive, false, {750, 500}},
                      LargeCase{"CameraPhotoAsObject", {6000, 4000}, Jpeg, true, {750, 500}},
                      LargeCase{"PanoramaAsObject", {9000, 1500}, Jpeg, true, {9000, 1500}},
                      LargeCase{"LargerPanoramaAsBackground", {12000, 2000}, Jpeg, false, {3000, 500}},
                      // PNG has no reduced decoding: within the budget it is decoded whole.
                      LargeCase{"PanoramaPngAsBackground", {9000, 1500}, Png, false, {9000, 1500}},
                      LargeCase{"WideMetafileAsBackground", {1638, 1200}, GridWmf, false, {525, 384}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FineDetailCase {
    const char* name;
    QSize natural;
    std::function<QByteArray(const QImage&)> encode;
    QSize need;
};

void PrintTo(const FineDetailCase& c, std::ostream* os) { *os << c.name; }

class FineDetail : public ::testing::TestWithParam<FineDetailCase> {};

// A picture larger than its use but within the budget is decoded whole, so that the dialog's stretch
// samples the picture itself: a checkerboard of two pixels, reduced by the decoder, would come out as
// a different pattern.
TEST_P(FineDetail, IsDecodedWholeWithinTheBudget)
{
    const FineDetailCase& c = GetParam();
    const QByteArray bytes = c.encode(Checkerboard(c.natural.width(), c.natural.height(), 2));
    QImage loaded;
    ASSERT_NO_THROW(loaded = LoadPictureData(bytes, c.name, c.need)) << c.name << " loads";
    // Qt's own reader decodes the same bytes whole.
    const QImage whole = QImage::fromData(bytes, "jpeg").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), c.natural) << c.name << ": Qt's reader decodes the file whole";
    EXPECT_EQ(loaded.size(), c.natural) << c.name << ": decoded at its natural size";
    EXPECT_TRUE(loaded.convertToFormat(QImage::Format_RGB32) == whole)
        << c.name << ": every pixel is the whole decode's";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FineDetail,
    ::testing::Values(FineDetailCase{"SlightlyLargerThanTheBackground", {600, 450}, Jpeg, Background},
                      FineDetailCase{"SlightlyLargerThanTheObject", {600, 450}, Jpeg, Object},
                      FineDetailCase{"ProgressiveAsBackground", {600, 450}, Progressive, Background},
                      FineDetailCase{"PanoramaAsBackground", {9000, 1500}, Jpeg, Background}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LargePicture, BeyondTheBudgetEvenReducedIsRefused)
{
    // At its natural size a camera photo's 24 million pixels pass the budget of 16.7 million.
    const QByteArray photo = Jpeg(Grid(6000, 4000));
    EXPECT_THROW(LoadPictureData(photo, "photo"), HostError) << "the whole photo is more than the budget";
    EXPECT_NO_THROW(LoadPictureData(photo, "photo", Background)) << "reduced it fits";
}

} // namespace
} // namespace fendra
