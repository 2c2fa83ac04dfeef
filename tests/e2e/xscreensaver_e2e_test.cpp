// Fendra under the real X screen-saver daemon (XScreenSaver) as its only hack: the daemon refuses to
// run as root, so it runs as another user with a home of its own, whose settings folder holds the
// prepared pictures (the program's folder is not that user's to write).

#include <QImage>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "e2e_harness.h"
#include "saver_pictures.h"

namespace fendra::e2e {
namespace {

using namespace pictures;

class Daemon : public E2eTest {
protected:
    ScreenSize Screen() const override { return {640, 480, 24}; }

    // The daemon's list of hacks, as the "programs:" line of ~/.xscreensaver holds it.
    virtual std::string Programs() { return "\"Fendra\" " + ProgramFile().string() + " --root \\n\n"; }
    // What else the user's home holds before the daemon starts.
    virtual void PrepareHome() {}

    void SetUp() override
    {
        E2eTest::SetUp();
        const std::filesystem::path home = NobodysHome();
        // Fendra as the only hack, always the one shown, and nothing of the daemon's own in the way.
        std::ofstream(home / ".xscreensaver") << "mode:\t\tone\n"
                                                 "selected:\t0\n"
                                                 "timeout:\t1:00:00\n"
                                                 "lock:\t\tFalse\n"
                                                 "fade:\t\tFalse\n"
                                                 "unfade:\t\tFalse\n"
                                                 "splash:\t\tFalse\n"
                                                 "dpmsEnabled:\tFalse\n"
                                                 "programs:\t"
                                              << Programs();
        const std::filesystem::path settings = home / ".config" / "fendra";
        std::filesystem::create_directories(settings);
        std::ofstream(settings / "Fendra_Obj.bmp", std::ios::binary) << ObjectPicture();
        std::ofstream(settings / "Fendra_Back.bmp", std::ios::binary) << BackgroundPicture();
        for (const auto& path : {home / ".xscreensaver", home / ".config", settings, settings / "Fendra_Obj.bmp",
                                 settings / "Fendra_Back.bmp"})
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << "the user owns " << path;
        PrepareHome();
        if (HasFatalFailure())
            return;
        daemon_ = StartAsNobody("xscreensaver", {"--no-splash", "--verbose"});
    }

    void TearDown() override
    {
        // The daemon takes its helper and its hacks with it.
        if (daemon_.Running())
            daemon_.Kill(SIGTERM);
        E2eTest::TearDown();
    }

    // Asks the running daemon something; true when it answered.
    bool Command(const std::string& what)
    {
        Process command = StartAsNobody("xscreensaver-command", {what});
        return command.Wait(10s) == 0;
    }

    // The program's processes that are running (ended ones waiting to be reaped do not count).
    std::vector<pid_t> FendraProcesses() const
    {
        std::vector<pid_t> found;
        std::error_code error;
        const auto program = std::filesystem::canonical(ProgramFile(), error);
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::error_code ignored;
            if (std::filesystem::read_symlink(entry.path() / "exe", ignored) != program)
                continue;
            std::ifstream stat(entry.path() / "stat");
            std::string pid, command, state;
            stat >> pid >> command >> state;
            if (state != "Z" && state != "X")
                found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
        return found;
    }

    // Activates the saver and waits until every monitor of `monitorWidth` shows the saver's picture
    // with its sprites; the last screenshot.
    QImage ActivateAndWaitForTheSaver(int monitors, int monitorWidth, Rgb top = kGreen, Rgb bottomLeft = kBlue)
    {
        EXPECT_TRUE(WaitUntil([&] { return Command("-activate"); }, 20s))
            << "the daemon answers and activates: " << daemon_.Stderr();
        QImage shot;
        const bool shown = WaitUntil(
            [&] {
                shot = Screenshot();
                if (shot.isNull())
                    return false;
                for (int m = 0; m < monitors; ++m) {
                    const int x0 = m * monitorWidth;
                    if (Share(shot, x0, 0, x0 + monitorWidth, 220, top) < 0.5 ||
                        Share(shot, x0, 260, x0 + monitorWidth / 2, 480, bottomLeft) < 0.5 ||
                        SpritePixels(shot, x0, 0, x0 + monitorWidth, 480) < 20)
                        return false;
                }
                return true;
            },
            20s);
        shot.save(QString::fromStdString((WorkDir() / "daemon.png").string()));
        EXPECT_TRUE(shown) << "every monitor shows the background and the sprites; see " << WorkDir() / "daemon.png"
                           << "; the daemon said: " << daemon_.Stderr();
        return shot;
    }

    // Whether the daemon's graphics helper has said that it stops hack `pid` ("killing pid N").
    bool DaemonStopped(pid_t pid) const
    {
        return daemon_.Stderr().find("killing pid " + std::to_string(pid) + " ") != std::string::npos;
    }

    // Deactivates the daemon and expects each hack to end within 2 s of the daemon stopping it. The
    // daemon's graphics helper can sleep through its own stop until its next X event, and a repeated
    // request is such an event; how long the daemon takes is its own business, not the hack's.
    void DeactivateAndExpectEveryHackGone()
    {
        const std::vector<pid_t> hacks = FendraProcesses();
        ASSERT_TRUE(Command("-deactivate")) << "the daemon deactivates";
        for (pid_t hack : hacks) {
            const bool stopped = WaitUntil(
                [&] {
                    if (DaemonStopped(hack))
                        return true;
                    Command("-deactivate");
                    return DaemonStopped(hack);
                },
                20s);
            ASSERT_TRUE(stopped) << "the daemon stops hack " << hack << ": " << daemon_.Stderr();
            EXPECT_TRUE(WaitUntil([&] { return std::ranges::count(FendraProcesses(), hack) == 0; }, 2s))
                << "hack " << hack << " ends within 2 s of the daemon stopping it";
        }
        EXPECT_TRUE(WaitUntil([&] { return FendraProcesses().empty(); }, 2s))
            << "no Fendra process is left: " << FendraProcesses().size();
        EXPECT_EQ(daemon_.Stderr().find("Fendra:"), std::string::npos)
            << "the hack found the user's pictures and said nothing: " << daemon_.Stderr();
        EXPECT_EQ(daemon_.Stderr().find("fendra:"), std::string::npos)
            << "the hack said nothing: " << daemon_.Stderr();
    }

    Process daemon_;
};

TEST_F(Daemon, ActivatingShowsFendraAndDeactivatingEndsIt)
{
    ActivateAndWaitForTheSaver(1, 640);
    EXPECT_EQ(FendraProcesses().size(), 1u) << "one hack for the one monitor";
    EXPECT_TRUE(WindowsTitled("Fendra_Main").empty()) << "the hack draws into the daemon's window";
    DeactivateAndExpectEveryHackGone();
}

// Pictures chosen in the daemon's settings program, which writes them into the hack's command line.

class DaemonWithChosenPictures : public Daemon {
protected:
    std::filesystem::path Folder() { return NobodysHome() / "My Pictures"; }

    void PrepareHome() override
    {
        const std::filesystem::path folder_ = Folder();
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(ChosenBackground().save(QString::fromStdString((folder_ / "sky.png").string()), "PNG"))
            << "the background";
        ASSERT_TRUE(ChosenObject().save(QString::fromStdString((folder_ / "object.png").string()), "PNG"))
            << "the object";
        for (const auto& path : {folder_, folder_ / "sky.png", folder_ / "object.png"})
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << "the user owns " << path;
    }

    // As xscreensaver-settings writes the line once both files are chosen: the hack's command wrapped
    // over continued lines, and each path with a blank in double quotes, which the daemon gives the
    // shell.
    std::string Programs() override
    {
        const std::filesystem::path folder_ = Folder();
        return "\t\t\t\t      \\\n\t\t\t\t" + ProgramFile().string() + " --root --object      \\\n\t\t\t\t  \"" +
               (folder_ / "object.png").string() + "\"\t      \\\n\t\t\t\t  --background \"" +
               (folder_ / "sky.png").string() + "\"\t    \\n\n";
    }
};

TEST_F(DaemonWithChosenPictures, ShowsThePicturesChosenInTheDaemonsSettings)
{
    ASSERT_NE(Folder().string().find(' '), std::string::npos) << "the pictures' path has a blank in it";
    ActivateAndWaitForTheSaver(1, 640, kChosenTop, kChosenBottom);
    EXPECT_EQ(FendraProcesses().size(), 1u) << "one hack for the one monitor";
    DeactivateAndExpectEveryHackGone();
}

// xscreensaver-settings reads the hacks' descriptions from one folder of the system's. In a mount
// namespace of the test's own, that folder shows Debian's descriptions and Fendra's, for the settings
// program alone; it then reads the line with the chosen pictures against Fendra's description.
TEST_F(DaemonWithChosenPictures, TheSettingsProgramReadsTheDescriptionAndTheLineWithoutAWarning)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may mount the descriptions' folder in a namespace of its own";
    const std::filesystem::path system = "/usr/share/xscreensaver/config";
    const std::filesystem::path descriptions = WorkDir() / "descriptions";
    std::filesystem::create_directories(descriptions);
    for (const auto& entry : std::filesystem::directory_iterator(system))
        std::filesystem::copy_file(entry.path(), descriptions / entry.path().filename());
    std::filesystem::copy_file(FENDRA_HACK_DESCRIPTION, descriptions / "fendra.xml",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string id = std::to_string(kNobody);
    Process settings = Start(
        "unshare", {"-m", "--propagation", "private", "sh", "-c",
                    "mount --bind \"$0\" " + system.string() + " && exec \"$@\"", descriptions.string(), "setpriv",
                    "--reuid=" + id, "--regid=" + id, "--clear-groups", "--", "env", "HOME=" + NobodysHome().string(),
                    "XDG_RUNTIME_DIR=" + (WorkDir() / "nobody-runtime").string(), "xscreensaver-settings", "--debug"});
    const std::string chosen = ProgramFile().string() + " --root --object \"" + (Folder() / "object.png").string() +
                               "\" --background \"" + (Folder() / "sky.png").string() + "\"";
    const bool read = WaitUntil(
        [&] {
            const std::string said = settings.Stderr();
            return said.find("reading " + system.string() + "/fendra.xml") != std::string::npos &&
                   said.find("forked") != std::string::npos;
        },
        20s);
    settings.Kill(SIGTERM);
    const std::string said = settings.Stderr();
    EXPECT_TRUE(read) << "the settings program read Fendra's description and started its preview: " << said;
    EXPECT_NE(said.find("preview \"" + chosen + "\""), std::string::npos)
        << "its preview runs Fendra with the chosen pictures, as its line says: " << said;
    EXPECT_EQ(said.find("WARNING"), std::string::npos) << "no warning: " << said;
}

class TwoMonitorDaemon : public Daemon {
protected:
    int Heads() const override { return 2; }
};

TEST_F(TwoMonitorDaemon, BothMonitorsAnimateAndDeactivatingEndsEveryHack)
{
    const QImage first = ActivateAndWaitForTheSaver(2, 640);
    EXPECT_EQ(FendraProcesses().size(), 2u) << "one hack for each monitor";
    // Both animate: each monitor's picture changes while it is watched.
    QImage later;
    const bool moving = WaitUntil(
        [&] {
            later = Screenshot();
            if (later.isNull())
                return false;
            for (int m = 0; m < 2; ++m)
                if (later.copy(m * 640, 0, 640, 480) == first.copy(m * 640, 0, 640, 480))
                    return false;
            return true;
        },
        10s);
    EXPECT_TRUE(moving) << "the sprites move on both monitors";
    DeactivateAndExpectEveryHackGone();
}

} // namespace
} // namespace fendra::e2e
