// A system-wide install: the user cannot write to the program's folder, so the settings and the
// prepared pictures live in the user's own settings folder, which the first apply makes, and every
// mode finds them there.

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "e2e_harness.h"

namespace fendra::e2e {
namespace {

struct FolderCase {
    const char* name;
    const char* configHome; // XDG_CONFIG_HOME inside the user's home, or nullptr for unset
    const char* folder;     // where the settings land, inside the user's home
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class UserSettingsFolder : public E2eTest, public ::testing::WithParamInterface<FolderCase> {
protected:
    Process StartAsTheUser(const std::vector<std::string>& args)
    {
        std::vector<std::string> env;
        if (GetParam().configHome)
            env.push_back("XDG_CONFIG_HOME=" + (NobodysHome() / GetParam().configHome).string());
        return StartAsNobody(ProgramFile().string(), args, env);
    }
};

TEST_P(UserSettingsFolder, TakesTheSettingsOfAUserWhoCannotWriteBesideTheProgram)
{
    const std::filesystem::path folder = NobodysHome() / GetParam().folder;
    ASSERT_NE(::access(ProgramDir().c_str(), W_OK), -1) << "root may write to the program's folder";

    auto dialog = StartAsTheUser({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"設定\" closes the dialog: " << dialog.Stderr();

    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nothing beside the program";
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << "the first apply made " << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << "the settings folder is the user's alone";
    EXPECT_EQ(info.st_uid, static_cast<uid_t>(kNobody)) << "and the user's own";
    for (const char* name : {"Fendra.ini", "Fendra_Obj.bmp", "Fendra_Back.bmp"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name << " is in the settings folder";

    // The saver finds the pictures there: it shows its window rather than asking for the settings.
    auto saver = StartAsTheUser({"/s"});
    const std::uint32_t window = WaitForWindow("Fendra_Main");
    EXPECT_TRUE(window != 0 && WaitUntil([&] { return Viewable(window); })) << "the saver runs: " << saver.Stderr();
    EXPECT_EQ(saver.Kill(SIGTERM), 0) << "the saver ends cleanly";

    // So does the hack: it says nothing about missing pictures.
    auto host = OpenWindow("XScreenSaver", 160, 120);
    auto hack = StartAsTheUser({"-window-id", std::to_string(host.id)});
    EXPECT_FALSE(hack.Wait(1s).has_value()) << "the hack runs: " << hack.Stderr();
    EXPECT_EQ(hack.Kill(SIGTERM), 128 + SIGTERM) << "the hack ends by the daemon's signal";
    EXPECT_EQ(hack.Stderr(), "") << "the hack found the prepared pictures";
    host.Close();

    // The dialog reads its settings back from there: with the built-in object 2 chosen in the file,
    // "設定" prepares that object instead of the first.
    const std::string firstObject = ReadFile(folder / "Fendra_Obj.bmp");
    std::string settings = ReadFile(folder / "Fendra.ini");
    const std::size_t at = settings.find("\r\nObj=");
    ASSERT_NE(at, std::string::npos) << "the settings hold the object's choice: " << settings;
    const std::size_t end = settings.find("\r\n", at + 2);
    settings.replace(at + 2, end - at - 2, "Obj= 2");
    WriteFile(folder / "Fendra.ini", settings);
    auto again = StartAsTheUser({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened again: " << again.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(again.Wait(10s), 0) << "\"設定\" closes the dialog: " << again.Stderr();
    EXPECT_TRUE(ReadFile(folder / "Fendra_Obj.bmp") != firstObject) << "the object chosen in the user's settings was prepared";
    EXPECT_NE(ReadFile(folder / "Fendra.ini").find("Obj= 2"), std::string::npos) << "and is kept in them";
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "still nothing beside the program";
}

INSTANTIATE_TEST_SUITE_P(Cases, UserSettingsFolder,
                         ::testing::Values(FolderCase{"ConfigHomeUnset", nullptr, ".config/fendra"},
                                           FolderCase{"ConfigHomeSet", "settings", "settings/fendra"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Settings an administrator placed beside a program the user cannot write to are the user's until
// the user applies their own: the dialog opens on them, and "設定" writes to the user's folder alone.
TEST_F(E2eTest, TheAdministratorsSettingsBesideTheProgramAreAUsersFirstOnes)
{
    const std::string placed = "[Section]\r\nObj= 2\r\nBack= 3\r\nMax= 7\r\n";
    WriteProgramFile("Fendra.ini", placed);
    ::chmod((ProgramDir() / "Fendra.ini").c_str(), 0644);
    const std::filesystem::path folder = NobodysHome() / ".config" / "fendra";

    auto dialog = StartAsNobody(ProgramFile().string(), {"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"設定\" closes the dialog: " << dialog.Stderr();

    const std::string applied = ReadFile(folder / "Fendra.ini");
    for (const char* line : {"\r\nObj= 2\r\n", "\r\nBack= 3\r\n", "\r\nMax= 7\r\n"})
        EXPECT_NE(applied.find(line), std::string::npos)
            << "the dialog opened on the administrator's choices and applied them (" << line << "): " << applied;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Fendra_Obj.bmp")) << "the pictures are the user's own";
    EXPECT_EQ(ReadFile(ProgramDir() / "Fendra.ini"), placed) << "the administrator's file is kept byte for byte";
    EXPECT_EQ(ProgramDirListing(), (std::vector<std::string>{"Fendra", "Fendra.ini"})) << "nothing else beside the program";
}

// The user the program runs as here: the harness's second user.
constexpr uid_t kTheUser = 65534;

// What stands at the place of the user's settings folder ~/.config/fendra, made before the start.
struct RefusedCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

class RefusedSettingsFolder : public E2eTest, public ::testing::WithParamInterface<RefusedCase> {};

// A settings folder that is not the user's alone is never written to, and nothing at its place is
// changed: "設定" says so in a message box titled Fendra, and the dialog stays open.
TEST_P(RefusedSettingsFolder, IsLeftAsItIsAndTheDialogSaysSo)
{
    const std::filesystem::path folder = NobodysHome() / ".config" / "fendra";
    std::filesystem::create_directories(folder.parent_path());
    ASSERT_EQ(::chown(folder.parent_path().c_str(), kNobody, kNobody), 0) << "~/.config is the user's";
    GetParam().make(folder);
    struct stat before {};
    ASSERT_EQ(::lstat(folder.c_str(), &before), 0) << "something stands at the folder's place";

    auto dialog = StartAsNobody(ProgramFile().string(), {"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "a message box titled Fendra names the folder";
    Key("Return");
    EXPECT_TRUE(WaitForNoShownWindow("Fendra")) << "Enter closes the message box";
    EXPECT_TRUE(dialog.Running()) << "the dialog stays open";
    ClickAt(kDialogCancelX, kDialogCancelY);
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"ｷｬﾝｾﾙ\" closes it: " << dialog.Stderr();

    struct stat after {};
    ASSERT_EQ(::lstat(folder.c_str(), &after), 0) << "what stood there still does";
    EXPECT_EQ(after.st_mode, before.st_mode) << "with its mode";
    EXPECT_EQ(after.st_uid, before.st_uid) << "and its owner";
    if (S_ISDIR(after.st_mode)) {
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing was written into it";
    }
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nor beside the program";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSettingsFolder,
    ::testing::Values(RefusedCase{"AFile",
                                  [](const std::filesystem::path& f) {
                                      WriteFile(f, "not a folder");
                                      ::chmod(f.c_str(), 0640);
                                      (void)::chown(f.c_str(), kTheUser, kTheUser);
                                  }},
                      RefusedCase{"AnotherUsersFolder",
                                  [](const std::filesystem::path& f) {
                                      std::filesystem::create_directory(f); // root's
                                      ::chmod(f.c_str(), 0755);
                                  }},
                      RefusedCase{"AGroupWritableFolder",
                                  [](const std::filesystem::path& f) {
                                      std::filesystem::create_directory(f);
                                      ::chmod(f.c_str(), 0770);
                                      (void)::chown(f.c_str(), kTheUser, kTheUser);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A settings file the user cannot read cannot be rewritten without losing what it holds: "設定" keeps
// it exactly as it is, with its mode, prepares no picture and says so.
TEST_F(E2eTest, ASettingsFileTheUserCannotReadIsKeptAndTheDialogSaysSo)
{
    const std::filesystem::path folder = NobodysHome() / ".config" / "fendra";
    std::filesystem::create_directories(folder);
    for (const auto& f : {folder.parent_path(), folder}) {
        ASSERT_EQ(::chown(f.c_str(), kTheUser, kTheUser), 0) << f << " is the user's";
        ::chmod(f.c_str(), 0700);
    }
    const std::string settings = "[Section]\nObj= 2\n";
    WriteFile(folder / "Fendra.ini", settings);
    ASSERT_EQ(::chown((folder / "Fendra.ini").c_str(), kTheUser, kTheUser), 0) << "the settings file is the user's";
    ASSERT_EQ(::chmod((folder / "Fendra.ini").c_str(), 0), 0) << "and no one may read it";

    auto dialog = StartAsNobody(ProgramFile().string(), {"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    ASSERT_NE(WaitForShownWindow("Fendra"), 0u) << "a message box titled Fendra names the settings file";
    Key("Return");
    EXPECT_TRUE(WaitForNoShownWindow("Fendra")) << "Enter closes the message box";
    EXPECT_TRUE(dialog.Running()) << "the dialog stays open";
    ClickAt(kDialogCancelX, kDialogCancelY);
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"ｷｬﾝｾﾙ\" closes it: " << dialog.Stderr();

    struct stat info {};
    ASSERT_EQ(::stat((folder / "Fendra.ini").c_str(), &info), 0) << "the settings file is still there";
    EXPECT_EQ(info.st_mode & 07777, 0u) << "with its mode";
    EXPECT_EQ(ReadFile(folder / "Fendra.ini"), settings) << "and what it holds";
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u) << "no picture was prepared beside it";
}

// A settings file that links into another user's folder: read through the link, and replaced by a
// regular file of the user's own, the other user's file left exactly as it was.
TEST_F(E2eTest, ALinkedSettingsFileIntoAnotherUsersFolderIsReplaced)
{
    const std::filesystem::path folder = NobodysHome() / ".config" / "fendra";
    std::filesystem::create_directories(folder);
    for (const auto& f : {folder.parent_path(), folder}) {
        ASSERT_EQ(::chown(f.c_str(), kNobody, kNobody), 0) << f << " is the user's";
        ::chmod(f.c_str(), 0700);
    }
    const std::filesystem::path theirs = WorkDir() / "root_only";
    std::filesystem::create_directory(theirs);
    ::chmod(theirs.c_str(), 0755);
    const std::string rootsSettings = "[Section]\nObj= 2\nBack= 3\nMax= 7\n";
    WriteFile(theirs / "settings.ini", rootsSettings);
    ::chmod((theirs / "settings.ini").c_str(), 0644);
    std::filesystem::create_symlink(theirs / "settings.ini", folder / "Fendra.ini");

    auto dialog = StartAsNobody(ProgramFile().string(), {"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog opened: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"設定\" closes the dialog: " << dialog.Stderr();

    EXPECT_EQ(ReadFile(theirs / "settings.ini"), rootsSettings) << "the other user's file is kept byte for byte";
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "Fendra.ini")) << "the link was replaced";
    struct stat info {};
    ASSERT_EQ(::stat((folder / "Fendra.ini").c_str(), &info), 0) << "by a settings file";
    EXPECT_EQ(info.st_uid, static_cast<uid_t>(kNobody)) << "of the user's own";
    EXPECT_NE(ReadFile(folder / "Fendra.ini").find("Obj= 2\n"), std::string::npos)
        << "holding the settings read through the link";
}

} // namespace
} // namespace fendra::e2e
