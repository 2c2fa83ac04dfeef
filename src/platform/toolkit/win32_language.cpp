#include "platform/toolkit/win32_language.h"

#include "platform/base/win32_api.h"

#include "platform/base/win32_text.h"
#include "platform/toolkit/language.h"

namespace fendra {

namespace {

// The one interface language of the user, where the list of them cannot be read.
std::vector<std::string> DefaultUiLanguage()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (::LCIDToLocaleName(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
        return {};
    return {Utf8(name)};
}

} // namespace

std::vector<std::string> UserUiLanguages()
{
    ULONG count = 0;
    ULONG length = 0;
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0)
        return DefaultUiLanguage();
    std::wstring names(length, L'\0');
    if (!::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length))
        return DefaultUiLanguage();
    // The names follow each other, each ended by a null, the list by one more.
    std::vector<std::string> languages;
    for (std::size_t at = 0; at < names.size() && names[at] != L'\0';) {
        const std::size_t end = names.find(L'\0', at);
        languages.push_back(Utf8(std::wstring_view(names).substr(at, end - at)));
        at = end + 1;
    }
    return languages.empty() ? DefaultUiLanguage() : languages;
}

TableTranslation UserTranslation()
{
    const std::vector<std::string> shipped = TableTranslation::Shipped(CompiledTranslations());
    return TableTranslation(CompiledTranslations(), ChosenUiLanguage(UserUiLanguages(), shipped));
}

} // namespace fendra
