#pragma once
// The languages the user chose for Windows' own interface, and the program's texts in the one of them
// it ships (see ChosenUiLanguage), as a Windows program speaks the user's language.

#include <string>
#include <vector>

#include "platform/toolkit/translation_table.h"

namespace fendra {

// The user's interface languages as the system names them ("de-DE"), most wanted first.
std::vector<std::string> UserUiLanguages();

// The compiled-in translation the user's interface languages choose.
TableTranslation UserTranslation();

} // namespace fendra
