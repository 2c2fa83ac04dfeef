#include "platform/toolkit/settings_folder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/base/error.h"

namespace fendra {

namespace {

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

std::string SettingsFolder(const std::string& programDir, bool programDirWritable, const std::string& userFolder)
{
    return programDirWritable || userFolder.empty() ? programDir : userFolder;
}

void MakeSettingsFolder(const std::string& folder)
{
    if (folder.empty() || IsFolder(folder))
        return;
    // Every folder on the way down that is missing, from the top.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!IsFolder(part)) {
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                Fail("MkDir", part + ": " + std::strerror(errno));
            // The mask of the process may take bits away, never add them: the mode is set as meant.
            if (::chmod(part.c_str(), 0700) != 0 || !IsFolder(part))
                Fail("MkDir", part + ": cannot be made a folder of the user's own");
        }
        if (slash == std::string::npos)
            break;
    }
}

} // namespace fendra
