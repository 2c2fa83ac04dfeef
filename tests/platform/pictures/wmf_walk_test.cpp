// The walk over a metafile's records, which the Windows loader makes before the system plays the
// file, holds the worst metafiles we know to the player's limits: it refuses each that the player
// refuses, and lets clip-art through.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QRect>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/metafile/wmf_player.h"
#include "platform/metafile/wmf_walk.h"
#include "wmf_builder.h"
#include "worst_cases.h"

namespace fendra {
namespace {

using testing::WorstCase;

bool WalkRefuses(const QByteArray& bytes)
{
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             static_cast<std::size_t>(bytes.size()));
    try {
        WalkWmf(span, {}, ReadWmfHeader(span).size);
    } catch (const HostError&) {
        return true;
    }
    return false;
}

class WmfWalk : public ::testing::TestWithParam<WorstCase> {};

TEST_P(WmfWalk, RefusesWhatThePlayerRefuses)
{
    const WorstCase& c = GetParam();
    EXPECT_EQ(WalkRefuses(c.build()), c.refused) << c.name << (c.refused ? " is refused" : " is let through");
}

std::vector<WorstCase> Metafiles()
{
    std::vector<WorstCase> cases;
    for (const auto* list : {&testing::WorstCases(), &testing::TextWorstCases()})
        for (const WorstCase& c : *list)
            if (std::string_view(c.name).ends_with("Wmf"))
                cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, WmfWalk, ::testing::ValuesIn(Metafiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// Clip-art as editors write it, a busy page of it: texts, figures, lines and a bitmap. The walk lets
// it through, as the player plays it.
TEST(WmfWalk, LetsThroughWhatClipArtHolds)
{
    testing::WmfBuilder wmf(0, 0, 1600, 1200, 384);
    wmf.Pen(0, 2, Qt::black).Brush(0, Qt::yellow).Select(0).Select(1);
    // A font 24 units high, 6 pixels at this scale, and another of 120 units.
    const QByteArray face("Arial\0", 6);
    for (const int height : {-24, -120})
        wmf.RecordBytes(0x02FB, testing::WmfBuilder::Word(height) + testing::WmfBuilder::Word(0) +
                                    testing::WmfBuilder::Word(0) + testing::WmfBuilder::Word(0) +
                                    testing::WmfBuilder::Word(400) + QByteArray(8, '\0') + face);
    for (int i = 0; i < 200; ++i) {
        wmf.Select(2 + i % 2);
        const QByteArray text("Twenty letters here.");
        wmf.RecordBytes(0x0521, testing::WmfBuilder::Word(static_cast<int>(text.size())) + text +
                                    testing::WmfBuilder::Word(i * 5) + testing::WmfBuilder::Word(i * 7));
        wmf.Rectangle(i * 7, i * 5, i * 7 + 100, i * 5 + 80);
        wmf.Record(0x0324, {5, i, 0, i + 300, 40, i + 200, 400, i + 10, 300, i, 0});
    }
    std::vector<QColor> pixels(64 * 64, Qt::red);
    wmf.StretchDib(0x00CC0020, 64, 64, QRect(100, 100, 800, 600), testing::Dib24(64, 64, pixels));
    const QByteArray bytes = wmf.Bytes();
    EXPECT_FALSE(WalkRefuses(bytes)) << "the walk lets it through";
    EXPECT_NO_THROW(PlayWmf(bytes)) << "and the player plays it";
}

} // namespace
} // namespace fendra
