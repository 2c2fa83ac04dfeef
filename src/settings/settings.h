#pragma once
// The five settings, the settings file and the file test.

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

namespace fendra {

struct Host;

struct SettingsRecord {
    std::int16_t Obj = 0;
    std::int16_t Back = 0;
    std::int16_t Max = 0;
    std::string File_Obj;
    std::string File_Back;

    // The two paths as a table indexed by the dialog's row: 0 the object, 1 the background. There is
    // no other row.
    std::string& File(int row)
    {
        assert(row == 0 || row == 1);
        return row == 0 ? File_Obj : File_Back;
    }
    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

// The files the program keeps in its folder: the settings file, and the two pictures that the dialog
// prepares and the saver shows.
inline constexpr const char* kSettingsFileName = "Fendra.ini";
inline constexpr const char* kObjPictureFileName = "Fendra_Obj.bmp";
inline constexpr const char* kBackPictureFileName = "Fendra_Back.bmp";
// Their sizes: the object picture is 64 x 64 pixels, the background 512 x 384.
inline constexpr int kObjPictureSide = 64;
inline constexpr int kBackPictureWidth = 512;
inline constexpr int kBackPictureHeight = 384;

// The settings file's one section and its five keys.
inline constexpr const char* kSection = "Section";
inline constexpr const char* kFileObjKey = "File_Obj";
inline constexpr const char* kFileBackKey = "File_Back";
inline constexpr const char* kObjKey = "Obj";
inline constexpr const char* kBackKey = "Back";
inline constexpr const char* kMaxKey = "Max";

// The path of the file `name` in the program's folder, where the dialog writes it.
std::string ProgramFilePath(const Host& host, std::string_view name);
// The path the file `name` is read from: the one in the program's folder, or, when that one does not
// open and the toolkit has a folder of defaults (an administrator's files beside an installed
// program), the one there if it opens. Either way a user's own file wins over the default.
std::string ProgramFileToRead(const Host& host, std::string_view name);
// The settings file: the program's folder followed by "Fendra.ini".
std::string SettingsFilePath(const Host& host);

// The value of `key` in `section` of the profile file `file`, at most 255 bytes; empty when the file,
// the section or the key is missing.
std::string ReadIni(const Host& host, const std::string& section, const std::string& key, const std::string& file);
// Sets `key` in `section` of `file`, creating what is missing; names are cut to 128 characters. A
// failed write is not reported (and leaves the file as it was).
void WriteIni(const Host& host, const std::string& section, const std::string& key, const std::string& value,
              const std::string& file);
// The settings file's text as it stands, for an apply to change: empty for a missing file. Fails with
// HostError when the file is there but cannot be read whole (a folder, a pipe, no right to read it, a
// file too large), since rewriting it would lose what it holds.
std::string ReadSettingsFileText(const std::string& file);
// The settings file's text with `key` of `section` set to `value`, exactly as WriteIni sets it in the
// file, every other byte kept; fails with HostError when the value cannot be stored as one line.
std::string SetIniText(const std::string& text, const std::string& section, const std::string& key,
                       const std::string& value);
// The value under which a path is written, so that ReadIni gives back the path itself: in double
// quotes where the profile reader would otherwise take blanks or quotes off its ends.
std::string PathValue(const std::string& path);
// Whether the settings file is small enough for an apply to rewrite it with all five settings; a
// missing file is. An apply writes all five settings or, where this is false, none.
bool SettingsFileTakesApply(const Host& host, const std::string& file);
// Fills `settings` from the settings file, each step on its own, with the defaults and fallbacks.
void LoadSettings(const Host& host, SettingsRecord& settings);
// Whether `path` (one trailing separator ignored) names a file that opens for reading; a directory
// does not. Nothing stays open and no error remains.
bool FileExists(const Host& host, const std::string& path);
// The file FileExists opens for `path`: the path without one trailing separator. Whatever reads a
// stored path reads this file, so that a path the file test accepted is never refused later.
std::string FileExistsName(const Host& host, const std::string& path);

} // namespace fendra
