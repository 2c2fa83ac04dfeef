#pragma once
// The language the program shows its texts in, chosen from the environment as desktop programs choose
// theirs (on Windows, from the user's interface languages). The program's own texts are Japanese; they are what a Japanese session sees, and also what a
// session without a language (the C or POSIX locale, or none set) sees, as it always did.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace fendra {

// Reads one environment variable; empty when it is unset.
using EnvironmentReader = std::function<std::string(const char* name)>;

// The language to translate into, one of `shipped` ("en", "de"), or empty for the program's own
// Japanese texts. The messages' locale is the first of LC_ALL, LC_MESSAGES and LANG that is set; when
// it is C or POSIX, or none is set, the texts are the program's own and LANGUAGE is not looked at.
// Otherwise the languages LANGUAGE lists (separated by colons), then the locale's own, are tried in
// turn: Japanese gives the program's own texts, a shipped language its translation, and when none of
// them fits, English ("en", which must be shipped) is shown.
std::string ChosenLanguage(const EnvironmentReader& environment, std::span<const std::string> shipped);

// The language `wanted` gives among `shipped`: the locale or language names ("de_AT.UTF-8", "ja",
// "fr") are tried in turn as above; when none fits, English.
std::string OfferedLanguage(std::span<const std::string> wanted, std::span<const std::string> shipped);

// The same for the user's interface languages as Windows names them, most wanted first ("de-DE",
// "ja-JP"): Japanese gives the program's own texts, a shipped language its translation, any other
// English. (There is no C locale there: a system always has a language for its interface.)
std::string ChosenUiLanguage(std::span<const std::string> uiLanguages, std::span<const std::string> shipped);

} // namespace fendra
