// The desktop's icon of the program: one PNG per size of the icon theme, each as large as the theme's
// folder it is installed into says, see-through round its rounded corners.

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace fendra {
namespace {

class DesktopIcon : public ::testing::TestWithParam<int> {};

TEST_P(DesktopIcon, IsASquareOfItsSizeWithSeeThroughCorners)
{
    const int size = GetParam();
    const std::string file = std::string(FENDRA_ASSETS_DIR) + "/icon_" + std::to_string(size) + ".png";
    const QImage icon = QImage(QString::fromStdString(file), "png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull()) << file << " reads as a PNG picture";
    EXPECT_EQ(icon.size(), QSize(size, size)) << "the picture fills the theme's " << size << "x" << size << " folder";
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the top-left corner is see-through";
    EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0) << "the bottom-right corner is see-through";
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << "the middle is opaque";
}

INSTANTIATE_TEST_SUITE_P(ThemeSizes, DesktopIcon, ::testing::Values(16, 32, 48, 64, 128, 256),
                         [](const auto& info) { return "Size" + std::to_string(info.param); });

} // namespace
} // namespace fendra
