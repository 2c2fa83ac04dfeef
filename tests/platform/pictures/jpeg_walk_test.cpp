// The walk over a JPEG's segments, which the Windows loader makes before the system's decoder sees
// the file, refuses and sizes each file as the Linux reader does while libjpeg decodes it.

#include <gtest/gtest.h>

#include <QImage>

#include <span>
#include <string>
#include <string_view>

#include "picture_files.h"
#include "platform/base/error.h"
#include "platform/pictures/jpeg_walk.h"
#include "platform/pictures/qt_picture_loader.h"
#include "worst_cases.h"

namespace fendra {
namespace {

using testing::WorstCase;

// The span borrows the array's memory, so the array must outlive it and stay unchanged while it is
// in use.
std::span<const std::uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// Only a HostError counts as a refusal. Any other exception passes through and fails the test, so
// a crash in a decoder is not mistaken for a deliberate no.
bool Refused(const std::function<void()>& load)
{
    try {
        load();
    } catch (const HostError&) {
        return true;
    }
    return false;
}

class JpegWalkAgrees : public ::testing::TestWithParam<WorstCase> {};

TEST_P(JpegWalkAgrees, WithTheReaderOnWhatIsRefusedAndTheSize)
{
    const WorstCase& c = GetParam();
    const QByteArray bytes = c.build();
    // QSize() is -1 by -1, Qt's invalid size, and reaches the walk as those same two numbers.
    for (const QSize need : {QSize(), QSize(64, 64), QSize(512, 384)}) {
        QImage read;
        const bool readerRefused = Refused([&] { read = LoadPictureData(bytes, c.name, need); });
        JpegPlan plan;
        const bool walkRefused = Refused([&] { plan = WalkJpeg(Span(bytes), {need.width(), need.height()}, c.name); });
        EXPECT_EQ(walkRefused, readerRefused)
            << c.name << " for a use of " << need.width() << " x " << need.height() << ": refused by the walk as by the reader";
        // The sizes are compared only where both sides took the file. Where one threw, its plan or
        // image still holds its default, and the check above has already failed.
        if (!walkRefused && !readerRefused) {
            EXPECT_EQ(QSize(plan.decoded.width, plan.decoded.height), read.size())
                << c.name << " for a use of " << need.width() << " x " << need.height() << ": the decoded size";
        }
    }
}

// Worst cases are picked by their names, so a new JPEG case is tested here only if its name ends
// in Jpeg. The photos are all taken, whatever they are called.
std::vector<WorstCase> JpegCases()
{
    std::vector<WorstCase> cases;
    for (const WorstCase& c : testing::WorstCases())
        if (std::string_view(c.name).ends_with("Jpeg"))
            cases.push_back(c);
    for (const WorstCase& c : testing::LargestPhotos())
        cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegWalkAgrees, ::testing::ValuesIn(JpegCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
    const char* name;
    // A plain function pointer, which takes a lambda only if it captures nothing.
    QByteArray (*build)();
    const char* why; // what the refusal says, or null where the file is read
};

// Without this, GoogleTest would print the bytes of the struct when a case fails.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class JpegWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(JpegWalk, NamesWhyItRefuses)
{
    const WalkCase& c = GetParam();
    const QByteArray bytes = c.build();
    try {
        const JpegPlan plan = WalkJpeg(Span(bytes), {}, "walked");
        // Reaching this line means the file was read, which is right only for a case without a
        // reason.
        EXPECT_EQ(c.why, nullptr) << c.name << " is read";
        EXPECT_GT(plan.workNs, 0) << c.name << ": its work is estimated";
    } catch (const HostError& error) {
        // This has to be an ASSERT: it returns before the search below would be handed a null
        // pointer.
        ASSERT_NE(c.why, nullptr) << c.name << " is refused: " << error.Why();
        EXPECT_NE(error.Why().find(c.why), std::string::npos) << c.name << ": " << error.Why();
    }
}

// SixtyFiveScans takes the 10 scans of a progressive file and repeats the last one 55 times, which
// makes 65. The plain progressive file must still be read, so the two cases hold the limit from
// both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegWalk,
    ::testing::Values(
        WalkCase{"Photo", [] { return testing::EncodeWithQt(testing::Quarters(40, 30), "jpeg"); }, nullptr},
        WalkCase{"Progressive", [] { return testing::ProgressiveJpeg(testing::Quarters(40, 30)); }, nullptr},
        WalkCase{"SixtyFiveScans",
                 [] { return testing::RepeatLastScan(testing::ProgressiveJpeg(testing::Quarters(40, 30)), 55); },
                 "more scans than any picture needs"},
        WalkCase{"RepeatedScans", testing::RepeatedScanJpeg, "more scans than any picture needs"},
        WalkCase{"DenseBaseline", testing::DenseBaselineJpeg, "more decoding than any picture needs"},
        WalkCase{"HeaderOnly", [] { return testing::EncodeWithQt(testing::Quarters(40, 30), "jpeg").left(200); },
                 "cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
