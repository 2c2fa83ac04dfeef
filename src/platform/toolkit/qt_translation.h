#pragma once
// The program's texts in one language, from the translations compiled into the program file (the
// .qm files that lrelease makes of translations/fendra_<language>.ts).

#include <memory>
#include <string>
#include <vector>

class QTranslator;

namespace fendra {

class QtTranslation {
public:
    // The languages compiled in ("de", "en"), sorted.
    static std::vector<std::string> Shipped();

    // The program's texts in `language`, one of Shipped(); empty for the program's own texts.
    explicit QtTranslation(const std::string& language);
    ~QtTranslation();
    QtTranslation(QtTranslation&&) noexcept;
    QtTranslation& operator=(QtTranslation&&) noexcept;

    // The language given, or empty for the program's own texts.
    const std::string& Language() const { return language_; }
    // The translation of `sourceText` in `context`; the source text itself when there is none.
    std::string Translate(const char* context, const char* sourceText) const;

private:
    std::string language_;
    std::unique_ptr<QTranslator> translator_;
};

// The translation the environment of the process asks for (see ChosenLanguage).
QtTranslation EnvironmentTranslation();

} // namespace fendra
