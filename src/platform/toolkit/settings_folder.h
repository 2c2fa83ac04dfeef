#pragma once
// Where the settings file and the prepared pictures live: in the user's own settings folder for an
// installed program (and for one whose folder the user cannot write), otherwise beside the program file.

#include <string>

namespace fendra {

// The user's own settings folder: $XDG_CONFIG_HOME/fendra, or `home`/.config/fendra when the variable
// is unset, empty or not an absolute path (relative ones are not to be used); empty when neither
// gives an absolute folder.
std::string UserSettingsFolder(const char* xdgConfigHome, const char* home);

// The file that an install (the package, or `cmake --install`) puts beside the program file and that
// nothing else makes: a program folder that holds it was installed. A program copied or unpacked on its
// own has none, so that the one program file in an empty folder keeps its settings beside itself.
inline constexpr const char* kInstalledMarkerName = "Fendra.installed";

// Whether the program in `programDir` was installed: the folder holds the install's marker file.
bool IsInstalledProgram(const std::string& programDir);

// The program's folder for its settings. An installed program keeps them in the user's own folder
// whoever the user is, root too, and never in its program folder, which belongs to the install (and
// which removing the package must leave empty): empty when the user has no folder of their own. Any
// other program keeps them in `programDir` when the user may write there, else in the user's own
// folder, or in `programDir` still when the user has none.
std::string SettingsFolder(const std::string& programDir, bool installed, bool programDirWritable,
                           const std::string& userFolder);

// The folder whose files stand in for those missing from `settingsFolder`: the program's own folder,
// where an administrator may place default settings and pictures, when the settings live elsewhere;
// empty when they live in the program's folder itself.
std::string DefaultsFolder(const std::string& programDir, const std::string& settingsFolder);

// Creates `folder` with every missing folder above it, each with mode 0700 (the user's settings are
// no one else's business); folders that exist are left as they are, and nothing else is ever changed.
// Fails with HostError, whose reason names the folder and says why for the user, when the folder
// cannot be made, something that is no folder stands in its way, or the folder is not the user's
// alone: owned by another user, or writable by its group or by everyone.
void MakeSettingsFolder(const std::string& folder);

} // namespace fendra
