#include "platform/toolkit/settings_folder.h"

#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/error.h"
#include "platform/base/file_descriptor.h"

namespace fendra {

namespace {

// Why a folder cannot hold the settings, under its name, one reason a line. The reasons are the
// program's own texts; the toolkit gives them in the user's language on their way to the message box.
[[noreturn]] void Refuse(const std::string& folder, const char* reason, const char* detail = nullptr)
{
    Fail("MkDir", folder + "\n" + reason + (detail ? std::string("\n(") + detail + ")" : std::string()));
}

bool Absolute(const char* path) { return path && path[0] == '/'; }

// The folder with no separator at its end ("/" becomes empty), ready to have "/name" added.
std::string WithoutTrailingSlashes(std::string path)
{
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string UserSettingsFolder(const char* xdgConfigHome, const char* home)
{
    if (Absolute(xdgConfigHome))
        return WithoutTrailingSlashes(xdgConfigHome) + "/fendra";
    if (Absolute(home))
        return WithoutTrailingSlashes(home) + "/.config/fendra";
    return {};
}

bool IsInstalledProgram(const std::string& programDir)
{
    struct stat info {};
    return ::stat((WithoutTrailingSlashes(programDir) + "/" + kInstalledMarkerName).c_str(), &info) == 0 &&
           S_ISREG(info.st_mode);
}

std::string SettingsFolder(const std::string& programDir, bool installed, bool programDirWritable,
                           const std::string& userFolder)
{
    if (installed)
        return userFolder;
    return programDirWritable || userFolder.empty() ? programDir : userFolder;
}

std::string DefaultsFolder(const std::string& programDir, const std::string& settingsFolder)
{
    return settingsFolder == programDir ? std::string() : programDir;
}

void MakeSettingsFolder(const std::string& folder)
{
    if (folder.empty())
        return;
    // Every folder on the way down that is missing, from the top. One that stands is never changed.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        struct stat info {};
        if (::stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                Refuse(part, QT_TRANSLATE_NOOP("SettingsFolder", "これはﾌｫﾙﾀﾞではありません。"));
        } else if (::mkdir(part.c_str(), 0700) == 0) {
            // The mask of the process may take bits away, never add them: the mode of the folder just
            // made is set as meant.
            const FileDescriptor made(::open(part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!made.IsOpen() || ::fchmod(made.Get(), 0700) != 0)
                Refuse(part, QT_TRANSLATE_NOOP("SettingsFolder", "このﾌｫﾙﾀﾞを自分だけのものにできません。"));
        } else if (errno != EEXIST || !IsFolder(part)) {
            Refuse(part, QT_TRANSLATE_NOOP("SettingsFolder", "このﾌｫﾙﾀﾞを作れません。"), std::strerror(errno));
        }
        if (slash == std::string::npos)
            break;
    }
    // As ssh treats its folder: settings that another user could change are not the user's own.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        Refuse(folder, QT_TRANSLATE_NOOP("SettingsFolder", "これはﾌｫﾙﾀﾞではありません。"));
    if (info.st_uid != ::geteuid())
        Refuse(folder, QT_TRANSLATE_NOOP("SettingsFolder", "このﾌｫﾙﾀﾞは別のﾕｰｻﾞｰのものです。"));
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        Refuse(folder, QT_TRANSLATE_NOOP("SettingsFolder", "このﾌｫﾙﾀﾞには他のﾕｰｻﾞｰも書き込めます。"));
}

} // namespace fendra
