// The picture loader through its seam, a file's bytes in and a picture or a refusal out, with files
// built without any toolkit: the same tests run against the Qt loader on Linux and against the
// system's readers on Windows, so both give the same size, the same pixels (a JPEG within a stated
// tolerance, as decoders differ) and the same refusals for the same files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/base/error.h"
#include "platform/pictures/picture_checks.h"
#include "platform/pictures/picture_loader.h"
#include "platform/pictures/picture_saver.h"
#include "plain_files.h"
#include "seam_files.h"

namespace fendra {
namespace {

using namespace fendra::testing;
using plain::Bytes;
using plain::operator+;

// These hold colour alone, as 0xRRGGBB, while a loaded pixel is 0xAARRGGBB. A comparison therefore
// either masks the pixel with 0xFFFFFF or puts 0xFF000000 before the constant; comparing the two
// directly would fail for an opaque pixel.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0x000000;
// A JPEG's colours come back within this much on each channel, whichever decoder reads it.
constexpr int kJpegTolerance = 24;

// A shift of 16 takes red, 8 green and 0 blue. The result is an int so that the difference of two
// channels can go below zero before its absolute value is taken.
int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Compares colour and leaves the alpha byte out, so a caller that cares about opacity has to check
// it separately. A difference of exactly `tolerance` still passes.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (const int shift : {16, 8, 0})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

// The four quarters as a drawing. At 96 units to the inch a unit is one pixel, so the 30 x 20 box
// gives the same natural size as the bitmap formats. Without the blue quarter, that part of the
// box has no record drawing on it.
Bytes QuartersWmf(bool blueQuarterToo = true)
{
    plain::WmfBuilder wmf(0, 0, 30, 20, 96);
    // The pen and the red brush take slots 0 and 1 of the object table. The boxes reach one unit
    // past their quarter, 16 and 11 instead of 15 and 10, because a rectangle without an outline
    // does not fill up to its right and bottom edges.
    wmf.Pen(5, 0, kBlack).Brush(0, kRed).Select(0).Select(1).Rectangle(0, 0, 16, 11);
    if (blueQuarterToo)
        wmf.Brush(0, kBlue).Select(2).Rectangle(15, 0, 31, 11);
    // Objects are numbered in the order they are made. When the blue brush is left out, the green
    // one moves from slot 3 to slot 2 and the black one from 4 to 3, and a fixed index would
    // select the wrong object or an empty slot.
    wmf.Brush(0, kGreen).Select(blueQuarterToo ? 3 : 2).Rectangle(0, 10, 16, 21);
    wmf.Brush(0, kBlack).Select(blueQuarterToo ? 4 : 3).Rectangle(15, 10, 31, 21);
    return wmf.File();
}

// The file is held as a function, not as bytes, so it is built when its test runs and not while
// the suite is being registered.
struct FormatCase {
    const char* name;
    const char* fileName; // the extension need not match the content
    std::function<Bytes()> bytes;
    bool exact; // lossless formats give the pixels back exactly
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class SeamLoadsFormat : public ::testing::TestWithParam<FormatCase> {};

// Takes the route through a real file, so the name and its extension take part; the other suites
// here mostly hand the bytes straight to LoadPictureData.
TEST_P(SeamLoadsFormat, AtItsNaturalSizeWithItsColours)
{
    const FormatCase& c = GetParam();
    const std::string folder = FreshSeamFolder();
    const std::string path = folder + "/" + c.fileName;
    WriteBytes(path, c.bytes());
    // The empty need asks for the natural size, so no reduction comes into play.
    const Image image = LoadPicture(path, {});
    // The folder goes before the checks, since a failing ASSERT leaves the function at once and
    // would leave the folder behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(image.Dimensions(), (Size{30, 20})) << "natural size of " << c.name;
    const Image source = plain::Quarters(30, 20);
    // One point in each quarter, at least six pixels from the seams at x = 15 and y = 10, because
    // a JPEG blends the colours next to a seam.
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{26, 3}, std::pair{3, 16}, std::pair{26, 16}}) {
        const std::uint32_t want = source.Pixel(x, y), have = image.Pixel(x, y);
        // Opacity has its own check, because both colour comparisons below ignore the alpha byte.
        EXPECT_EQ(have >> 24, 0xFFu) << c.name << " pixel at " << x << "," << y << " is opaque";
        if (c.exact) {
            EXPECT_EQ(have & 0xFFFFFF, want & 0xFFFFFF) << c.name << " pixel at " << x << "," << y;
        } else {
            EXPECT_TRUE(Near(have, want, kJpegTolerance)) << c.name << " pixel at " << x << "," << y << ": " << std::hex
                                                          << have << " for " << want;
        }
    }
}

// The misnamed and unnamed files show that the content decides the format: a JPEG called
// picture.bmp must load as a JPEG. Each case name becomes part of a test name, so it has to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeamLoadsFormat,
    ::testing::Values(FormatCase{"Bmp", "picture.bmp", [] { return EncodeBmp24(plain::Quarters(30, 20)); }, true},
                      FormatCase{"Gif", "picture.gif", [] { return plain::Gif(plain::Quarters(30, 20)); }, true},
                      FormatCase{"Jpeg", "picture.jpg", [] { return EncodeJpeg(plain::Quarters(30, 20)); }, false},
                      FormatCase{"Wmf", "picture.wmf", [] { return QuartersWmf(); }, true},
                      FormatCase{"Png", "picture.png", [] { return plain::Png(plain::Quarters(30, 20)); }, true},
                      FormatCase{"UpperCaseExtension", "PICTURE.JPG", [] { return EncodeJpeg(plain::Quarters(30, 20)); }, false},
                      FormatCase{"JpegNamedBmp", "picture.bmp", [] { return EncodeJpeg(plain::Quarters(30, 20)); }, false},
                      FormatCase{"BmpNamedGif", "picture.gif", [] { return EncodeBmp24(plain::Quarters(30, 20)); }, true},
                      FormatCase{"GifWithoutExtension", "picture", [] { return plain::Gif(plain::Quarters(30, 20)); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture with its blue quarter wholly transparent, the rest opaque.
Image WithClearBlueQuarter()
{
    const Image quarters = plain::Quarters(30, 20);
    std::vector<std::uint32_t> pixels;
    // Pixels are added row by row from the top, the order in which Image takes them. A blue pixel
    // becomes 0, which drops its colour together with its alpha.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            pixels.push_back((quarters.Pixel(x, y) & 0xFFFFFF) == kBlue ? 0u : quarters.Pixel(x, y));
    // The `true` marks the picture as having alpha. plain::Png depends on it to write RGBA;
    // without it the file would be RGB and the clear quarter would be lost.
    return Image(30, 20, true, std::move(pixels));
}

struct SeeThroughCase {
    const char* name;
    std::function<Bytes()> bytes;
    bool seeThrough; // whether the blue quarter comes out transparent
};

void PrintTo(const SeeThroughCase& c, std::ostream* os) { *os << c.name; }

class SeamSeeThrough : public ::testing::TestWithParam<SeeThroughCase> {};

// Looks at the blue quarter, which may be clear, and at the red one, which must stay opaque in
// either case. The second check catches a loader that applies transparency to the whole picture.
TEST_P(SeamSeeThrough, OnlyWhereTheFormatMeansIt)
{
    const SeeThroughCase& c = GetParam();
    const Bytes bytes = c.bytes();
    const Image image = LoadPictureData(bytes, c.name, {});
    ASSERT_EQ(image.Dimensions(), (Size{30, 20})) << c.name;
    EXPECT_EQ(image.Pixel(26, 3) >> 24, c.seeThrough ? 0u : 0xFFu) << c.name << ": the blue quarter";
    EXPECT_EQ(image.Pixel(3, 3), 0xFF000000u | kRed) << c.name << ": the red quarter stays opaque and red";
    // The colour is compared only where the pixel is opaque; under a transparent pixel the stored
    // colour is left open, as formats and decoders differ there.
    if (!c.seeThrough) {
        EXPECT_EQ(image.Pixel(26, 3) & 0xFFFFFF, kBlue) << c.name << ": its colour as stored";
    }
}

// Both BMP cases expect an opaque picture whether the stored alpha is 0 or 255, so the fourth
// channel of a BMP must not be taken as transparency. In the metafile it is the missing drawing
// that makes the quarter transparent.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeamSeeThrough,
    ::testing::Values(SeeThroughCase{"GifTransparentColour", [] { return plain::Gif(plain::Quarters(30, 20), kBlue); }, true},
                      SeeThroughCase{"GifWithoutOne", [] { return plain::Gif(plain::Quarters(30, 20)); }, false},
                      SeeThroughCase{"PngWithAlpha", [] { return plain::Png(WithClearBlueQuarter()); }, true},
                      SeeThroughCase{"PngWithoutAlpha", [] { return plain::Png(plain::Quarters(30, 20)); }, false},
                      SeeThroughCase{"BmpWhoseAlphaIsZero", [] { return plain::Bmp32WithAlpha(plain::Quarters(30, 20), 0); }, false},
                      SeeThroughCase{"BmpWhoseAlphaIsFull", [] { return plain::Bmp32WithAlpha(plain::Quarters(30, 20), 255); }, false},
                      SeeThroughCase{"WmfLeavingTheQuarterUndrawn", [] { return QuartersWmf(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::function<Bytes()> bytes;
    // What the refusal says: the same words on every platform, or empty where the platform's own
    // decoder names the fault in its words.
    const char* why;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SeamRefuses : public ::testing::TestWithParam<RefusedCase> {};

// Beyond the refusal itself, the error must name the call LoadPicture, although the test enters
// through LoadPictureData.
TEST_P(SeamRefuses, WithTheSameWordsAsOnEveryPlatform)
{
    const RefusedCase& c = GetParam();
    // EXPECT_THROW would check the type alone, and here the text matters too. An exception of
    // another type is not caught and fails the test.
    try {
        LoadPictureData(c.bytes(), "test", {});
        ADD_FAILURE() << c.name << " is refused";
    } catch (const HostError& error) {
        EXPECT_EQ(error.Call(), "LoadPicture") << c.name;
        // A search for part of the text, so a case can give just the words it cares about: "the
        // picture is too large" also matches a message that goes on with the sizes in brackets.
        EXPECT_NE(error.Why().find(c.why), std::string::npos) << c.name << " says why: " << error.Why();
    }
}

// Keeps the leading `part` of the file, rounded down, with `part` between 0 and 1. A 40 x 40
// 24-bit BMP has 54 + 40 * 120 = 4854 bytes, and 0.9999 of that is 4853.5, so exactly its last
// byte is lost.
Bytes Cut(const Bytes& bytes, double part)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(bytes.size()) * part));
}

// Works on its own copy of the bytes. Each offset must lie inside the file, as the index is not
// checked.
Bytes WithBytes(Bytes bytes, std::initializer_list<std::pair<std::size_t, std::uint8_t>> changes)
{
    for (const auto& [at, value] : changes)
        bytes[at] = value;
    return bytes;
}

// A PNG whose zlib data holds its rows and then `spare` zero bytes more.
Bytes WithSpareRowBytes(int width, int height, int depth, int colour, int bitsPerPixel, bool interlaced,
                        std::size_t spare)
{
    Bytes rows = plain::ZeroPngRows(width, height, bitsPerPixel, interlaced);
    // The spare bytes are added before compression, so they lie inside the zlib stream and appear
    // only once it is unpacked. Zeros pack so well that a megabyte of them adds about a kilobyte
    // to the file.
    rows.insert(rows.end(), spare, 0);
    // Colour type 3 needs a palette, placed before the picture data. Two entries are enough, since
    // the rows are all zero and so name entry 0.
    const Bytes palette = colour == 3 ? plain::PngChunk("PLTE", {0xFF, 0, 0, 0, 0, 0xFF}) : Bytes();
    return plain::PngFile(plain::PngHeader(width, height, depth, colour, interlaced) + palette +
                          plain::PngChunk("IDAT", plain::Deflated(rows)) + plain::PngChunk("IEND", {}));
}

// The plain 10 x 10 RGB case. Its rows take 10 * (1 + 30) = 310 bytes, the 1 being the filter byte
// that starts each row.
Bytes WithSpareRowBytes(std::size_t spare) { return WithSpareRowBytes(10, 10, 8, 2, 24, false, spare); }

// A 10 x 10 metafile whose header declares a table of `objects` slots, with the caller's records
// between the headers and the end record. With two slots the valid indexes are 0 and 1, so
// Select(2) is the first one outside.
Bytes SmallWmf(std::uint16_t objects, const std::function<void(plain::WmfBuilder&)>& records)
{
    plain::WmfBuilder wmf(0, 0, 10, 10, 96, objects);
    records(wmf);
    return wmf.File();
}

// Sizes sit close to the limit of 4096 x 4096 = 16777216 pixels: 16384 x 1024 is exactly that, so
// 1025 rows is one too many. The BMP claiming too much has 0x3000 = 12288 written into both sides,
// yet is expected to be called cut short, so the missing data is reported before the size. The
// text starting with "BM" is taken for a BMP and fails as a short one, while the other text
// matches no format.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeamRefuses,
    ::testing::Values(
        RefusedCase{"GifClaiming5792Square", [] { return plain::ClaimingGif(5792, 5792); }, "the picture is too large (5792 x 5792)"},
        RefusedCase{"GifOneRowOverTheBudget", [] { return plain::ClaimingGif(16384, 1025); }, "the picture is too large"},
        RefusedCase{"BmpClaimingTooMuch",
                    [] { return WithBytes(EncodeBmp24(plain::Quarters(8, 8)), {{18, 0}, {19, 0x30}, {22, 0}, {23, 0x30}}); },
                    "the file is cut short"},
        RefusedCase{"Empty", [] { return Bytes(); }, "not a BMP, GIF, JPEG, PNG or placeable WMF file"},
        RefusedCase{"Text", [] { return plain::Text("BMP? no, plain text"); }, "the file is cut short"},
        RefusedCase{"OtherText", [] { return plain::Text("plain text"); }, "not a BMP, GIF, JPEG, PNG or placeable WMF file"},
        RefusedCase{"Icon", [] { return Bytes{0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0}; }, "not a BMP, GIF, JPEG, PNG or placeable WMF file"},
        RefusedCase{"TruncatedPng", [] { return Cut(plain::Png(plain::Quarters(40, 40)), 0.8); }, "cut short"},
        RefusedCase{"TruncatedBmp", [] { return Cut(EncodeBmp24(plain::Quarters(40, 40)), 0.5); }, "the file is cut short"},
        RefusedCase{"BmpMissingItsLastByte", [] { return Cut(EncodeBmp24(plain::Quarters(40, 40)), 0.9999); }, "the file is cut short"},
        RefusedCase{"TruncatedGif", [] { return Cut(plain::Gif(plain::Quarters(40, 40)), 0.5); }, "the file is cut short"},
        RefusedCase{"GifHeaderOnly", [] { return Cut(plain::Gif(plain::Quarters(4, 4)), 13.0 / 800); }, "the file is cut short"},
        RefusedCase{"TruncatedJpeg", [] { return Cut(EncodeJpeg(plain::Quarters(40, 40)), 0.5); }, "the file is cut short"},
        RefusedCase{"JpegCutInItsPictureData", [] { return Cut(EncodeJpeg(plain::Quarters(200, 200)), 0.9); }, "the file is cut short"},
        RefusedCase{"TruncatedWmf", [] { return Cut(QuartersWmf(), 0.5); }, "a record"},
        RefusedCase{"PngClaimingFourBillionSides",
                    [] { return plain::PngFile(plain::PngHeader(-134217723, -1929379838, 8, 2) + plain::PngChunk("IEND", {})); },
                    "the picture is too large"},
        RefusedCase{"PngWithDamagedPictureData",
                    [] {
                        Bytes png = plain::Png(plain::Quarters(8, 8));
                        // The signature takes 8 bytes, the header chunk 25 (length 4, type 4, data
                        // 13, check sum 4), the next chunk's length and type 8, and the zlib
                        // header 2, which gives offset 43. This relies on the data chunk following
                        // the header chunk directly.
                        png[8 + 25 + 8 + 2] ^= 1; // inside the picture data, after its chunk's length and type
                        return png;
                    },
                    "the picture data is damaged"},
        RefusedCase{"PngWithAMegabyteAndAByteOfSpareRowData", [] { return WithSpareRowBytes((1u << 20) + 1); },
                    "the picture data holds far more than the picture's rows"},
        RefusedCase{"GifOfASmallPictureOnAHugeScreen",
                    [] { return plain::CodedGif({8000, 8000}, {0x000000, 0xFFFFFF}, {}, GifFrame{0, 0, 1, 1}, 2, {4, 1, 5}); },
                    "the picture is too large (8000 x 8000)"},
        RefusedCase{"JpegOfSixtyFiveScans",
                    [] {
                        // A baseline JPEG's one scan, repeated: every repeat is valid data.
                        const Bytes jpeg = EncodeJpeg(plain::Quarters(16, 16));
                        // `end` leaves out the two-byte end marker, so that the repeated scans can
                        // go in before it.
                        std::size_t start = 0, end = jpeg.size() - 2;
                        // Looks for the start-of-scan marker FF DA and keeps the last one found.
                        // Within coded picture data an FF byte is followed by 00 or a restart
                        // marker, so the data itself cannot match.
                        for (std::size_t at = 0; at + 1 < jpeg.size(); ++at)
                            if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA)
                                start = at;
                        // Everything up to the end marker, which already includes the first scan.
                        Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
                        // 64 copies after the original make 65 scans.
                        for (int i = 0; i < 64; ++i)
                            out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(start),
                                       jpeg.begin() + static_cast<std::ptrdiff_t>(end));
                        // Puts the end marker back, so the file is complete and cannot be refused
                        // merely for being cut short.
                        out.insert(out.end(), {0xFF, 0xD9});
                        return out;
                    },
                    // libjpeg stops at the second scan of a baseline file, the Windows walk at the 65th.
                    ""},
        RefusedCase{"WmfSelectingOutsideTheTable", [] { return SmallWmf(2, [](plain::WmfBuilder& w) { w.Select(2); }); },
                    "an object index lies outside the object table"},
        RefusedCase{"WmfWithMoreObjectsThanItsTable",
                    [] { return SmallWmf(1, [](plain::WmfBuilder& w) { w.Pen(0, 0, kRed).Pen(0, 0, kRed); }); },
                    "more objects than the object table holds"},
        RefusedCase{"WmfSavedTooDeeply",
                    [] { return SmallWmf(8, [](plain::WmfBuilder& w) { for (int i = 0; i < 2000; ++i) w.Record(0x001E, {}); }); },
                    "the drawing states are saved too deeply"},
        RefusedCase{"WmfPolygonLongerThanItsRecord",
                    [] { return SmallWmf(8, [](plain::WmfBuilder& w) { w.Record(0x0324, {1000, 1, 1, 2, 2}); }); },
                    "a record is shorter than its fields"},
        RefusedCase{"WmfOfTwoBitmapsOfTheLargestSize",
                    [] {
                        // Each bitmap claims 16777216 pixels, exactly the budget, so the refusal
                        // has to come from adding up the claims of the whole file.
                        return SmallWmf(8, [](plain::WmfBuilder& w) {
                            // Run-length bitmaps that claim 4096 x 4096 pixels each in a few bytes.
                            for (int i = 0; i < 2; ++i)
                                w.StretchDib(0x00CC0020, 4096, 4096, 0, 0, 10, 10,
                                             plain::DibHeader(4096, 4096, 8, 1, 2, 4) + Bytes{0, 1, 0, 0});
                        });
                    },
                    "the file's bitmaps hold more pixels than any picture needs"},
        RefusedCase{"WmfWithoutUnitsPerInch", [] { return plain::WmfBuilder(0, 0, 10, 10, 0).File(); },
                    "the header gives no units per inch"}),
    [](const auto& info) { return std::string(info.param.name); });

// The header is built from `depth` and `colour`, the rows from `bitsPerPixel`, so the three must
// agree: depth times the channels of the colour type, such as 8 * 3 = 24 for RGB, or just the
// depth for a palette.
struct SpareCase {
    const char* name;
    int width, height, depth, colour, bitsPerPixel;
    bool interlaced;
};

void PrintTo(const SpareCase& c, std::ostream* os) { *os << c.name; }

class SeamSpareRowData : public ::testing::TestWithParam<SpareCase> {};

// The rows a header asks for, and 1 MB more, are the most a PNG's data may hold: the limit falls
// exactly there for every kind of row, whichever reader is given the file.
TEST_P(SeamSpareRowData, IsAllowedUpToOneMegabyte)
{
    const SpareCase& c = GetParam();
    constexpr std::size_t kSpare = 1u << 20;
    // Builds and loads the same picture with a given amount of spare data, so the two checks below
    // differ in that amount alone.
    const auto load = [&c](std::size_t spare) {
        return LoadPictureData(WithSpareRowBytes(c.width, c.height, c.depth, c.colour, c.bitsPerPixel, c.interlaced, spare),
                               c.name, {});
    };
    // The two checks hold the limit from both sides: counting too few row bytes makes this one
    // fail, counting too many the next.
    EXPECT_EQ(load(kSpare).Dimensions(), (Size{c.width, c.height})) << c.name << ": read with 1 MB to spare";
    EXPECT_THROW(load(kSpare + 1), HostError) << c.name << ": refused with a byte more";
}

// The odd sizes test the rounding: 13 one-bit pixels fill 2 bytes, so with the filter byte a row
// is 3. Interlacing changes the sum, because each pass has its own rows: 5 x 3 RGBA takes 3 * 21 =
// 63 bytes plain, but 60 + 7 = 67 in passes, of which the third is empty and adds nothing. The
// one-pixel picture has a single pass with content.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeamSpareRowData,
    ::testing::Values(SpareCase{"OneBitGrey", 13, 7, 1, 0, 1, false}, SpareCase{"SixteenBitGrey", 3, 5, 16, 0, 16, false},
                      SpareCase{"Rgb", 10, 10, 8, 2, 24, false}, SpareCase{"FourBitPalette", 9, 3, 4, 3, 4, false},
                      SpareCase{"SixteenBitGreyAlpha", 4, 4, 16, 4, 32, false},
                      SpareCase{"SixteenBitRgba", 2, 2, 16, 6, 64, false},
                      SpareCase{"InterlacedRgba", 5, 3, 8, 6, 32, true},
                      SpareCase{"InterlacedOnePixel", 1, 1, 1, 0, 1, true},
                      SpareCase{"InterlacedTwoBitPalette", 17, 9, 2, 3, 2, true},
                      SpareCase{"InterlacedSixteenBitRgb", 3, 10, 16, 2, 48, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A JPEG whose decoded copy would pass the budget is decoded reduced, to the size libjpeg's scaled
// decode gives on Linux, with its content in place.
TEST(SeamPictureLoader, AJpegOverTheBudgetIsDecodedReducedToTheLinuxSize)
{
    // 8192 x 2048 would be exactly the budget, so the one extra row is what forces a reduction. It
    // also makes the height indivisible by 8, which brings the rounding into the test.
    const Size natural{8192, 2049};
    const Size need{512, 384};
    const Bytes jpeg = EncodeJpeg(plain::Quarters(natural.width, natural.height), 90);
    // An eighth would give 1024 x 257, too few rows for 384; two eighths give 2048 x 513, as 2049
    // / 4 = 512.25 is rounded up.
    const Size expected = JpegScaledSize(natural, JpegEighths(natural, need));
    // Fixes the helpers' answer to plain numbers first, so that the loader is not merely compared
    // with helpers it may share.
    ASSERT_EQ(expected, (Size{2048, 513})) << "a quarter of each side still covers the need";
    const Image image = LoadPictureData(jpeg, "large", need);
    ASSERT_EQ(image.Dimensions(), expected) << "reduced as the Linux reader reduces it";
    // The points below are the middles of the quarters, such as (512, 128) for red and (1536, 384)
    // for black, far from the blended seams.
    const int w = expected.width, h = expected.height;
    EXPECT_TRUE(Near(image.Pixel(w / 4, h / 4), kRed, kJpegTolerance)) << "the red quarter";
    EXPECT_TRUE(Near(image.Pixel(3 * w / 4, h / 4), kBlue, kJpegTolerance)) << "the blue quarter";
    EXPECT_TRUE(Near(image.Pixel(w / 4, 3 * h / 4), kGreen, kJpegTolerance)) << "the green quarter";
    EXPECT_TRUE(Near(image.Pixel(3 * w / 4, 3 * h / 4), kBlack, kJpegTolerance)) << "the black quarter";
    // With no need given there is nothing to reduce to, and the same bytes are refused.
    EXPECT_THROW(LoadPictureData(jpeg, "large", {}), HostError) << "at its natural size it passes the budget";
}

// 120000 pixels are far below the budget. Two eighths, 100 x 75, would still cover the 64 x 64
// need, so this fails if the loader reduces whenever it could.
TEST(SeamPictureLoader, AJpegWithinTheBudgetIsDecodedWholeWhateverTheNeed)
{
    const Bytes jpeg = EncodeJpeg(plain::Quarters(400, 300));
    EXPECT_EQ(LoadPictureData(jpeg, "whole", {64, 64}).Dimensions(), (Size{400, 300}))
        << "the whole picture, so that the caller's sampling sees the picture itself";
}

TEST(SeamPictureLoader, AMetafileIsPlayedAtTheReducedSize)
{
    // A metafile follows another rule than a JPEG: it is drawn straight at the smaller size, even
    // when its natural size fits the budget.
    plain::WmfBuilder wmf(0, 0, 1000, 500, 96);
    wmf.Pen(5, 0, kBlack).Brush(0, kRed).Select(0).Select(1).Rectangle(0, 0, 500, 500);
    const Image image = LoadPictureData(wmf.File(), "reduced", {100, 100});
    // The shorter side comes down to the need: 500 to 100, and 1000 to 200 with it.
    ASSERT_EQ(image.Dimensions(), ReducedSize({1000, 500}, {100, 100})) << "the reduced size the need asks for";
    // At a fifth of the size, (20, 50) stands for (100, 250) in the drawing, inside the red box,
    // and (150, 50) for (750, 250), beyond its right edge at 500.
    EXPECT_EQ(image.Pixel(20, 50), 0xFF000000u | kRed) << "the red half, drawn";
    EXPECT_EQ(image.Pixel(150, 50) >> 24, 0u) << "the half left undrawn is transparent";
}

// A GIF's picture may cover only part of its screen: the picture is the whole screen, the part the
// picture does not cover the background colour the file names, or transparent where the picture
// has a transparent colour.
struct FramedGifCase {
    // `outside` carries an alpha byte, unlike the colour constants: 0 means transparent, and a
    // background colour needs 0xFF in front.
    const char* name;
    GifFrame frame;
    int transparent; // the transparent colour's index, or -1
    std::uint32_t outside; // what the screen shows outside the picture, 0xAARRGGBB
};

void PrintTo(const FramedGifCase& c, std::ostream* os) { *os << c.name; }

class SeamFramedGif : public ::testing::TestWithParam<FramedGifCase> {};

TEST_P(SeamFramedGif, IsTheWholeScreenWithThePictureInPlace)
{
    const FramedGifCase& c = GetParam();
    // Four pixels of the four colours in a 2 x 2 picture on a 6 x 4 screen; the background is the
    // first colour, red.
    const std::vector<std::uint32_t> colours = {kRed, kGreen, kBlue, 0xFFFF00};
    // With a minimum code size of 2, codes 0 to 3 are the colours, 4 clears the table and 5 ends
    // the data. The four colour codes fill the frame row by row: red, green, then blue, yellow.
    const Bytes gif = plain::CodedGif({6, 4}, colours, c.transparent >= 0 ? plain::GifControl(c.transparent) : Bytes(),
                                      c.frame, 2, {4, 0, 1, 2, 3, 5});
    const Image image = LoadPictureData(gif, c.name, {});
    ASSERT_EQ(image.Dimensions(), (Size{6, 4})) << c.name << ": the screen's size";
    const int x = c.frame.left, y = c.frame.top;
    // Green and yellow have indexes 1 and 3, which no case makes transparent, so both stay opaque
    // throughout. The two points differ in row, so a picture placed a row or column off is
    // noticed.
    EXPECT_EQ(image.Pixel(x + 1, y), 0xFF000000u | kGreen) << c.name << ": the picture's second pixel, in its place";
    EXPECT_EQ(image.Pixel(x + 1, y + 1), 0xFF000000u | 0xFFFF00) << c.name << ": its last pixel";
    // For a transparent result the alpha alone is compared, as the colour beneath it does not
    // matter. The corner (0, 0) lies outside the frame in each case.
    if (c.outside >> 24 == 0) {
        EXPECT_EQ(image.Pixel(0, 0) >> 24, 0u) << c.name << ": the screen outside the picture is transparent";
    } else {
        EXPECT_EQ(image.Pixel(0, 0), c.outside) << c.name << ": the screen outside the picture";
    }
}

// The second case makes the background colour itself transparent, the third a different colour.
// Both expect a clear screen around the picture, so having a transparent colour is what counts,
// not which one it is.
INSTANTIATE_TEST_SUITE_P(Cases, SeamFramedGif,
                         ::testing::Values(FramedGifCase{"OnItsBackgroundColour", GifFrame{3, 1, 2, 2}, -1, 0xFF000000u | kRed},
                                           FramedGifCase{"OnATransparentBackground", GifFrame{3, 1, 2, 2}, 0, 0},
                                           FramedGifCase{"WithAnotherTransparentColour", GifFrame{2, 2, 2, 2}, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest pictures the budget lets through, in their smallest encodings, are read whole.
TEST(SeamPictureLoader, TheLargestGifAndPngTheBudgetAllowsAreRead)
{
    // 65535 is the longest side a GIF's 16-bit fields can state, and 65535 * 256 = 16776960 pixels
    // stay 256 below the budget.
    const Image red(65535, 256, false, std::vector<std::uint32_t>(65535 * 256, 0xFFFF0000u));
    const Image gif = LoadPictureData(plain::Gif(red), "largest gif", {});
    ASSERT_EQ(gif.Dimensions(), (Size{65535, 256})) << "the GIF, whole";
    // The bottom right pixel comes last in the data, so its colour shows that decoding ran to the
    // end.
    EXPECT_EQ(gif.Pixel(65534, 255), 0xFFFF0000u) << "the GIF's last pixel";
    // Marked as having alpha, so the PNG is written as RGBA and its rows unpack to 256 * (1 +
    // 65535 * 4) = 67108096 bytes. A limit on unpacked data has to leave room for that.
    const Image clear(65535, 256, true, std::vector<std::uint32_t>(65535 * 256, 0u));
    const Image png = LoadPictureData(plain::Png(clear), "largest png", {});
    ASSERT_EQ(png.Dimensions(), (Size{65535, 256})) << "the PNG, whole";
    EXPECT_EQ(png.Pixel(65534, 255) >> 24, 0u) << "the PNG's last pixel, transparent";
}

TEST(SeamPictureLoader, MissingFilesAndFoldersFail)
{
    const std::string folder = FreshSeamFolder();
    EXPECT_THROW(LoadPicture(folder + "/absent.bmp", {}), HostError) << "a file that does not exist";
    // A folder's path does exist, so a check for existence alone would not turn it away.
    EXPECT_THROW(LoadPicture(folder, {}), HostError) << "a folder";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fendra
