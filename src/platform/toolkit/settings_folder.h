#pragma once
// Where the settings file and the prepared pictures live: beside the program file, as long as the user
// may write there; otherwise (a system-wide install) in the user's own settings folder.

#include <string>

namespace fendra {

// The user's own settings folder: $XDG_CONFIG_HOME/fendra, or `home`/.config/fendra when the variable
// is unset, empty or not an absolute path (relative ones are not to be used); empty when neither
// gives an absolute folder.
std::string UserSettingsFolder(const char* xdgConfigHome, const char* home);

// The program's folder for its settings: `programDir` when the user may write there, else the user's
// own folder; `programDir` still when the user has none.
std::string SettingsFolder(const std::string& programDir, bool programDirWritable, const std::string& userFolder);

// Creates `folder` with every missing folder above it, each with mode 0700 (the user's settings are
// no one else's business); folders that exist are left as they are, and nothing else is ever changed.
// Fails with HostError, whose reason names the folder and says why for the user, when the folder
// cannot be made, something that is no folder stands in its way, or the folder is not the user's
// alone: owned by another user, or writable by its group or by everyone.
void MakeSettingsFolder(const std::string& folder);

} // namespace fendra
