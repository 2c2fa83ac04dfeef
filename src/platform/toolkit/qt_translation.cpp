/*
 * Picks the program's language from the environment and looks its texts up in the compiled-in
 * translations. The shipped names and the variables go to ChosenLanguage, whose answer decides
 * which file is loaded; lookups then fall back to the source text.
 */
#include "platform/toolkit/qt_translation.h"

#include <QDir>
#include <QString>
#include <QTranslator>

#include <cstdlib>

#include "platform/toolkit/language.h"

namespace fendra {

namespace {

// Where the build puts the compiled translations among the program file's resources.
constexpr const char* kFolder = ":/i18n";
constexpr const char* kPrefix = "fendra_";

} // namespace

std::vector<std::string> QtTranslation::Shipped()
{
    std::vector<std::string> languages;
    const QStringList files = QDir(kFolder).entryList({QString(kPrefix) + "*.qm"}, QDir::Files, QDir::Name);
    // "fendra_de.qm" loses the 7 characters of the prefix and the 3 of ".qm", leaving "de".
    for (const QString& file : files)
        languages.push_back(file.mid(int(std::char_traits<char>::length(kPrefix))).chopped(3).toStdString());
    return languages;
}

QtTranslation::QtTranslation(const std::string& language) : language_(language)
{
    if (language.empty())
        return;
    translator_ = std::make_unique<QTranslator>();
    // If loading fails, translator_ goes back to null and source texts are used, though language_
    // keeps the name given.
    const QString file = QString(kFolder) + "/" + kPrefix + QString::fromStdString(language) + ".qm";
    if (!translator_->load(file))
        translator_.reset();
}

// Defaulted here because deleting a QTranslator needs its full type, which the header only
// forward-declares.
QtTranslation::~QtTranslation() = default;
QtTranslation::QtTranslation(QtTranslation&&) noexcept = default;
QtTranslation& QtTranslation::operator=(QtTranslation&&) noexcept = default;

std::string QtTranslation::Translate(const char* context, const char* sourceText) const
{
    if (translator_) {
        const QString translated = translator_->translate(context, sourceText);
        if (!translated.isEmpty())
            return translated.toStdString();
    }
    return sourceText;
}

QtTranslation EnvironmentTranslation()
{
    const std::vector<std::string> shipped = QtTranslation::Shipped();
    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return QtTranslation(ChosenLanguage(environment, shipped));
}

} // namespace fendra
