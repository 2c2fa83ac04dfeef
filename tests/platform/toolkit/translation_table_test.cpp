// The translations as tables compiled into a program without Qt's translator: what the build makes of
// a .ts file, and the texts the program's own translations give.

#include "platform/toolkit/translation_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translation_table_cases.h"

namespace fendra {

// Made by the build from sample_translations/fendra_xx.ts and fendra_yy.ts.
std::span<const TranslationTable> SampleTranslations();

namespace {

using translation_cases::kProgramCases;
using translation_cases::kSampleCases;
using translation_cases::TextCase;

// Looks texts up in two sets of tables, the sample ones and the program's own, and holds the
// answers against the shared cases. A lookup builds a TableTranslation from a set and a language,
// then asks it for a context and a source text. The tests keep no state between them, so their
// order does not matter. Languages are compared as vectors, so their order counts too.
TEST(TranslationTable, HasOneTablePerTsFileNamedByItsLanguage)
{
    EXPECT_EQ(TableTranslation::Shipped(SampleTranslations()), (std::vector<std::string>{"xx", "yy"}))
        << "fendra_xx.ts and fendra_yy.ts give the languages xx and yy, also yy without a finished text";
    EXPECT_EQ(TableTranslation::Shipped(CompiledTranslations()), (std::vector<std::string>{"de", "en"}))
        << "the program carries the English and German translations";
}

class SampleTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(SampleTable, GivesWhatTheTsFileSays)
{
    const auto& c = GetParam();
    // A lookup that finds nothing must give back the source: 設定 in the context Third is expected
    // as 設定, not as an empty text.
    EXPECT_EQ(TableTranslation(SampleTranslations(), c.language).Translate(c.context, c.source), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleTable, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ProgramTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProgramTable, ShowsTheLanguagesText)
{
    const auto& c = GetParam();
    EXPECT_EQ(TableTranslation(CompiledTranslations(), c.language).Translate(c.context, c.source), c.shown)
        << c.name;
}

// A case's name becomes part of the test's name, so it must be unique within its list;
// ContextCounts may stand in both lists because they feed different suites.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramTable, ::testing::ValuesIn(kProgramCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TranslationTable, KeepsTheLanguageItWasGiven)
{
    EXPECT_EQ(TableTranslation(CompiledTranslations(), "de").Language(), "de") << "a shipped language";
    EXPECT_EQ(TableTranslation(CompiledTranslations(), "").Language(), "") << "the program's own texts";
}

} // namespace
} // namespace fendra
