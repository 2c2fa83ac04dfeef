#pragma once
// The program's captions. The single-instance test looks for the two top-level windows': while either
// window is open, another start of the program ends at once. They are never translated: they name the
// program to every start of it, whatever language each start speaks.

namespace fendra {

// The saver window Fendra_S.
inline constexpr const char* kSaverCaption = "Fendra_Main";
// The settings dialog Fendra_P.
inline constexpr const char* kDialogCaption = "Fendraの設定";
// Every message box the program shows.
inline constexpr const char* kMessageBoxCaption = "Fendra";

} // namespace fendra
