#include "settings/settings.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/base/utf8.h"
#include "platform/host.h"
#include "platform/system/profile_file.h"
#include "platform/system/system.h"
#include "platform/toolkit/toolkit.h"

namespace fendra {

namespace {

constexpr std::uint32_t kValueBuffer = 256;
constexpr std::size_t kNameField = 128;

// The profile writer refuses to grow a file past what its reader takes whole. A file no larger than
// this takes the five settings whatever its lines hold (they add less than 2 KB), with room to spare
// for any writer that spells its lines out in longer line ends; a larger one is no settings file the
// program wrote, and an apply leaves it alone.
constexpr std::int64_t kLargestSettingsFileApplied =
    (static_cast<std::int64_t>(kProfileFileLimit) - 64 * 1024) / 2;

bool IsValueBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A stored number: the largest whole number not above the text's value, within 16 bits; anything
// else fails, and the setting keeps what it had.
std::int16_t StoredNumber(const std::string& text) { return CInt16(Floor(StrictNumber(text))); }

// Reads one number setting: an empty value gives the default.
void LoadNumber(const Host& host, const std::string& file, const char* key, std::int16_t fallback, std::int16_t& field)
{
    Skip([&] {
        const std::string v = ReadIni(host, kSection, key, file);
        field = v.empty() ? fallback : StoredNumber(v);
    });
}

// Reads one user file path; a path whose file cannot be opened is dropped. A row whose user file is
// gone falls back from the user's picture (0) to the first built-in one (1). The fallback is checked
// after the read, also when the read failed, so that a choice of 0 never stands without its file.
void LoadUserFile(const Host& host, const std::string& file, const char* key, std::string& path, std::int16_t& choice)
{
    Skip([&] {
        const std::string v = ReadIni(host, kSection, key, file);
        path = !v.empty() && FileExists(host, v) ? v : std::string();
    });
    if (path.empty() && choice == 0)
        choice = 1;
}

} // namespace

std::string ProgramFilePath(const Host& host, std::string_view name)
{
    return host.toolkit.AppPath() + host.toolkit.PathSeparator() + std::string(name);
}

std::string SettingsFilePath(const Host& host) { return ProgramFilePath(host, kSettingsFileName); }

std::string ProgramFileToRead(const Host& host, std::string_view name)
{
    // Every read of the settings file and the prepared pictures comes here: a set cut short between
    // its renames is completed first, so that all three are read from the same set.
    host.toolkit.FinishInterruptedApply();
    const std::string own = ProgramFilePath(host, name);
    const std::string defaults = host.toolkit.DefaultsPath();
    if (defaults.empty() || FileExists(host, own))
        return own;
    const std::string placed = defaults + host.toolkit.PathSeparator() + std::string(name);
    return FileExists(host, placed) ? placed : own;
}

std::string ReadIni(const Host& host, const std::string& section, const std::string& key, const std::string& file)
{
    char buffer[kValueBuffer] = {};
    host.system.GetPrivateProfileStringA(section, key, "", buffer, kValueBuffer, file);
    return std::string(buffer, ::strnlen(buffer, kValueBuffer));
}

void WriteIni(const Host& host, const std::string& section, const std::string& key, const std::string& value,
              const std::string& file)
{
    // The names travel in fields of 128 characters; a failed write is not reported.
    host.system.WritePrivateProfileStringA(Utf8FirstCharacters(section, kNameField),
                                          Utf8FirstCharacters(key, kNameField), value, file);
}

void LoadSettings(const Host& host, SettingsRecord& settings)
{
    std::string file;
    Skip([&] { file = ProgramFileToRead(host, kSettingsFileName); });
    LoadNumber(host, file, kObjKey, 1, settings.Obj);
    LoadNumber(host, file, kBackKey, 1, settings.Back);
    LoadUserFile(host, file, kFileObjKey, settings.File_Obj, settings.Obj);
    LoadUserFile(host, file, kFileBackKey, settings.File_Back, settings.Back);
    LoadNumber(host, file, kMaxKey, 10, settings.Max);
}

std::string ReadSettingsFileText(const std::string& file)
{
    ProfileFileText read = ReadProfileFile(file);
    if (read.state == ProfileFileText::State::Missing)
        return {};
    if (read.state != ProfileFileText::State::Read)
        Fail("WriteIni", file + ": cannot be read whole");
    return std::move(read.text);
}

std::string SetIniText(const std::string& text, const std::string& section, const std::string& key,
                       const std::string& value)
{
    std::optional<std::string> updated =
        SetProfileValue(text, Utf8FirstCharacters(section, kNameField), Utf8FirstCharacters(key, kNameField), value);
    if (!updated || updated->size() > kProfileFileLimit)
        Fail("WriteIni", key + ": cannot be stored");
    return std::move(*updated);
}

std::string PathValue(const std::string& path)
{
    // The reader trims blanks around a value and takes off one pair of matching quotes; a path
    // that either would change is put in double quotes, which the reader takes off again. Every
    // other path is written as it is.
    const bool blankAtAnEnd = !path.empty() && (IsValueBlank(path.front()) || IsValueBlank(path.back()));
    const bool quoted = path.size() >= 2 && (path.front() == '"' || path.front() == '\'') && path.back() == path.front();
    return blankAtAnEnd || quoted ? '"' + path + '"' : path;
}

bool SettingsFileTakesApply(const Host& host, const std::string& file)
{
    std::int64_t size = 0;
    // A file whose size cannot be had is not there yet; the writes create it.
    if (!Skip([&] { size = host.toolkit.FileLen(file); }))
        return true;
    return size <= kLargestSettingsFileApplied;
}

std::string FileExistsName(const Host& host, const std::string& path)
{
    std::string name = path;
    if (!name.empty() && name.back() == host.toolkit.PathSeparator())
        name.pop_back();
    return name;
}

bool FileExists(const Host& host, const std::string& path)
{
    const std::string name = FileExistsName(host, path);
    int fileNumber = 0;
    if (!Skip([&] { fileNumber = host.toolkit.OpenForInput(name); }))
        return false;
    Skip([&] { host.toolkit.Close(fileNumber); });
    return true;
}

} // namespace fendra
