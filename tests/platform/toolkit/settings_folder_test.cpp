/*
 * Checks how the settings folder is found and made: first the user's folder is worked out from two
 * environment values, then it is weighed against the program's own folder, and last the chosen
 * folder is created. The first two steps get their input as arguments and are checked by the path
 * they return. An empty path from the first step means there is no user folder, and the second
 * step accepts it as such. The creation tests work on disk in a temporary folder, and two of them
 * change the process-wide umask and put it back right after the call.
 */
#include "platform/toolkit/settings_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/base/error.h"
#include "temp_dir.h"

namespace fendra {
namespace {

// A null pointer stands for an unset variable, which is a separate case from an empty one. An
// empty expected path means that no folder can be named.
struct FolderCase {
    const char* name;
    const char* xdgConfigHome;
    const char* home;
    const char* expected;
};

class UserFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolder, FollowsTheXdgBaseDirectoryRules)
{
    const FolderCase& c = GetParam();
    // The fallback text is needed because streaming a null char pointer is undefined.
    EXPECT_EQ(UserSettingsFolder(c.xdgConfigHome, c.home), c.expected)
        << "XDG_CONFIG_HOME " << (c.xdgConfigHome ? c.xdgConfigHome : "unset") << ", HOME "
        << (c.home ? c.home : "unset");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFolder,
    ::testing::Values(FolderCase{"ConfigHomeSet", "/home/ann/cfg", "/home/ann", "/home/ann/cfg/fendra"},
                      FolderCase{"ConfigHomeWithSlash", "/home/ann/cfg/", "/home/ann", "/home/ann/cfg/fendra"},
                      FolderCase{"ConfigHomeUnset", nullptr, "/home/ann", "/home/ann/.config/fendra"},
                      FolderCase{"ConfigHomeEmpty", "", "/home/ann", "/home/ann/.config/fendra"},
                      FolderCase{"ConfigHomeRelativeIsIgnored", "cfg", "/home/ann", "/home/ann/.config/fendra"},
                      FolderCase{"HomeIsTheRoot", nullptr, "/", "/.config/fendra"},
                      FolderCase{"NoHome", nullptr, nullptr, ""},
                      FolderCase{"RelativeHome", "", "ann", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFolder, IsTheProgramsFolderWhileTheUserMayWriteThere)
{
    EXPECT_EQ(SettingsFolder("/opt/fendra", true, "/home/ann/.config/fendra"), "/opt/fendra") << "writable";
    EXPECT_EQ(SettingsFolder("/usr/lib/fendra", false, "/home/ann/.config/fendra"), "/home/ann/.config/fendra")
        << "a system-wide install";
    EXPECT_EQ(SettingsFolder("/usr/lib/fendra", false, ""), "/usr/lib/fendra") << "a user without a home";
}

unsigned Mode(const std::filesystem::path& path)
{
    struct stat info {};
    // A path that cannot be read gives 0, so a missing folder fails the comparison with 0700. The
    // mask drops the file type bits and keeps the permission and special bits.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(MakeSettingsFolder, MakesEveryMissingFolderForTheUserAlone)
{
    testing::TempDir temp;
    const std::filesystem::path home = temp.Path();
    const std::filesystem::path folder = home / ".config" / "fendra";
    // Under this mask a folder created with the default 0777 would come out as 0755, so finding
    // 0700 shows that the mode was restricted on purpose.
    const mode_t mask = ::umask(022);
    MakeSettingsFolder(folder.string());
    ::umask(mask);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder exists";
    EXPECT_EQ(Mode(folder), 0700u) << "the settings folder is the user's alone";
    EXPECT_EQ(Mode(home / ".config"), 0700u) << "and so is the missing folder above it";
    EXPECT_EQ(Mode(home), 0700u) << "the folder that was there keeps its mode";
}

TEST(MakeSettingsFolder, SetsTheModeWhateverTheProcessMaskAllows)
{
    testing::TempDir temp;
    const std::filesystem::path folder = temp.Path() / "fendra";
    // This mask strips every bit at creation, so a mode passed to mkdir alone would leave 0000;
    // 0700 has to be set afterwards.
    const mode_t mask = ::umask(0777);
    MakeSettingsFolder(folder.string());
    ::umask(mask);
    EXPECT_EQ(Mode(folder), 0700u) << "0700 even under a mask that takes every bit away";
}

TEST(MakeSettingsFolder, LeavesAnExistingFolderAsItIs)
{
    testing::TempDir temp;
    const std::filesystem::path folder = temp.Path() / "fendra";
    // The mode of a new folder depends on the umask, so chmod pins it to 0755, a value
    // MakeSettingsFolder would not choose itself.
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    std::ofstream(folder / "Fendra.ini") << "[Section]\n";
    MakeSettingsFolder(folder.string());
    EXPECT_EQ(Mode(folder), 0755u) << "the user's own choice of mode stays";
    EXPECT_TRUE(std::filesystem::exists(folder / "Fendra.ini")) << "and what it holds";
}

TEST(MakeSettingsFolder, FailsWhereAFileStandsInTheWay)
{
    testing::TempDir temp;
    std::ofstream(temp.Path() / ".config") << "not a folder";
    EXPECT_THROW(MakeSettingsFolder((temp.Path() / ".config" / "fendra").string()), HostError)
        << "a file named like a folder above";
}

} // namespace
} // namespace fendra
