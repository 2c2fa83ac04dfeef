/*
 * Picks the language for the program's texts from the locale environment variables or from a ready
 * list of language tags. Both ways build a list of wanted languages in order of preference, and
 * the first one that can be served decides. An empty result is a real answer, the program's own
 * texts, and is kept apart from "not offered" by an optional.
 */
#include "platform/toolkit/language.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace fendra {

namespace {

constexpr std::string_view kEnglish = "en";
constexpr std::string_view kJapanese = "ja";

// The language of a locale name: "de" of "de_AT.UTF-8@euro".
std::string_view LanguageOf(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

bool IsCLocale(std::string_view locale)
{
    const std::string_view language = LanguageOf(locale);
    return language == "C" || language == "POSIX";
}

// Empty entries are dropped: "de::fr" gives "de" and "fr", and an empty list gives nothing.
std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (start <= list.size()) {
        const auto end = std::min(list.find(':', start), list.size());
        // Without a further colon, end is the list's size, so start then passes it and the loop
        // ends.
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// What one wanted language gives: the program's own texts (""), a shipped translation, or nothing.
std::optional<std::string> Offered(std::string_view locale, std::span<const std::string> shipped)
{
    const std::string_view language = LanguageOf(locale);
    if (language == kJapanese || IsCLocale(locale))
        return std::string();
    if (std::find(shipped.begin(), shipped.end(), language) != shipped.end())
        return std::string(language);
    return std::nullopt;
}

} // namespace

std::string OfferedLanguage(std::span<const std::string> wanted, std::span<const std::string> shipped)
{
    // The test asks whether the optional holds a value, not whether its text is empty, so Japanese
    // ends the search with "".
    for (const std::string& language : wanted)
        if (const auto offered = Offered(language, shipped))
            return *offered;
    // English is the answer of last resort even when `shipped` does not list it.
    return std::string(kEnglish);
}

std::string ChosenUiLanguage(std::span<const std::string> uiLanguages, std::span<const std::string> shipped)
{
    // "de-AT" and "zh-Hant-TW" name their language first, as "de_AT" does.
    std::vector<std::string> wanted(uiLanguages.begin(), uiLanguages.end());
    for (std::string& language : wanted)
        std::replace(language.begin(), language.end(), '-', '_');
    return OfferedLanguage(wanted, shipped);
}

std::string ChosenLanguage(const EnvironmentReader& environment, std::span<const std::string> shipped)
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment(name);
        if (!locale.empty())
            break;
    }
    // With no locale or a C locale, LANGUAGE is not consulted at all.
    if (locale.empty() || IsCLocale(locale))
        return "";
    std::vector<std::string> wanted = Split(environment("LANGUAGE"));
    // The locale goes last, so LANGUAGE takes precedence: "fr:de" with ja_JP and only "de" shipped
    // gives "de".
    wanted.push_back(locale);
    return OfferedLanguage(wanted, shipped);
}

} // namespace fendra
