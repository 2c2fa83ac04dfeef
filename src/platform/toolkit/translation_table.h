#pragma once
// The program's texts in other languages as tables compiled into the program, for a build without
// Qt's translator: the build turns each translations/fendra_<language>.ts into a table of
// (context, source text, translation) in UTF-8 (cmake/ts_to_table.cmake), and these find a text in it
// as the Qt translator finds it in the compiled .qm file.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fendra {

struct TranslatedText {
    std::string_view context;
    std::string_view source;
    std::string_view translation;
};

struct TranslationTable {
    std::string_view language; // "de" of fendra_de.ts
    std::span<const TranslatedText> texts;
};

// The program's translations, one table per translations/fendra_<language>.ts (made by the build).
std::span<const TranslationTable> CompiledTranslations();

class TableTranslation {
public:
    // The languages of `tables` ("de", "en"), sorted.
    static std::vector<std::string> Shipped(std::span<const TranslationTable> tables);

    // The texts of `language` among `tables`; empty (or a language not there) for the program's own.
    TableTranslation(std::span<const TranslationTable> tables, const std::string& language);

    // The language given, or empty for the program's own texts.
    const std::string& Language() const { return language_; }
    // The translation of `sourceText` in `context`; the source text itself when there is none.
    std::string Translate(std::string_view context, std::string_view sourceText) const;

private:
    std::string language_;
    std::span<const TranslatedText> texts_;
};

} // namespace fendra
