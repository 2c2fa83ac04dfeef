// Which language the program speaks, from the variables a desktop session sets, or on Windows from
// the user's interface languages.

#include "platform/toolkit/language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fendra {
namespace {

struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* language; // "" for the program's own Japanese texts
};

class Language : public ::testing::TestWithParam<LanguageCase> {};

// LC_ALL comes before LC_MESSAGES and that before LANG; the first one set names the locale.
// LANGUAGE, a list parted by colons, goes before the locale but is ignored when the locale is C or
// not set.
TEST_P(Language, FollowsTheSession)
{
    const auto& c = GetParam();
    // Japanese is not in this list, so it has to be recognised apart from it: "ja:de" gives "",
    // where a search of the list alone would go on to de.
    const std::vector<std::string> shipped = {"de", "en"};
    const auto environment = [&c](const char* name) {
        const auto found = c.environment.find(name);
        // A variable that is not set reads as empty, so ChosenLanguage cannot tell the two apart.
        return found == c.environment.end() ? std::string() : found->second;
    };
    EXPECT_EQ(ChosenLanguage(environment, shipped), c.language) << c.name;
}

// The language is what stands before territory, encoding and modifier: de_AT.UTF-8@euro is de. In
// "fr:de_CH:en", fr is passed over as not shipped and de_CH gives de before en is reached. Where
// neither LANGUAGE nor the locale names a shipped language, as with fr and it_IT, the answer is
// en.
INSTANTIATE_TEST_SUITE_P(
    Cases, Language,
    ::testing::Values(
        LanguageCase{"NothingSet", {}, ""}, LanguageCase{"CLocale", {{"LANG", "C"}}, ""},
        LanguageCase{"CUtf8", {{"LANG", "C.UTF-8"}}, ""}, LanguageCase{"Posix", {{"LC_ALL", "POSIX"}}, ""},
        LanguageCase{"Japanese", {{"LANG", "ja_JP.UTF-8"}}, ""},
        LanguageCase{"JapaneseEucJp", {{"LANG", "ja_JP.eucJP"}}, ""},
        LanguageCase{"AmericanEnglish", {{"LANG", "en_US.UTF-8"}}, "en"},
        LanguageCase{"BritishEnglish", {{"LANG", "en_GB.UTF-8"}}, "en"},
        LanguageCase{"German", {{"LANG", "de_DE.UTF-8"}}, "de"},
        LanguageCase{"AustrianGermanEuro", {{"LANG", "de_AT.UTF-8@euro"}}, "de"},
        LanguageCase{"FrenchIsShownInEnglish", {{"LANG", "fr_FR.UTF-8"}}, "en"},
        LanguageCase{"LcAllBeforeLang", {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "de"},
        LanguageCase{"LcMessagesBeforeLang", {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ""},
        LanguageCase{"LcAllBeforeLcMessages", {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "en"},
        LanguageCase{"CLcAllOverridesLang", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, ""},
        LanguageCase{"LanguageBeforeLocale", {{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, "de"},
        LanguageCase{"LanguageListFirstShippedWins", {{"LANGUAGE", "fr:de_CH:en"}, {"LANG", "en_US.UTF-8"}}, "de"},
        LanguageCase{"LanguageJapaneseFirst", {{"LANGUAGE", "ja:de"}, {"LANG", "de_DE.UTF-8"}}, ""},
        LanguageCase{"LanguageWithoutShippedFallsToLocale", {{"LANGUAGE", "fr:it"}, {"LANG", "de_DE.UTF-8"}}, "de"},
        LanguageCase{"LanguageEmptyEntriesSkipped", {{"LANGUAGE", "::de:"}, {"LANG", "en_US.UTF-8"}}, "de"},
        LanguageCase{"LanguageIgnoredInTheCLocale", {{"LANGUAGE", "de"}, {"LANG", "C"}}, ""},
        LanguageCase{"LanguageIgnoredWithoutLocale", {{"LANGUAGE", "de"}}, ""},
        LanguageCase{"NothingShippedFitsShowsEnglish", {{"LANGUAGE", "fr"}, {"LANG", "it_IT.UTF-8"}}, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UiLanguageCase {
    const char* name;
    std::vector<std::string> uiLanguages; // as Windows lists them, most wanted first
    const char* language;                 // "" for the program's own Japanese texts
};

class UiLanguage : public ::testing::TestWithParam<UiLanguageCase> {};

// The order of the list decides: {"fr-FR", "de-CH", "en-US"} passes fr by and stops at de.
// Japanese ends the search as a shipped language does, so {"ja-JP", "de-DE"} gives "" and the
// reverse order gives de.
TEST_P(UiLanguage, FollowsTheUsersInterfaceLanguages)
{
    const auto& c = GetParam();
    const std::vector<std::string> shipped = {"de", "en"};
    EXPECT_EQ(ChosenUiLanguage(c.uiLanguages, shipped), c.language) << c.name;
}

// The first part of a name is the language: zh-Hant-TW is zh, which is not shipped, hence en. An
// empty list gives en as well, unlike an environment with nothing set, which gives the Japanese
// texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLanguage,
    ::testing::Values(UiLanguageCase{"Japanese", {"ja-JP"}, ""}, UiLanguageCase{"German", {"de-DE"}, "de"},
                      UiLanguageCase{"AustrianGerman", {"de-AT"}, "de"},
                      UiLanguageCase{"AmericanEnglish", {"en-US"}, "en"},
                      UiLanguageCase{"LanguageAlone", {"de"}, "de"},
                      UiLanguageCase{"FrenchIsShownInEnglish", {"fr-FR"}, "en"},
                      UiLanguageCase{"ScriptInTheName", {"zh-Hant-TW"}, "en"},
                      UiLanguageCase{"FirstShippedWins", {"fr-FR", "de-CH", "en-US"}, "de"},
                      UiLanguageCase{"JapaneseFirst", {"ja-JP", "de-DE"}, ""},
                      UiLanguageCase{"JapaneseAfterGerman", {"de-DE", "ja-JP"}, "de"},
                      UiLanguageCase{"NoneShippedShowsEnglish", {"fr-FR", "it-IT"}, "en"},
                      UiLanguageCase{"NoListShowsEnglish", {}, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
