// The walk over a metafile's records, which the Windows loader makes before the system plays the
// file, holds the worst metafiles we know to the player's limits as far as their records show it.

#include <gtest/gtest.h>

#include <QByteArray>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/metafile/wmf_walk.h"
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

// What only drawing shows, and so the walk cannot see: the glyphs of one text stacked on one spot and
// turned text cells (their pixels), and dotted wide lines (their dashes). The system's player is left
// to draw them as it does.
bool OnlyDrawingShows(std::string_view name)
{
    for (const std::string_view unseen :
         {"StackedTextWmf", "TurnedTextCellsWmf", "DottedLinesWmf"})
        if (name == unseen)
            return true;
    return false;
}

class WmfWalk : public ::testing::TestWithParam<WorstCase> {};

TEST_P(WmfWalk, RefusesWhatThePlayerRefusesWhereTheRecordsShowIt)
{
    const WorstCase& c = GetParam();
    EXPECT_EQ(WalkRefuses(c.build()), c.refused) << c.name << (c.refused ? " is refused" : " is let through");
}

std::vector<WorstCase> SeenMetafiles()
{
    std::vector<WorstCase> cases;
    for (const auto* list : {&testing::WorstCases(), &testing::TextWorstCases()})
        for (const WorstCase& c : *list)
            if (std::string_view(c.name).ends_with("Wmf") && !OnlyDrawingShows(c.name))
                cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, WmfWalk, ::testing::ValuesIn(SeenMetafiles()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
