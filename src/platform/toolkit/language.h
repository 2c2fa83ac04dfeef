#pragma once
// The language the program shows its texts in, chosen from the environment as desktop programs choose
// theirs. The program's own texts are Japanese; they are what a Japanese session sees, and also what a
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

} // namespace fendra
