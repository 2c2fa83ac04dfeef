#include "settings/settings.h"

#include "context.h"
#include "platform/toolkit/toolkit.h"

namespace fendra {

std::string SettingsFilePath(Context& ctx)
{
    return ctx.toolkit.AppPath() + ctx.toolkit.PathSeparator() + "Fendra.ini";
}

std::string ReadIni(Context&, const std::string&, const std::string&, const std::string&) { return {}; }
void WriteIni(Context&, const std::string&, const std::string&, const std::string&, const std::string&) {}
void LoadSettings(Context&) {}
bool FileExists(Context&, const std::string&) { return false; }

} // namespace fendra
