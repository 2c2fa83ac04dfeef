// The icon and cursor reader: reads what it should and refuses damaged files without reading past
// their end.

#include <gtest/gtest.h>

#include <cstdint>

#include "assets/builtin_assets.h"

namespace fendra {
namespace {

void Put16(QByteArray& b, int v) { b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF)); }
void Put32(QByteArray& b, std::uint32_t v) { Put16(b, static_cast<int>(v & 0xFFFF)), Put16(b, static_cast<int>(v >> 16)); }

// A 2 x 2, 24-bit icon: top row red and green, bottom row blue and a masked-out pixel.
QByteArray TinyIcon(int type = 1)
{
    QByteArray bitmap;
    Put32(bitmap, 40), Put32(bitmap, 2), Put32(bitmap, 4), Put16(bitmap, 1), Put16(bitmap, 24);
    for (int i = 0; i < 6; ++i)
        Put32(bitmap, 0);
    // Colour rows, bottom first, each padded to four bytes: (blue, white), then (red, green).
    bitmap.append(QByteArray::fromHex("ff0000ffffff0000"));
    bitmap.append(QByteArray::fromHex("0000ff00ff000000"));
    // Mask rows, bottom first: the bottom right pixel is transparent.
    bitmap.append(QByteArray::fromHex("40000000"));
    bitmap.append(QByteArray::fromHex("00000000"));
    QByteArray file;
    Put16(file, 0), Put16(file, type), Put16(file, 1);
    file.append(static_cast<char>(2)).append(static_cast<char>(2)).append('\0').append('\0');
    Put16(file, 3), Put16(file, 4); // planes, or the cursor's hot spot
    Put32(file, static_cast<std::uint32_t>(bitmap.size())), Put32(file, 22);
    return file + bitmap;
}

TEST(ReadWindowsIcon, ReadsColoursRowsAndMask)
{
    const auto icon = ReadWindowsIcon(TinyIcon());
    ASSERT_TRUE(icon) << "a well-formed icon is read";
    EXPECT_FALSE(icon->cursor);
    EXPECT_EQ(icon->image.pixel(0, 0), qRgb(255, 0, 0)) << "top left, stored last";
    EXPECT_EQ(icon->image.pixel(1, 0), qRgb(0, 255, 0)) << "top right";
    EXPECT_EQ(icon->image.pixel(0, 1), qRgb(0, 0, 255)) << "bottom left, stored first";
    EXPECT_EQ(qAlpha(icon->image.pixel(1, 1)), 0) << "bottom right is masked out";
}

TEST(ReadWindowsIcon, ReadsTheHotSpotOfACursor)
{
    const auto cursor = ReadWindowsIcon(TinyIcon(2));
    ASSERT_TRUE(cursor) << "a well-formed cursor is read";
    EXPECT_TRUE(cursor->cursor);
    EXPECT_EQ(cursor->hotSpot, QPoint(3, 4)) << "the hot spot from the directory entry";
}

TEST(ReadWindowsIcon, RefusesEveryTruncation)
{
    for (const QByteArray& file : {TinyIcon(), BuiltinFile("icon.ico"), BuiltinFile("pointer.cur")}) {
        ASSERT_TRUE(ReadWindowsIcon(file)) << "the whole file is read";
        for (qsizetype n = 0; n < file.size(); ++n)
            EXPECT_FALSE(ReadWindowsIcon(file.left(n))) << "a file cut to " << n << " of " << file.size() << " bytes";
    }
}

TEST(ReadWindowsIcon, RefusesOtherKindsAndAbsurdSizes)
{
    EXPECT_FALSE(ReadWindowsIcon(TinyIcon(3))) << "neither icon nor cursor";
    QByteArray wide = TinyIcon();
    wide[22 + 4 + 1] = 0x10; // 4098 pixels wide
    EXPECT_FALSE(ReadWindowsIcon(wide)) << "too wide";
    QByteArray odd = TinyIcon();
    odd[22 + 8] = 3; // colour and mask rows must come in pairs
    EXPECT_FALSE(ReadWindowsIcon(odd)) << "odd height";
    QByteArray far = TinyIcon();
    far[18 + 3] = 0x7F; // bitmap offset far beyond the end
    EXPECT_FALSE(ReadWindowsIcon(far)) << "bitmap outside the file";
}

} // namespace
} // namespace fendra
