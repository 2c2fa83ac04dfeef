#pragma once
// The five settings, the settings file and the file test.

#include <cstdint>
#include <string>

namespace fendra {

struct Context;

struct SettingsRecord {
    std::int16_t Obj = 0;
    std::int16_t Back = 0;
    std::int16_t Max = 0;
    std::string File_Obj;
    std::string File_Back;

    // The two paths as a table indexed by the dialog's row: 0 the object, 1 the background.
    std::string& File(int row) { return row == 0 ? File_Obj : File_Back; }
    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

// The settings file: the program's directory followed by "Fendra.ini".
std::string SettingsFilePath(Context& ctx);

std::string ReadIni(Context& ctx, const std::string& section, const std::string& key, const std::string& file);
void WriteIni(Context& ctx, const std::string& section, const std::string& key, const std::string& value,
              const std::string& file);
void LoadSettings(Context& ctx);
bool FileExists(Context& ctx, const std::string& path);

} // namespace fendra
