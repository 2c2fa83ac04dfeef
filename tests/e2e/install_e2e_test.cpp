// Installed like a desktop program by a user without root: the program gets a folder of its own under
// the prefix, `fendra` on the PATH links to it, and its settings and prepared pictures land in the
// user's ~/.config/fendra, where the Debian package keeps them too, never beside the program.

#include "e2e_harness.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fendra::e2e {
namespace {

namespace fs = std::filesystem;

// Drives a real install and first use from end to end: the fixture makes a throwaway prefix and a
// way to run commands without root, and the single test installs, applies the settings and runs
// the saver in it. The order matters, as each step uses what the one before left behind: the
// dialog needs the installed link, and the saver needs the pictures the dialog wrote. The prefix
// doubles as the user's home, so program and settings end up under one folder that is removed
// afterwards. When the tests run as root, commands drop to the user and group id below; otherwise
// they run as the current user.
constexpr unsigned kNobody = 65534;

class Installed : public E2eTest {
protected:
    void SetUp() override
    {
        E2eTest::SetUp();
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/fendra-install-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr) << "a prefix folder";
        prefix_ = pattern;
        // mkdtemp creates the folder with mode 0700; this widens it to 0755.
        fs::permissions(prefix_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        if (::getuid() == 0) {
            // The user's own prefix; the install writes its manifest into the build folder.
            ASSERT_EQ(::chown(prefix_.c_str(), kNobody, kNobody), 0) << "the prefix belongs to the user";
            const fs::path manifest = fs::path(FENDRA_BUILD_DIR) / "install_manifest.txt";
            // An unprivileged user may not create a file in a build folder owned by root, but can
            // rewrite one that exists, so it is created here and then opened to mode 0666 (0777
            // without the three execute bits).
            if (!fs::exists(manifest))
                std::ofstream(manifest).put('\n');
            fs::permissions(manifest, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                         fs::perms::others_exec));
        }
    }
    void TearDown() override
    {
        // With an error code remove_all reports failure without throwing, so the base class's
        // TearDown still runs.
        std::error_code ignored;
        fs::remove_all(prefix_, ignored);
        E2eTest::TearDown();
    }

    // Runs a command as the unprivileged user (as ourselves when we are not root).
    Process AsUser(const std::vector<std::string>& command)
    {
        std::vector<std::string> args;
        std::string program = command.front();
        if (::getuid() == 0) {
            program = "setpriv";
            args = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody), "--clear-groups"};
            // As root the whole command follows setpriv's options, its program name included; in
            // the other branch the name is already in program, so only the words after it are
            // passed. The command must not be empty.
            args.insert(args.end(), command.begin(), command.end());
        } else {
            args.assign(command.begin() + 1, command.end());
        }
        return Start(program, args, prefix_);
    }

    fs::path prefix_;
};

TEST_F(Installed, AUserInstallsItThenSetsItUpAndRunsTheSaver)
{
    auto install = AsUser({"cmake", "--install", FENDRA_BUILD_DIR, "--prefix", prefix_.string()});
    ASSERT_EQ(install.Wait(60s), 0) << "the install as a user without root: " << install.Stderr();

    const fs::path programDir = prefix_ / "lib" / "fendra";
    const fs::path command = prefix_ / "bin" / "fendra";
    ASSERT_TRUE(fs::is_regular_file(programDir / "Fendra")) << "the program file has a folder of its own";
    ASSERT_TRUE(fs::is_symlink(command)) << "fendra on the PATH is a link";
    // Resolving both sides lets a relative or an absolute link pass. canonical throws on a missing
    // path, which the two assertions before it rule out.
    EXPECT_EQ(fs::canonical(command), fs::canonical(programDir / "Fendra")) << "the link leads to the program";
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "applications" / "fendra.desktop")) << "a desktop entry";
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "icons" / "hicolor" / dir / "apps" / "fendra.png"))
            << "the desktop entry's icon, in the icon theme's " << dir << " folder";
    }
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "man" / "man1" / "fendra.1.gz")) << "the manual page";

    const std::string home = "HOME=" + prefix_.string();
    const std::string runtime = "XDG_RUNTIME_DIR=" + prefix_.string();
    auto dialog = AsUser({"env", home, runtime, command.string(), "/c"});
    const auto window = WaitForShownWindow("Fendraの設定");
    ASSERT_NE(window, 0u) << "fendra /c opened the settings dialog: " << dialog.Stderr();
    const auto geometry = WindowGeometry(window);
    // "設定" sits at (308, 356) inside the outer panel's 2-pixel border; it applies and closes.
    ClickAt(geometry[0] + 2 + 308 + 46, geometry[1] + 2 + 356 + 12);
    EXPECT_EQ(dialog.Wait(10s), 0) << "applying closes the dialog and ends the program";
    const fs::path folder = prefix_ / ".config" / "fendra";
    for (const char* name : {"Fendra.ini", "Fendra_Obj.bmp", "Fendra_Back.bmp"})
    {
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name << " lands in ~/.config/fendra, as the package's does";
        struct stat info {};
        if (::getuid() == 0 && ::stat((folder / name).c_str(), &info) == 0) {
            EXPECT_EQ(info.st_uid, kNobody) << name << " was written by the user, not by root";
        }
    }
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(programDir))
        beside.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the exact comparison.
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"Fendra", "Fendra.installed"}))
        << "nothing written beside the installed program, though its user may write there";

    auto saver = AsUser({"env", home, runtime, command.string(), "/s"});
    EXPECT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "fendra /s runs the saver: " << saver.Stderr();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(saver.Kill(SIGTERM), 0) << "the saver ends cleanly";
}

} // namespace
} // namespace fendra::e2e
