#pragma once
// The captions of the program's two top-level windows. The single-instance test looks for them: while
// either window is open, another start of the program ends at once.

namespace fendra {

// The saver window Fendra_S.
inline constexpr const char* kSaverCaption = "Fendra_Main";
// The settings dialog Fendra_P.
inline constexpr const char* kDialogCaption = "Fendraの設定";

} // namespace fendra
