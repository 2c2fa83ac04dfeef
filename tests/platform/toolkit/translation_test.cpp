// The translations compiled into the program, and the one the session's variables choose.

#include "platform/toolkit/qt_translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace fendra {
namespace {

TEST(Translation, EnglishAndGermanAreCompiledIn)
{
    EXPECT_EQ(QtTranslation::Shipped(), (std::vector<std::string>{"de", "en"}))
        << "the program file carries the English and German translations";
}

struct TextCase {
    const char* name;
    const char* language;
    const char* context;
    const char* source;
    const char* shown;
};

class Translated : public ::testing::TestWithParam<TextCase> {};

TEST_P(Translated, ShowsTheLanguagesText)
{
    const auto& c = GetParam();
    EXPECT_EQ(QtTranslation(c.language).Translate(c.context, c.source), c.shown) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Translated,
    ::testing::Values(TextCase{"OwnTextsStay", "", "Fendra_P", "ｷｬﾝｾﾙ", "ｷｬﾝｾﾙ"},
                      TextCase{"EnglishCancel", "en", "Fendra_P", "ｷｬﾝｾﾙ", "Cancel"},
                      TextCase{"GermanCancel", "de", "Fendra_P", "ｷｬﾝｾﾙ", "Abbrechen"},
                      TextCase{"EnglishMessage", "en", "Fendra_S", "１度、設定画面を開いて下さい！",
                               "Please open the settings once first!"},
                      TextCase{"ContextCounts", "en", "Fendra_S", "ｷｬﾝｾﾙ", "ｷｬﾝｾﾙ"},
                      TextCase{"UnknownTextStays", "en", "Fendra_P", "未知", "未知"},
                      TextCase{"UnshippedLanguageShowsOwnTexts", "fr", "Fendra_P", "ｷｬﾝｾﾙ", "ｷｬﾝｾﾙ"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets the session's language variables for one test and puts them back afterwards.
class SessionVariables : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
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
    EXPECT_EQ(EnvironmentTranslation().Translate("Fendra_P", "設定"), "OK") << "LANG=en_US.UTF-8: English";
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(EnvironmentTranslation().Translate("Fendra_P", "設定"), "設定") << "LANG=ja_JP.UTF-8: the own texts";
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(EnvironmentTranslation().Translate("Fendra_P", "設定"), "設定") << "LANG=C: the own texts";
    ::setenv("LANGUAGE", "de", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(EnvironmentTranslation().Language(), "de") << "LANGUAGE=de before LANG=en_US.UTF-8: German";
}

} // namespace
} // namespace fendra
