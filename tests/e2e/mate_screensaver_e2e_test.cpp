// Fendra under MATE's screen saver (the real mate-screensaver), from the Debian package's own files.
// MATE's daemon runs a theme only from the folders it trusts (/usr/libexec/xscreensaver among them),
// so the package's files must stand where dpkg puts them: the daemon and its preferences run in a
// mount namespace of their own whose /usr shows the unpacked package over the system's (an overlay),
// which leaves the system itself untouched. Like XScreenSaver's daemon, they run as another user,
// with a session bus of their own and their settings in a key file (no dconf racing the daemon).

#include <QImage>

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "saver_pictures.h"

namespace fendra::e2e {
namespace {

namespace fs = std::filesystem;
using namespace pictures;

// Where the package's theme entry says the program is.
constexpr const char* kThemeProgram = "/usr/libexec/xscreensaver/fendra";

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A process's environment variable, "" when it has none or cannot be read.
std::string EnvironmentOf(pid_t pid, const std::string& name)
{
    const std::string text = FileText("/proc/" + std::to_string(pid) + "/environ");
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\0', at);
        const std::string entry = text.substr(at, end - at);
        if (entry.rfind(name + "=", 0) == 0)
            return entry.substr(name.size() + 1);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return "";
}

class MateDaemon : public E2eTest {
protected:
    ScreenSize Screen() const override { return {640, 480, 24}; }

    void SetUp() override
    {
        E2eTest::SetUp();
        ASSERT_EQ(::getuid(), 0u) << "the test mounts as root and runs the daemon as another user";
        ASSERT_TRUE(fs::is_regular_file(FENDRA_PACKAGE)) << FENDRA_PACKAGE << " was built first";
        const fs::path home = NobodysHome();
        Tool("dpkg-deb", {"-x", FENDRA_PACKAGE, (WorkDir() / "root").string()});
        // The user's chosen pictures, which the installed program reads from ~/.config/fendra.
        const fs::path settings = home / ".config" / "fendra";
        fs::create_directories(settings);
        std::ofstream(settings / "Fendra_Obj.bmp", std::ios::binary) << ObjectPicture();
        std::ofstream(settings / "Fendra_Back.bmp", std::ios::binary) << BackgroundPicture();
        for (const auto& path : {home / ".config", settings, settings / "Fendra_Obj.bmp", settings / "Fendra_Back.bmp"})
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << "the user owns " << path;
        // The session: MATE's settings as a user sets them in its preferences (one theme, Fendra, and
        // no lock), then the daemon; the bus's address and the daemon's process id for the test.
        const fs::path session = WorkDir() / "session.sh";
        std::ofstream(session) << "gsettings set org.mate.screensaver mode single &&\n"
                                  "gsettings set org.mate.screensaver themes \"['screensavers-fendra']\" &&\n"
                                  "gsettings set org.mate.screensaver lock-enabled false || exit 1\n"
                                  "echo \"$DBUS_SESSION_BUS_ADDRESS\" > \"$HOME/bus\"\n"
                                  "echo $$ > \"$HOME/daemon.pid\"\n"
                                  "exec mate-screensaver --no-daemon --debug\n";
        fs::permissions(session, fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read);
        daemon_ = StartWithPackage("dbus-run-session", {"--", "sh", session.string()});
        ASSERT_TRUE(WaitUntil([&] { return !Bus().empty() && fs::exists(home / "daemon.pid"); }, 10s))
            << "the session has begun: " << DaemonSaid();
    }

    void TearDown() override
    {
        // The daemon's end ends its session: the bus and whatever the bus started go with it.
        if (const pid_t daemon = DaemonPid(); daemon > 0)
            ::kill(daemon, SIGTERM);
        daemon_.Wait(5s);
        E2eTest::TearDown();
    }

    // Starts `program` as the other user in a mount namespace whose /usr holds the package's files
    // over the system's, with the session's settings in a key file.
    Process StartWithPackage(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& env = {})
    {
        std::vector<std::string> withKeyFile = env;
        withKeyFile.push_back("GSETTINGS_BACKEND=keyfile");
        const std::string overlay = "lowerdir=" + (WorkDir() / "root" / "usr").string() + ":/usr";
        std::vector<std::string> words = {"--mount", "--propagation", "private", "--", "sh", "-c",
                                          "mount -t overlay overlay -o \"$0\" /usr && exec \"$@\"", overlay};
        const std::vector<std::string> user = AsNobody(program, args, withKeyFile);
        words.insert(words.end(), user.begin(), user.end());
        return Start("unshare", words);
    }

    std::string Bus() const
    {
        std::string address = FileText(Home() / "bus");
        while (!address.empty() && address.back() == '\n')
            address.pop_back();
        return address;
    }

    pid_t DaemonPid() const { return static_cast<pid_t>(std::atoi(FileText(Home() / "daemon.pid").c_str())); }

    // Runs mate-screensaver-command on the session's bus; true when the daemon answered.
    bool Command(const std::string& what)
    {
        Process command = StartAsNobody("mate-screensaver-command", {what}, {"DBUS_SESSION_BUS_ADDRESS=" + Bus()});
        return command.Wait(10s) == 0;
    }

    // The theme's processes that run for this test's user (ended ones waiting to be reaped do not count).
    std::vector<pid_t> FendraProcesses() const
    {
        std::vector<pid_t> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t pid = static_cast<pid_t>(std::stoi(name));
            const std::string command = FileText(entry.path() / "cmdline");
            if (command.rfind(std::string(kThemeProgram) + '\0', 0) != 0 ||
                EnvironmentOf(pid, "HOME") != Home().string())
                continue;
            std::ifstream stat(entry.path() / "stat");
            std::string id, comm, state;
            stat >> id >> comm >> state;
            if (state != "Z" && state != "X")
                found.push_back(pid);
        }
        return found;
    }

    // Whether `shot` shows the saver over the rectangle: the background's green above and blue
    // below on the left, and the sprites.
    static bool ShowsTheSaver(const QImage& shot, int x0, int y0, int width, int height)
    {
        return !shot.isNull() && Share(shot, x0, y0, x0 + width, y0 + height * 220 / 480, kGreen) > 0.5 &&
               Share(shot, x0, y0 + height * 260 / 480, x0 + width / 2, y0 + height, kBlue) > 0.5 &&
               SpritePixels(shot, x0, y0, x0 + width, y0 + height) >= 20;
    }

    // The other user's home (NobodysHome(), once SetUp has made it).
    fs::path Home() const { return WorkDir() / "nobody"; }

    // What the daemon has written so far; its debugging output shows each theme's command line and
    // what the theme wrote.
    std::string DaemonSaid() const { return daemon_.Stdout() + daemon_.Stderr(); }

    Process daemon_;
};

TEST_F(MateDaemon, ActivatingShowsFendraFullScreenAndDeactivatingEndsIt)
{
    ASSERT_TRUE(WaitUntil([&] { return Command("--activate"); }, 20s))
        << "the daemon answers and activates: " << DaemonSaid();
    QImage shot;
    const bool shown = WaitUntil([&] { return ShowsTheSaver(shot = Screenshot(), 0, 0, 640, 480); }, 20s);
    shot.save(QString::fromStdString((WorkDir() / "mate.png").string()));
    EXPECT_TRUE(shown) << "the screen shows the user's background and the sprites; see " << WorkDir() / "mate.png"
                       << "; the daemon said: " << DaemonSaid();
    EXPECT_NE(DaemonSaid().find("Setting command for job: '/usr/libexec/xscreensaver/fendra --root'"),
              std::string::npos)
        << "the daemon took the package's theme as it is: " << DaemonSaid();
    const std::vector<pid_t> hacks = FendraProcesses();
    ASSERT_EQ(hacks.size(), 1u) << "one Fendra for the one monitor";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty()) << "Fendra draws into the daemon's window";

    ASSERT_TRUE(Command("--deactivate")) << "the daemon deactivates";
    EXPECT_TRUE(WaitUntil([&] { return FendraProcesses().empty(); }, 2s))
        << "nothing of Fendra is left running 2 s after deactivating";
    EXPECT_EQ(DaemonSaid().find("showing the built-in"), std::string::npos)
        << "Fendra found the user's pictures and said nothing of them: " << DaemonSaid();
}

TEST_F(MateDaemon, ThePreferencesShowFendraInTheirPreview)
{
    Process preferences = StartWithPackage("mate-screensaver-preferences", {}, {"DBUS_SESSION_BUS_ADDRESS=" + Bus()});
    std::vector<pid_t> hacks;
    ASSERT_TRUE(WaitUntil([&] { return (hacks = FendraProcesses()).size() == 1; }, 20s))
        << "the preferences start the chosen theme, Fendra, for their preview: " << preferences.Stderr();
    const std::string window = EnvironmentOf(hacks.front(), "XSCREENSAVER_WINDOW");
    ASSERT_FALSE(window.empty()) << "the preview's window is handed over as XScreenSaver hands it to a hack";
    const auto id = static_cast<std::uint32_t>(std::stoul(window, nullptr, 0));
    std::vector<int> g;
    ASSERT_TRUE(WaitUntil([&] { return (g = WindowGeometry(id))[2] > 0 && Viewable(id); }, 10s))
        << "the preview's window is on the screen";
    // The saver's 640 x 480 shown whole in the preview, its aspect kept: black bars at the sides.
    const int height = std::min(g[3], g[2] * 3 / 4);
    const int width = height * 4 / 3;
    const int x0 = g[0] + (g[2] - width) / 2;
    const int y0 = g[1] + (g[3] - height) / 2;
    QImage shot;
    const bool shown = WaitUntil([&] { return ShowsTheSaver(shot = Screenshot(), x0, y0, width, height); }, 20s);
    shot.save(QString::fromStdString((WorkDir() / "preferences.png").string()));
    EXPECT_TRUE(shown) << "the preview shows the background and the sprites; see " << WorkDir() / "preferences.png";

    preferences.Kill(SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return FendraProcesses().empty(); }, 2s))
        << "the preview's Fendra ends within 2 s of the preferences";
}

} // namespace
} // namespace fendra::e2e
