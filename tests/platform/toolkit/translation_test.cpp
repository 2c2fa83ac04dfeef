// The translations compiled into the program, and the one the session's variables choose; the tables
// of the Windows build beside them.

#include "platform/toolkit/qt_translation.h"

#include <QString>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/toolkit/translation_table.h"
#include "translation_table_cases.h"

namespace fendra {
namespace {

// Holds QtTranslation to the program's cases, plain QTranslator to the sample cases, and then the
// compiled tables to QtTranslation text by text. The last test sets environment variables and
// checks which language EnvironmentTranslation takes from them. Those variables belong to the
// whole process, so that test runs in a fixture that clears and restores them.
TEST(Translation, EnglishAndGermanAreCompiledIn)
{
    EXPECT_EQ(QtTranslation::Shipped(), (std::vector<std::string>{"de", "en"}))
        << "the program file carries the English and German translations";
}

using translation_cases::TextCase;

class Translated : public ::testing::TestWithParam<TextCase> {};

TEST_P(Translated, ShowsTheLanguagesText)
{
    const auto& c = GetParam();
    EXPECT_EQ(QtTranslation(c.language).Translate(c.context, c.source), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Translated, ::testing::ValuesIn(translation_cases::kProgramCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tables the Windows program is built with hold what lrelease compiles of the same .ts files.
class SampleByLrelease : public ::testing::TestWithParam<TextCase> {};

TEST_P(SampleByLrelease, GivesWhatTheTablesGive)
{
    const auto& c = GetParam();
    QTranslator translator;
    // A case without a language loads no file, and the empty translator then finds nothing. For
    // the others Qt adds .qm to the name, so xx loads fendra_xx.qm.
    if (*c.language) {
        ASSERT_TRUE(translator.load(QString("fendra_") + c.language, FENDRA_SAMPLE_QM_DIR)) << "lrelease made the .qm";
    }
    const QString translated = translator.translate(c.context, c.source);
    // QTranslator gives a null string for a text it does not have, where the tables give the
    // source. Putting the source in here lets both be held to the same expected text.
    EXPECT_EQ(translated.isEmpty() ? std::string(c.source) : translated.toStdString(), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleByLrelease, ::testing::ValuesIn(translation_cases::kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Translation, TheTablesHoldEveryTextAsTheQtTranslatorGivesIt)
{
    // The loop below walks only the tables' languages, so one missing from them would go unnoticed
    // without this comparison.
    EXPECT_EQ(TableTranslation::Shipped(CompiledTranslations()), QtTranslation::Shipped())
        << "both builds carry the same languages";
    for (const TranslationTable& table : CompiledTranslations()) {
        const QtTranslation qt{std::string(table.language)};
        // A table with few or no texts would let the inner loop pass with little or nothing
        // compared.
        EXPECT_GT(table.texts.size(), 20u) << table.language << ": every text of the program";
        for (const TranslatedText& text : table.texts)
            EXPECT_EQ(qt.Translate(std::string(text.context).c_str(), std::string(text.source).c_str()),
                      text.translation)
                << table.language << ", " << text.context << ": " << text.source;
    }
}

// Sets the session's language variables for one test and puts them back afterwards.
class SessionVariables : public ::testing::Test {
protected:
    // SetUp fills saved_ in this order, and TearDown pairs the two by index.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The flag tells a variable that was unset from one set to an empty text, so that
            // TearDown removes the first and sets the second again.
            saved_.emplace_back(value ? value : "", value != nullptr);
            ::unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < saved_.size(); ++i)
            if (saved_[i].second)
                ::setenv(kNames[i], saved_[i].first.c_str(), 1);
            else
                ::unsetenv(kNames[i]);
    }

private:
    std::vector<std::pair<std::string, bool>> saved_;
};

TEST_F(SessionVariables, TheSessionsLanguageChoosesTheTranslation)
{
    ::setenv("LANG", "en_US.UTF-8", 1);
    // A new EnvironmentTranslation is made after each change, so no step relies on an earlier
    // object noticing it.
    EXPECT_EQ(EnvironmentTranslation().Translate("Fendra_P", "設定"), "OK") << "LANG=en_US.UTF-8: English";
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(EnvironmentTranslation().Translate("Fendra_P", "設定"), "設定") << "LANG=ja_JP.UTF-8: the own texts";
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(EnvironmentTranslation().Translate("Fendra_P", "設定"), "設定") << "LANG=C: the own texts";
    ::setenv("LANGUAGE", "de", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // German shows 設定 as OK just as English does, so the text could not tell which one was chosen;
    // the language is asked instead.
    EXPECT_EQ(EnvironmentTranslation().Language(), "de") << "LANGUAGE=de before LANG=en_US.UTF-8: German";
}

} // namespace
} // namespace fendra
