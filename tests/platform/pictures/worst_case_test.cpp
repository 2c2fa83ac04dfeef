// The worst picture files of each kind are refused or read, never left to run on; the processor
// time each takes is printed by picture_budget (scripts/measure_pictures.sh).

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>

#include "platform/base/error.h"
#include "platform/pictures/qt_picture_loader.h"
#include "worst_cases.h"

namespace fendra {
namespace {

using testing::WorstCase;

class WorstCasePicture : public ::testing::TestWithParam<WorstCase> {};

TEST_P(WorstCasePicture, IsRefusedOrReadWithinTheBudget)
{
    const WorstCase& c = GetParam();
    const QByteArray bytes = c.build();
    bool refused = false;
    QImage image;
    try {
        image = LoadPictureData(bytes, c.name);
    } catch (const HostError&) {
        refused = true;
    }
    EXPECT_EQ(refused, c.refused) << c.name << (c.refused ? " is refused" : " is read");
    if (!refused) {
        EXPECT_TRUE(PictureSizeAllowed(image.width(), image.height())) << c.name << ": read within the pixel budget";
    }
    // As the dialog asks for it, at the size of its use, each is refused or read just as well.
    for (const QSize need : {QSize(64, 64), QSize(512, 384)}) {
        try {
            const QImage used = LoadPictureData(bytes, c.name, need);
            EXPECT_TRUE(PictureSizeAllowed(used.width(), used.height()))
                << c.name << " for a use of " << need.width() << " x " << need.height() << ": within the budget";
        } catch (const HostError&) {
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorstCasePicture, ::testing::ValuesIn(testing::WorstCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class LargestPhoto : public ::testing::TestWithParam<WorstCase> {};

// The bounds on work must not refuse what cameras and editors write: each of the largest photos
// users have is read for the object and for the background.
TEST_P(LargestPhoto, IsReadForEveryUse)
{
    const WorstCase& c = GetParam();
    const QByteArray bytes = c.build();
    for (const QSize need : {QSize(64, 64), QSize(512, 384)}) {
        QImage used;
        EXPECT_NO_THROW(used = LoadPictureData(bytes, c.name, need))
            << c.name << " is read for a use of " << need.width() << " x " << need.height();
        EXPECT_GE(std::min(used.width(), used.height()), std::min(need.width(), need.height()))
            << c.name << " for a use of " << need.width() << " x " << need.height() << ": it covers the use";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LargestPhoto, ::testing::ValuesIn(testing::LargestPhotos()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
