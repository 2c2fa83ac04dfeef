#include "platform/toolkit/translation_table.h"

#include <algorithm>

namespace fendra {

std::vector<std::string> TableTranslation::Shipped(std::span<const TranslationTable> tables)
{
    std::vector<std::string> languages;
    for (const TranslationTable& table : tables)
        languages.emplace_back(table.language);
    std::sort(languages.begin(), languages.end());
    return languages;
}

TableTranslation::TableTranslation(std::span<const TranslationTable> tables, const std::string& language)
    : language_(language)
{
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const TranslationTable& table) { return table.language == language; });
    if (!language.empty() && found != tables.end())
        texts_ = found->texts;
}

std::string TableTranslation::Translate(std::string_view context, std::string_view sourceText) const
{
    // A few dozen texts, each looked up once when a form is made: a search from the start is enough.
    const auto found = std::find_if(texts_.begin(), texts_.end(), [&](const TranslatedText& text) {
        return text.context == context && text.source == sourceText;
    });
    return std::string(found == texts_.end() ? sourceText : found->translation);
}

} // namespace fendra
