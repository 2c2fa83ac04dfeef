// The still a still window holds for the picture's place: exact up to a bound, never larger beyond it.

#include "platform/toolkit/qt_still_window.h"

#include <gtest/gtest.h>

#include <QImage>

#include <ostream>

namespace fendra::testing {
namespace {

struct BoxCase {
    const char* name;
    QSize box;
    QSize held;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

class StillSize : public ::testing::TestWithParam<BoxCase> {};

// A picture of 400 x 300 pixels with some detail to scale.
QImage Picture()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    return picture;
}

TEST_P(StillSize, IsBoundedWhateverTheBox)
{
    EXPECT_EQ(StillForBox(Picture(), GetParam().box).size(), GetParam().held) << "the still held for the box";
}

const BoxCase kBoxes[] = {
    {"OwnSize", {400, 300}, {400, 300}},
    {"Smaller", {152, 112}, {152, 112}},
    {"LargerWithinFourMegapixels", {2048, 2048}, {2048, 2048}},
    {"HugeIsThePicture", {32000, 32000}, {400, 300}},
    // Where the box is narrower than the picture the still is narrowed to it; magnifying is the server's.
    {"HugeAndNarrow", {200, 30000}, {200, 300}},
    {"NoneAtAll", {0, 0}, {400, 300}},
};

INSTANTIATE_TEST_SUITE_P(Boxes, StillSize, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StillForBox, IsThePictureScaledSmoothlyToAnOrdinaryBox)
{
    const QImage picture = Picture();
    EXPECT_EQ(StillForBox(picture, {400, 300}), picture) << "at its own size, the picture itself";
    EXPECT_EQ(StillForBox(picture, {2500, 1500}),
              picture.scaled(2500, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
        << "2500 x 1500, within four megapixels, is scaled pixel for pixel as Qt scales smoothly";
    EXPECT_EQ(StillForBox(picture, {200, 30000}),
              picture.scaled(200, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
        << "beyond them, narrowed smoothly to the box and left at its own height";
}

} // namespace
} // namespace fendra::testing
