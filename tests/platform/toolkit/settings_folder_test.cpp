/*
 * Checks which folder the program keeps its settings in and how that folder is made on a POSIX
 * system. The choice goes in steps: XDG_CONFIG_HOME or HOME gives the user's folder, the install
 * marker and write access decide between that and the program's own folder, and the result decides
 * where defaults are read. The path rules are tested from tables of plain arguments, the marker
 * and the making of folders on real files in a temporary folder. Tests that change the process's
 * umask put it back straight after the call, since the whole process shares it.
 */
#include "platform/toolkit/settings_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/error.h"
#include "temp_dir.h"

namespace fendra {
namespace {

struct FolderCase {
    const char* name;
    // Null stands for a variable that is not set and "" for one set to nothing; both lead on to
    // HOME.
    const char* xdgConfigHome;
    const char* home;
    // Empty when neither variable gives an absolute path, so that no folder is made relative to
    // the current one.
    const char* expected;
};

class UserFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolder, FollowsTheXdgBaseDirectoryRules)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(UserSettingsFolder(c.xdgConfigHome, c.home), c.expected)
        << "XDG_CONFIG_HOME " << (c.xdgConfigHome ? c.xdgConfigHome : "unset") << ", HOME "
        << (c.home ? c.home : "unset");
}

// Joining must not double a separator: "/home/ann/cfg/" gives "/home/ann/cfg/fendra", and a HOME
// of "/" gives "/.config/fendra". A relative path counts as not set, so "cfg" falls back to HOME,
// and a HOME of "ann" leaves nothing.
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

struct ChoiceCase {
    const char* name;
    bool installed;
    bool writable;
    // Takes the form UserSettingsFolder returns, with "" for a user without a home.
    const char* userFolder;
    const char* expected;
    // Empty when the settings live in the program's own folder, as there is then no second folder
    // to read from.
    const char* defaults; // the folder of defaults that goes with it
};

class SettingsFolderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SettingsFolderChoice, KeepsAnInstalledProgramsSettingsWithTheUser)
{
    const ChoiceCase& c = GetParam();
    // The first answer is fed into the second call, so the two are tested as a pair: defaults come
    // from the program's folder whenever the settings live elsewhere, even when their folder is
    // "".
    const std::string folder = SettingsFolder("/usr/lib/fendra", c.installed, c.writable, c.userFolder);
    EXPECT_EQ(folder, c.expected) << "where the settings live";
    EXPECT_EQ(DefaultsFolder("/usr/lib/fendra", folder), c.defaults) << "and where the defaults are read";
}

// An unpacked program prefers its own folder, takes the user's when it cannot write there, and
// returns to its own when there is no user's folder. For an installed one write access makes no
// difference: the answer is the user's folder, or "" without a home.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFolderChoice,
    ::testing::Values(
        ChoiceCase{"UnpackedAndWritable", false, true, "/home/ann/.config/fendra", "/usr/lib/fendra", ""},
        ChoiceCase{"UnpackedAndReadOnly", false, false, "/home/ann/.config/fendra", "/home/ann/.config/fendra",
                   "/usr/lib/fendra"},
        ChoiceCase{"UnpackedReadOnlyForAUserWithoutAHome", false, false, "", "/usr/lib/fendra", ""},
        // Root may write to the folder of a system-wide install, and still keeps its settings at home.
        ChoiceCase{"InstalledAndWritable", true, true, "/root/.config/fendra", "/root/.config/fendra",
                   "/usr/lib/fendra"},
        ChoiceCase{"InstalledAndReadOnly", true, false, "/home/ann/.config/fendra", "/home/ann/.config/fendra",
                   "/usr/lib/fendra"},
        // An installed program never falls back to writing into its own folder.
        ChoiceCase{"InstalledForAUserWithoutAHome", true, true, "", "", "/usr/lib/fendra"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledProgram, IsOneWhoseFolderHoldsTheInstallsMarker)
{
    testing::TempDir temp;
    const std::filesystem::path folder = temp.Path();
    EXPECT_FALSE(IsInstalledProgram(folder.string())) << "a folder without the marker: copied or unpacked";
    std::filesystem::create_directory(folder / "Fendra.installed");
    EXPECT_FALSE(IsInstalledProgram(folder.string())) << "a folder of that name is no marker";
    // The folder has to go first, or the file could not take its name.
    std::filesystem::remove(folder / "Fendra.installed");
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the check.
    std::ofstream(folder / "Fendra.installed") << "installed\n";
    EXPECT_TRUE(IsInstalledProgram(folder.string())) << "the marker file beside the program";
    EXPECT_TRUE(IsInstalledProgram(folder.string() + "/")) << "also for a folder named with a separator at its end";
}

// The mask keeps the permission, set-id and sticky bits and drops the file type. A path that
// cannot be read gives 0, which matches none of the modes expected in these tests.
unsigned Mode(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(MakeSettingsFolder, MakesEveryMissingFolderForTheUserAlone)
{
    testing::TempDir temp;
    const std::filesystem::path home = temp.Path();
    const std::filesystem::path folder = home / ".config" / "fendra";
    // Under 022 a folder made with the default mode would end up as 0755, so the 0700 expected
    // below must come from MakeSettingsFolder itself.
    const mode_t mask = ::umask(022);
    MakeSettingsFolder(folder.string());
    ::umask(mask);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder exists";
    EXPECT_EQ(Mode(folder), 0700u) << "the settings folder is the user's alone";
    EXPECT_EQ(Mode(home / ".config"), 0700u) << "and so is the missing folder above it";
    // This holds only if TempDir made its folder with mode 0700.
    EXPECT_EQ(Mode(home), 0700u) << "the folder that was there keeps its mode";
}

TEST(MakeSettingsFolder, SetsTheModeWhateverTheProcessMaskAllows)
{
    testing::TempDir temp;
    const std::filesystem::path folder = temp.Path() / "fendra";
    // This mask strips every permission bit from a new folder, so asking for 0700 on creation
    // would leave 0; the mode has to be set in a way the mask does not touch.
    const mode_t mask = ::umask(0777);
    MakeSettingsFolder(folder.string());
    ::umask(mask);
    EXPECT_EQ(Mode(folder), 0700u) << "0700 even under a mask that takes every bit away";
}

TEST(MakeSettingsFolder, LeavesAnExistingFolderAsItIs)
{
    testing::TempDir temp;
    const std::filesystem::path folder = temp.Path() / "fendra";
    // The mode given on creation depends on the umask, so the chmod after it fixes 0755 exactly.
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
    // The file takes the place of the parent folder, so the failure comes one level above the
    // folder asked for.
    std::ofstream(temp.Path() / ".config") << "not a folder";
    EXPECT_THROW(MakeSettingsFolder((temp.Path() / ".config" / "fendra").string()), HostError)
        << "a file named like a folder above";
}

struct NotTheUsersCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make; // puts something in the folder's place
    // Compared as the second line of the reason, after the folder's path and a line break.
    const char* why;                                          // what the failure says
};

class NotTheUsersFolder : public ::testing::TestWithParam<NotTheUsersCase> {};

// A folder that another user could change, or anything that is no folder, is never used and never
// changed: the failure names it and says why.
TEST_P(NotTheUsersFolder, IsRefusedAndLeftAsItIs)
{
    testing::TempDir temp;
    const std::filesystem::path folder = temp.Path() / "fendra";
    GetParam().make(folder);
    struct stat before {};
    // lstat looks at the entry itself and would not follow a link, so before and after describe
    // the very thing at this path.
    ASSERT_EQ(::lstat(folder.c_str(), &before), 0) << "something stands at the folder's place";
    try {
        MakeSettingsFolder(folder.string());
        // Reached only when nothing was thrown. The exception is caught by hand, not with
        // EXPECT_THROW, because its text is compared as well.
        ADD_FAILURE() << "the folder is refused";
    } catch (const HostError& error) {
        EXPECT_EQ(error.Why(), folder.string() + "\n" + GetParam().why) << "the reason names the folder and says why";
    }
    struct stat after {};
    ASSERT_EQ(::lstat(folder.c_str(), &after), 0) << "it is still there";
    EXPECT_EQ(after.st_mode, before.st_mode) << "its mode is not changed";
    EXPECT_EQ(after.st_uid, before.st_uid) << "nor its owner";
    // Where the file system counts subfolders as links, a new one would raise this number.
    EXPECT_EQ(after.st_nlink, before.st_nlink) << "nothing was made in it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotTheUsersFolder,
    ::testing::Values(
        NotTheUsersCase{"AFile",
                        [](const std::filesystem::path& f) {
                            // The stream is closed at the end of the statement, before the chmod
                            // gives the file a mode that the test can find unchanged.
                            std::ofstream(f) << "not a folder";
                            ::chmod(f.c_str(), 0640);
                        },
                        "これはﾌｫﾙﾀﾞではありません。"},
        NotTheUsersCase{"APipe", [](const std::filesystem::path& f) { ::mkfifo(f.c_str(), 0600); },
                        "これはﾌｫﾙﾀﾞではありません。"},
        NotTheUsersCase{"AnotherUsersFolder",
                        [](const std::filesystem::path& f) {
                            std::filesystem::create_directory(f);
                            ::chmod(f.c_str(), 0700);
                            // Only root can give a folder away; as any other user, the case is one
                            // of a folder that is not the user's all the same.
                            (void)::chown(f.c_str(), 65534, 65534);
                        },
                        "このﾌｫﾙﾀﾞは別のﾕｰｻﾞｰのものです。"},
        NotTheUsersCase{"AGroupWritableFolder",
                        [](const std::filesystem::path& f) {
                            // Under a common umask of 022 the new folder would be 0755 and not
                            // writable for the group, so chmod has to add the bit. Group write
                            // access alone is enough for a refusal.
                            std::filesystem::create_directory(f);
                            ::chmod(f.c_str(), 0770);
                        },
                        "このﾌｫﾙﾀﾞには他のﾕｰｻﾞｰも書き込めます。"},
        NotTheUsersCase{"AFolderEveryoneMayWrite",
                        [](const std::filesystem::path& f) {
                            // The reason is the same as for 0770: the text does not tell group
                            // from everyone.
                            std::filesystem::create_directory(f);
                            ::chmod(f.c_str(), 0777);
                        },
                        "このﾌｫﾙﾀﾞには他のﾕｰｻﾞｰも書き込めます。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting modes on the folders above must not reach something that was already there: here a file
// stands where the parent folder would be, and a chmod to 0700 would show as a change from 0640.
TEST(MakeSettingsFolder, ChangesNoModeOfAFileAboveIt)
{
    testing::TempDir temp;
    const std::filesystem::path config = temp.Path() / "config";
    std::ofstream(config) << "not a folder";
    ::chmod(config.c_str(), 0640);
    EXPECT_THROW(MakeSettingsFolder((config / "fendra").string()), HostError) << "a file where XDG_CONFIG_HOME points";
    // Starts as zeros, so if the stat after it failed, the mode would read 0 and the check for
    // 0640 would fail too.
    struct stat info {};
    ::stat(config.c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the file keeps its mode";
}

} // namespace
} // namespace fendra
