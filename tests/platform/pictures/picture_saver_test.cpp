// The image saver: the 24-bit BMP it writes, and the atomic replacement of the old file.

#include <gtest/gtest.h>

#include <QImage>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "picture_files.h"
#include "platform/bmp/bmp_loader.h"
#include "platform/base/error.h"
#include "platform/pictures/qt_picture_loader.h"
#include "platform/pictures/qt_picture_saver.h"

namespace fendra {
namespace {

using namespace fendra::testing;

// Joins four bytes with the lowest first, so 4E 00 00 00 reads as 78. The unsigned casts stop a
// byte of 0x80 or more from spreading its sign over the higher bits. Nothing checks the range, so
// the caller must know that at + 3 lies inside the array.
std::uint32_t U32At(const QByteArray& b, int at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8) |
           (static_cast<unsigned char>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

// Takes bare names, hidden files and folders included, without descending into subfolders. The set
// sorts them, so comparisons do not depend on the order in which the file system lists entries.
std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(EncodeBmp24, WritesABottomUpUncompressedFile)
{
    const QImage image = Quarters(3, 2); // an odd width needs row padding
    const QByteArray bmp = EncodeBmp24(image);
    // Three pixels take 9 bytes, rounded up to 12, so the total is 54 + 24 = 78. This has to be an
    // ASSERT: the checks below index fixed offsets and would read past a shorter array.
    ASSERT_EQ(bmp.size(), 54 + 2 * 12) << "headers and two rows of 9 bytes padded to 12";
    EXPECT_EQ(bmp.left(2), QByteArray("BM")) << "signature";
    EXPECT_EQ(U32At(bmp, 2), 78u) << "file size";
    EXPECT_EQ(U32At(bmp, 10), 54u) << "offset of the pixels";
    EXPECT_EQ(U32At(bmp, 14), 40u) << "the 40-byte header";
    EXPECT_EQ(static_cast<std::int32_t>(U32At(bmp, 22)), 2) << "positive height: bottom-up";
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24) << "24 bits per pixel";
    EXPECT_EQ(U32At(bmp, 30), 0u) << "BI_RGB";
    // The first row in the file is the picture's bottom row: green, green, black, in blue-green-red order.
    EXPECT_EQ(bmp.mid(54, 9), QByteArray("\x00\xFF\x00\x00\x00\x00\x00\x00\x00", 9)) << "bottom row first";
    // The second stored row starts at 54 + 12 = 66, after the padding of the first.
    EXPECT_EQ(bmp.mid(66, 3), QByteArray("\x00\x00\xFF", 3)) << "top row: red in blue-green-red order";
    EXPECT_EQ(LoadPictureData(bmp, "bmp").convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32))
        << "a BMP reader gives the same pixels back";
}

TEST(EncodeBmp24, IsReadByTheSaversBmpLoader)
{
    // A row of 65 pixels takes 195 bytes plus one of padding, so a reader that ignored the padding
    // would drift by a byte per row.
    const QImage image = Quarters(65, 33);
    // The pointer and the size come from two separate encodings. Both temporaries live until the
    // end of this full expression, so the bytes remain valid during the call, and the size fits as
    // long as equal images encode to equal lengths.
    const BmpImage decoded = DecodeBmp(std::span(reinterpret_cast<const std::uint8_t*>(EncodeBmp24(image).constData()),
                                                 static_cast<std::size_t>(EncodeBmp24(image).size())));
    ASSERT_EQ(decoded.width, 65) << "width";
    ASSERT_EQ(decoded.height, 33) << "height";
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 65; ++x) {
            const QRgb c = image.pixel(x, y);
            // The decoder's pixels are 16-bit, so the source colour is reduced in the same way
            // before comparing.
            ASSERT_EQ(decoded.pixels[static_cast<std::size_t>(y * 65 + x)], To565(qRed(c), qGreen(c), qBlue(c)))
                << "pixel " << x << "," << y << " read the right way up";
        }
}

class SavePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = FreshFolder("saver");
        // Only the name is set here. Each test decides whether an old file, a folder or nothing
        // stands at that path.
        path_ = folder_ + "/Fendra_Obj.bmp";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_;
    std::string path_;
};

TEST_F(SavePictureTest, ReplacesTheOldFileAndLeavesNothingElse)
{
    WriteFile(path_, "old");
    const QImage image = Quarters(64, 64);
    SavePicture(image, path_);
    // Comparing with a fresh encoding tests the replacement alone; the format itself is checked by
    // the EncodeBmp24 tests.
    EXPECT_EQ(ReadFile(path_), EncodeBmp24(image)) << "the file holds the new picture";
    EXPECT_EQ(Listing(folder_), std::set<std::string>{"Fendra_Obj.bmp"}) << "no temporary file is left";
}

// Files of the user's that are named as a save's temporary file once was are not the save's: they
// stay as they are, whatever they are, and the save goes on beside them.
TEST_F(SavePictureTest, FilesNamedLikeATemporaryFileAreNotTouched)
{
    WriteFile(path_, "old");
    WriteFile(path_ + ".new", "the user's own file");
    // A folder is used here beside the plain file above, so both kinds of entry are covered.
    std::filesystem::create_directory(folder_ + "/.Fendra_Obj.bmp.new");
    SavePicture(Quarters(8, 8), path_);
    EXPECT_EQ(ReadFile(path_), EncodeBmp24(Quarters(8, 8))) << "the new picture";
    EXPECT_EQ(ReadFile(path_ + ".new"), QByteArray("the user's own file")) << "the user's file is kept byte for byte";
    EXPECT_EQ(Listing(folder_), (std::set<std::string>{".Fendra_Obj.bmp.new", "Fendra_Obj.bmp", "Fendra_Obj.bmp.new"}))
        << "nothing added, nothing removed";
}

TEST_F(SavePictureTest, AFolderInThePicturesPlaceFailsAndIsKept)
{
    std::filesystem::create_directory(path_);
    // The file inside makes the folder non-empty and shows whether its contents survive the failed
    // save.
    WriteFile(path_ + "/keep", "kept");
    EXPECT_THROW(SavePicture(Quarters(8, 8), path_), HostError) << "the save reports its failure";
    EXPECT_EQ(ReadFile(path_ + "/keep"), QByteArray("kept")) << "the folder is kept with what it holds";
    EXPECT_EQ(Listing(folder_), std::set<std::string>{"Fendra_Obj.bmp"}) << "no file of the save's is left";
}

TEST_F(SavePictureTest, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    WriteFile(path_, "old");
    std::size_t written = 0;
    PictureSaveHooks hooks;
    // Each call accepts at most 1000 bytes, so the saver must carry on after short writes. Four
    // calls bring the count to 4000 and the fifth fails with ENOSPC. The 64 by 64 picture needs 54
    // + 64 * 192 = 12342 bytes, so the failure comes well before the end.
    hooks.write = [&written](int fd, const void* data, std::size_t size) -> ssize_t {
        if (written >= 4000) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t part = std::min<std::size_t>(size, 1000);
        written += part;
        return ::write(fd, data, part);
    };
    EXPECT_THROW(SavePicture(Quarters(64, 64), path_, hooks), HostError) << "a full disk half-way fails the save";
    EXPECT_EQ(written, 4000u) << "the failure came after part of the file was written";
    EXPECT_EQ(ReadFile(path_), QByteArray("old")) << "the old file is kept byte for byte";
    EXPECT_EQ(Listing(folder_), std::set<std::string>{"Fendra_Obj.bmp"}) << "no temporary file is left";
}

TEST_F(SavePictureTest, AMissingFolderOrNoImageFails)
{
    // The listing below also shows that the saver did not create the absent folder.
    EXPECT_THROW(SavePicture(Quarters(4, 4), folder_ + "/absent/Fendra_Obj.bmp"), HostError) << "no such folder";
    EXPECT_THROW(SavePicture(QImage(), path_), HostError) << "an empty image";
    EXPECT_TRUE(Listing(folder_).empty()) << "nothing was written";
}

} // namespace
} // namespace fendra
