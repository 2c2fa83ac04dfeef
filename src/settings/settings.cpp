#include "settings/settings.h"

#include <cstring>
#include <string_view>

#include "context.h"
#include "platform/base/error.h"
#include "platform/system/profile_file.h"
#include "platform/system/system.h"
#include "platform/base/numbers.h"
#include "platform/toolkit/toolkit.h"
#include "platform/base/utf8.h"

namespace fendra {

namespace {

constexpr std::uint32_t kValueBuffer = 256;
constexpr std::size_t kNameField = 128;

// Each write of an apply rewrites the whole settings file with CR LF line ends, which can double a
// file of LF lines, and the profile writer refuses to grow a file past what its reader takes whole.
// A file no larger than this takes the five settings whatever its lines hold (they add less than
// 2 KB), so no apply can stop after some of them.
constexpr std::int64_t kLargestSettingsFileApplied =
    (static_cast<std::int64_t>(kProfileFileLimit) - 64 * 1024) / 2;

bool IsValueBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A stored number: the largest whole number not above the text's value, within 16 bits; anything
// else fails, and the setting keeps what it had.
std::int16_t StoredNumber(const std::string& text) { return CInt16(Floor(StrictNumber(text))); }

// Reads one number setting: an empty value gives the default.
void LoadNumber(Context& ctx, const std::string& file, const char* key, std::int16_t fallback, std::int16_t& field)
{
    Skip([&] {
        const std::string v = ReadIni(ctx, kSection, key, file);
        field = v.empty() ? fallback : StoredNumber(v);
    });
}

// Reads one user file path; a path whose file cannot be opened is dropped. A row whose user file is
// gone falls back from the user's picture (0) to the first built-in one (1). The fallback is checked
// after the read, also when the read failed, so that a choice of 0 never stands without its file.
void LoadUserFile(Context& ctx, const std::string& file, const char* key, std::string& path, std::int16_t& choice)
{
    Skip([&] {
        const std::string v = ReadIni(ctx, kSection, key, file);
        path = !v.empty() && FileExists(ctx, v) ? v : std::string();
    });
    if (path.empty() && choice == 0)
        choice = 1;
}

} // namespace

std::string ProgramFilePath(Context& ctx, std::string_view name)
{
    return ctx.toolkit.AppPath() + ctx.toolkit.PathSeparator() + std::string(name);
}

std::string SettingsFilePath(Context& ctx) { return ProgramFilePath(ctx, kSettingsFileName); }

std::string ReadIni(Context& ctx, const std::string& section, const std::string& key, const std::string& file)
{
    char buffer[kValueBuffer] = {};
    ctx.system.GetPrivateProfileStringA(section, key, "", buffer, kValueBuffer, file);
    return std::string(buffer, ::strnlen(buffer, kValueBuffer));
}

void WriteIni(Context& ctx, const std::string& section, const std::string& key, const std::string& value,
              const std::string& file)
{
    // The names travel in fields of 128 characters; a failed write is not reported.
    ctx.system.WritePrivateProfileStringA(Utf8FirstCharacters(section, kNameField),
                                          Utf8FirstCharacters(key, kNameField), value, file);
}

void LoadSettings(Context& ctx)
{
    SettingsRecord& s = ctx.Settings;
    std::string file;
    Skip([&] { file = SettingsFilePath(ctx); });
    LoadNumber(ctx, file, kObjKey, 1, s.Obj);
    LoadNumber(ctx, file, kBackKey, 1, s.Back);
    LoadUserFile(ctx, file, kFileObjKey, s.File_Obj, s.Obj);
    LoadUserFile(ctx, file, kFileBackKey, s.File_Back, s.Back);
    LoadNumber(ctx, file, kMaxKey, 10, s.Max);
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

bool SettingsFileTakesApply(Context& ctx, const std::string& file)
{
    std::int64_t size = 0;
    // A file whose size cannot be had is not there yet; the writes create it.
    if (!Skip([&] { size = ctx.toolkit.FileLen(file); }))
        return true;
    return size <= kLargestSettingsFileApplied;
}

bool FileExists(Context& ctx, const std::string& path)
{
    std::string name = path;
    if (!name.empty() && name.back() == ctx.toolkit.PathSeparator())
        name.pop_back();
    int fileNumber = 0;
    if (!Skip([&] { fileNumber = ctx.toolkit.OpenForInput(name); }))
        return false;
    Skip([&] { ctx.toolkit.Close(fileNumber); });
    return true;
}

} // namespace fendra
