// The BMP loader over the fuzz target's seed corpus: every variant decodes to the pixels its
// generator wrote, and every pitfall either fails cleanly or decodes as decided.

#include "platform/bmp/bmp_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/error.h"

namespace fendra {
namespace {

// Doesn't check that the file opened: a stream that failed to open yields no characters, so a
// missing file comes back as an empty vector. A test that relies on the file has to check for that
// itself. BMP_CORPUS, the folder, must be defined as a string when the test is compiled.
std::vector<std::uint8_t> Corpus(const std::string& name)
{
    std::ifstream in(std::string(BMP_CORPUS) + "/" + name + ".bmp", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One pixel to look up, with y counted from the top of the picture whichever way the file stores
// its rows: valid_24bit and valid_24bit_top_down expect the same values at the same places.
struct Expected {
    int x;
    int y;
    std::uint16_t pixel;
};

struct DecodeCase {
    const char* name;
    int width;
    int height;
    std::vector<Expected> pixels;
};

class Decodes : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decodes, ToTheExpectedPixels)
{
    const DecodeCase& c = GetParam();
    const auto bytes = Corpus(c.name);
    ASSERT_FALSE(bytes.empty()) << "the corpus file exists";
    const BmpImage image = DecodeBmp(bytes);
    EXPECT_EQ(image.width, c.width) << "width";
    EXPECT_EQ(image.height, c.height) << "height";
    // This one stops the test on failure, because the loop below indexes into the pixels. In a 5 x
    // 3 image the pixel (4, 2) is at 2 * 5 + 4 = 14, the last of 15.
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.height)) << "one value a pixel";
    for (const Expected& e : c.pixels)
        EXPECT_EQ(image.pixels[e.y * image.width + e.x], e.pixel) << "pixel (" << e.x << ", " << e.y << ")";
}

// Full channels in the 5-6-5 layout: five bits of red from bit 11, six of green from bit 5, five
// of blue from bit 0. Red, for example, is 31 << 11 = 0xF800.
constexpr std::uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF;

// A name serves as both the corpus file and the test's name, so it may hold only letters, digits
// and underscores, and must not repeat. Among the values, 0x6320 is 12 << 11 | 25 << 5, or 24576 +
// 800, and 0x3400 is red 6, green 32, blue 0.
INSTANTIATE_TEST_SUITE_P(
    Corpus, Decodes,
    ::testing::Values(
        DecodeCase{"valid_1bit", 5, 3, {{0, 0, 0}, {1, 0, kWhite}, {0, 1, kWhite}}},
        // Grey 17 narrows to (2, 4, 2); grey 238 to (29, 59, 29).
        DecodeCase{"valid_4bit", 5, 3, {{0, 0, 0}, {1, 0, 0x1082}, {4, 2, (29 << 11) | (59 << 5) | 29}}},
        DecodeCase{"valid_8bit", 5, 3, {{0, 0, 0}, {1, 0, kRed}, {2, 1, kGreen}, {3, 2, kBlue}}},
        DecodeCase{"valid_16bit_555", 5, 3, {{0, 0, kRed}, {1, 2, kBlue}}},
        DecodeCase{"valid_16bit_565_bitfields", 5, 3, {{4, 0, kRed}, {0, 2, kGreen}}},
        // (100, 100, 7) narrows to (12, 25, 0); (0, 0, 7) narrows to 0, the key, like black.
        DecodeCase{"valid_24bit", 5, 3, {{2, 1, 0x6320}, {0, 0, 0}}},
        DecodeCase{"valid_24bit_top_down", 5, 3, {{2, 1, 0x6320}, {0, 0, 0}}},
        DecodeCase{"valid_32bit", 5, 3, {{1, 0, 0x3400}}},
        DecodeCase{"valid_32bit_bitfields", 5, 3, {{1, 1, kRed}, {2, 1, kGreen}}},
        DecodeCase{"valid_v4_header", 5, 3, {{0, 0, kRed}}},
        DecodeCase{"valid_v5_header", 5, 3, {{4, 2, kWhite}}},
        DecodeCase{"valid_os2_header", 5, 3, {{1, 0, kRed}, {3, 2, kBlue}}},
        DecodeCase{"valid_rle8", 5, 3,
                   {{0, 2, kRed}, {4, 2, kRed}, {0, 1, kGreen}, {1, 1, kBlue}, {3, 1, 0}, {0, 0, 0}, {1, 0, kBlue},
                    {2, 0, kBlue}, {3, 0, 0}}},
        DecodeCase{"valid_rle4", 5, 3, {{0, 2, kRed}, {1, 2, kGreen}, {4, 2, kRed}, {1, 1, kBlue}, {3, 1, 0}, {4, 0, kBlue}}},
        // Decided: a palette larger than the bits can index is used up to what they reach.
        DecodeCase{"pitfall_palette_larger_than_bits_allow", 5, 3, {{0, 0, kWhite}}},
        // Decided: an index beyond the palette is black.
        DecodeCase{"pitfall_palette_index_out_of_range", 5, 3, {{2, 0, 0}, {0, 0, kRed}}},
        // Decided: runs are cut at the end of their row, and pixels the encoding never reaches are black.
        DecodeCase{"pitfall_rle8_run_past_row", 5, 3,
                   {{0, 2, kRed}, {4, 2, kRed}, {1, 1, kRed}, {3, 1, kBlue}, {4, 1, 0}, {0, 0, kRed}, {1, 0, 0}}},
        DecodeCase{"pitfall_rle8_run_past_image", 5, 3, {{0, 0, 0}, {4, 2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

class Refuses : public ::testing::TestWithParam<const char*> {};

TEST_P(Refuses, WithHostError)
{
    const auto bytes = Corpus(GetParam());
    // Without this check a missing file would reach the decoder as no bytes at all, and a refusal
    // of that empty input could pass for the refusal the case is about.
    ASSERT_FALSE(bytes.empty()) << "the corpus file exists";
    EXPECT_THROW(DecodeBmp(bytes), HostError) << GetParam() << " is refused";
}

INSTANTIATE_TEST_SUITE_P(Corpus, Refuses,
                         ::testing::Values("pitfall_zero_height", "pitfall_most_negative_height",
                                           "pitfall_negative_width", "pitfall_row_size_overflow", "pitfall_too_wide",
                                           "pitfall_too_many_pixels", "pitfall_truncated_pixels",
                                           "pitfall_truncated_header", "pitfall_offset_past_end",
                                           "pitfall_rle4_literal_cut_short", "pitfall_rle_top_down",
                                           "pitfall_mask_zero", "pitfall_mask_overlapping", "pitfall_mask_not_one_run",
                                           "pitfall_mask_beyond_bits", "pitfall_bad_bit_count",
                                           "pitfall_not_a_bitmap"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Bmp, EveryPrefixOfAValidFileFailsCleanlyOrDecodes)
{
    for (const char* name : {"valid_rle8", "valid_4bit", "valid_os2_header", "valid_32bit_bitfields"}) {
        const auto bytes = Corpus(name);
        // Starts with no bytes at all and stops one byte short of the file; the whole files are
        // among the Decodes cases.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // The prefix is a vector of its own and not a view into the whole file, so a read
            // beyond n leaves the vector instead of quietly finding the bytes that were cut off.
            const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            // Either outcome is accepted, but only HostError counts as a refusal: another
            // exception escapes the handler and fails the test. An image that does come back must
            // still hold width times height pixels.
            try {
                const BmpImage image = DecodeBmp(prefix);
                EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width * image.height))
                    << name << " cut to " << n << " bytes";
            } catch (const HostError&) {
            }
        }
    }
}

// Narrowing cuts bits off and does not round: red and blue lose their low three, green its low
// two. So 7 >> 3 and 3 >> 2 are both 0, while green 4 >> 2 = 1 lands at bit 5 as 0x0020 and red 8
// >> 3 = 1 at bit 11 as 0x0800.
TEST(Bmp, EveryColourThatNarrowsToZeroIsTheKey)
{
    EXPECT_EQ(To565(0, 0, 0), 0) << "black is the key";
    EXPECT_EQ(To565(7, 3, 7), 0) << "the darkest colours narrow to the key as well";
    EXPECT_EQ(To565(0, 4, 0), 0x0020) << "the first green step is not the key";
    EXPECT_EQ(To565(8, 0, 0), 0x0800) << "low bits are dropped";
    EXPECT_EQ(To565(255, 255, 255), 0xFFFF) << "white";
}

TEST(Bmp, MissingFileFails)
{
    // The path goes straight to the loader, since Corpus would turn the missing file into an empty
    // vector.
    EXPECT_THROW(LoadBmpFile("/nonexistent/Fendra_Obj.bmp"), HostError) << "a missing file is refused";
}

} // namespace
} // namespace fendra
