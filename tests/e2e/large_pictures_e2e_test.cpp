// Pictures as a user's camera and desktop leave them: a 6000 x 4000 photo and a 9000 x 1500 panorama
// as the background, a PNG with transparent parts as the object. Each is chosen through the file
// dialog, previewed and applied, and the prepared picture is what a small picture of the same content
// gives through the dialog's own sampling.

#include "e2e_harness.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>
#include <string>

#include "picture_files.h"
#include "platform/toolkit/qt_gdi.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using namespace e2e;
using namespace std::chrono_literals;


// The grid with every third cell wholly transparent, and one cell half so.
QImage SeeThroughGrid(int width, int height)
{
    QImage image = testing::Grid(width, height).convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int row = 0; row < testing::kGridRows; ++row)
        for (int column = 0; column < testing::kGridColumns; ++column) {
            const int left = column * width / testing::kGridColumns, right = (column + 1) * width / testing::kGridColumns;
            const int top = row * height / testing::kGridRows, bottom = (row + 1) * height / testing::kGridRows;
            if ((row + column) % 3 == 0)
                painter.fillRect(left, top, right - left, bottom - top, Qt::transparent);
            else if (row == 2 && column == 3)
                painter.fillRect(left, top, right - left, bottom - top, QColor(255, 255, 255, 128));
        }
    return image;
}

struct LargeCase {
    const char* name;
    const char* fileName;
    int row; // 0 the object, 1 the background
    QSize natural;
    std::function<QImage(int, int)> content;
    std::function<QByteArray(const QImage&)> encode;
    int tolerance; // per channel, against the small lossless picture
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

// What the dialog makes of a picture: put on black, as the scratch box holds it, then the object's
// centred square into 64 x 64 or the whole background into `size`, nearest pixel.
QImage SampledAsTheDialog(const QImage& picture, int row, QSize size)
{
    QImage source(picture.size(), QImage::Format_RGB32);
    source.fill(Qt::black);
    QPainter(&source).drawImage(0, 0, picture);
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    DrawingSurface from{&source, COLORONCOLOR}, to{&out, COLORONCOLOR};
    const int w = source.width(), h = source.height();
    if (row == 0) {
        const int side = std::min(w, h);
        StretchBlt(&to, 0, 0, size.width(), size.height(), &from, (w - side) / 2, (h - side) / 2, side, side, SRCCOPY);
    } else {
        StretchBlt(&to, 0, 0, size.width(), size.height(), &from, 0, 0, w, h, SRCCOPY);
    }
    return out;
}

// The point of the natural picture that output pixel (i, j) of `size` samples.
QPoint Sampled(QSize natural, int row, QSize size, int i, int j)
{
    const int w = natural.width(), h = natural.height();
    if (row == 0) {
        const int side = std::min(w, h);
        return QPoint((w - side) / 2 + static_cast<int>(static_cast<long long>(i) * side / size.width()),
                      (h - side) / 2 + static_cast<int>(static_cast<long long>(j) * side / size.height()));
    }
    return QPoint(static_cast<int>(static_cast<long long>(i) * w / size.width()),
                  static_cast<int>(static_cast<long long>(j) * h / size.height()));
}

struct Comparison {
    int compared = 0;
    int different = 0;
    std::string first; // where the first difference is, and its colours
};

// Compares `have` with `want` away from the cells' edges (and `inset` pixels in from the border).
Comparison Compare(const QImage& have, const QImage& want, QSize natural, int row, int tolerance, int inset = 0)
{
    Comparison result;
    for (int j = inset; j < want.height() - inset; ++j)
        for (int i = inset; i < want.width() - inset; ++i) {
            const QPoint p = Sampled(natural, row, want.size(), i, j);
            if (testing::NearGridEdge(natural, p.x(), p.y(), 24))
                continue;
            ++result.compared;
            const QRgb a = have.pixel(i, j), b = want.pixel(i, j);
            if (std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance ||
                std::abs(qBlue(a) - qBlue(b)) > tolerance) {
                if (result.different++ == 0)
                    result.first = "at " + std::to_string(i) + "," + std::to_string(j) + ": " +
                                   QColor(a).name().toStdString() + " for " + QColor(b).name().toStdString();
            }
        }
    return result;
}

class LargePicture : public E2eTest, public ::testing::WithParamInterface<LargeCase> {};

TEST_P(LargePicture, IsPreviewedAndAppliedAsASmallOneOfTheSameContent)
{
    const LargeCase& c = GetParam();
    const std::string path = (WorkDir() / c.fileName).string();
    testing::WriteFile(path, c.encode(c.content(c.natural.width(), c.natural.height())));
    // The same content at a tenth of the size, lossless: what the dialog would make of it is the
    // expected look.
    const QImage small = c.content(c.natural.width() / 10, c.natural.height() / 10);
    const QSize previewSize = c.row == 0 ? QSize(64, 64) : QSize(85, 64);
    const QImage wantPreview = SampledAsTheDialog(small, c.row, previewSize);
    const QImage wantPrepared = SampledAsTheDialog(small, c.row, c.row == 0 ? QSize(64, 64) : QSize(512, 384));

    auto settings = StartFendra({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the settings dialog opened; " << settings.Stderr();
    ClickAt(DialogInnerX(8 + 66), DialogInnerY((c.row == 0 ? 8 : 168) + 12));
    ASSERT_TRUE(ChoosePictureFile(path)) << "the file dialog took " << path;

    // The preview shows the picture as the user sees it on the 16-bit screen: wait for it.
    const QPoint previewAt(DialogInnerX(8), DialogInnerY(c.row == 0 ? 76 : 236));
    Comparison preview;
    const bool shown = WaitUntil(
        [&] {
            const QImage shot = Screenshot();
            if (shot.isNull())
                return false;
            // The background preview carries a raised edge two pixels wide.
            preview = Compare(shot.copy(QRect(previewAt, previewSize)), wantPreview, c.natural, c.row,
                              c.tolerance + 8, c.row == 0 ? 0 : 2);
            return preview.compared > 0 && preview.different == 0;
        },
        10s);
    SaveScreenshot(WorkDir() / "dialog.png");
    EXPECT_TRUE(shown) << c.name << ": the preview shows the picture; " << preview.different << " of "
                       << preview.compared << " pixels differ, first " << preview.first << "; see "
                       << WorkDir() / "dialog.png";

    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(settings.Wait(10s), 0) << "\"設定\" closes the dialog and the program ends";
    const char* file = c.row == 0 ? "Fendra_Obj.bmp" : "Fendra_Back.bmp";
    const QImage prepared(QString::fromStdString((ProgramDir() / file).string()));
    ASSERT_EQ(prepared.size(), wantPrepared.size()) << c.name << ": " << file << " is written at its size";
    const Comparison result = Compare(prepared, wantPrepared, c.natural, c.row, c.tolerance);
    EXPECT_GT(result.compared, wantPrepared.width() * wantPrepared.height() / 4)
        << c.name << ": a good part of the pixels lie inside a cell, away from its edges";
    EXPECT_EQ(result.different, 0) << c.name << ": " << file << " is the small picture's sampling; "
                                   << result.different << " of " << result.compared << " differ, first "
                                   << result.first;
}

QByteArray Jpeg(const QImage& image) { return testing::EncodeWithQt(image, "jpeg", 90); }
QByteArray Png(const QImage& image) { return testing::EncodeWithQt(image, "png", 0); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LargePicture,
    ::testing::Values(LargeCase{"CameraPhotoAsBackground", "photo.jpg", 1, {6000, 4000}, testing::Grid, Jpeg, 24},
                      LargeCase{"PanoramaAsBackground", "panorama.jpeg", 1, {9000, 1500}, testing::Grid, Jpeg, 24},
                      LargeCase{"TransparentPngAsObject", "object.png", 0, {1200, 900}, SeeThroughGrid, Png, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
