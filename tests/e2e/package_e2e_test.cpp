// The Debian package's own files, unpacked into a scratch folder as dpkg would lay them out under /,
// run by a user without root: the program folder then belongs to root, as after a system-wide install,
// so the user's settings land in the user's own ~/.config/fendra.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "assets/builtin_assets.h"
#include "e2e_harness.h"

namespace fendra::e2e {
namespace {

namespace fs = std::filesystem;

// The share of a picture's pixels that are not black.
double LitShare(const QImage& picture)
{
    // The mask drops the alpha byte: an opaque black pixel is 0xFF000000, which would otherwise
    // count as lit.
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit += (picture.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    // A null picture has width and height 0, so the loops count nothing and the early 0.0 avoids
    // dividing 0 by 0. A poll on a failed screenshot therefore reads as dark and tries again.
    return picture.isNull() ? 0.0 : static_cast<double>(lit) / (picture.width() * picture.height());
}

// The program folder as the package leaves it: the program and the install's marker.
const std::vector<std::string> kPackagedProgramFolder = {"Fendra", "Fendra.installed"};

// The share of a picture's pixels that are pure blue, as RGB565 keeps it.
double BlueShare(const QImage& picture)
{
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The limits leave room for channels stored in few bits. Five bits widened to eight
            // turn blue level 28 into 231, which passes, and level 27 into 222, which does not;
            // red levels 0 and 1 (0 and 8) pass, level 2 (16) fails.
            const QRgb p = picture.pixel(x, y);
            blue += qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) > 230 ? 1 : 0;
        }
    return picture.isNull() ? 0.0 : static_cast<double>(blue) / (picture.width() * picture.height());
}

// Unpacks the package afresh for each test under the test's work folder, so a test may add files
// beside the program without another one seeing them.
class Package : public E2eTest {
protected:
    ScreenSize Screen() const override { return {640, 480, 24}; }

    void SetUp() override
    {
        E2eTest::SetUp();
        // Root is needed twice: to start programs as another user, and for the unpacked files to
        // keep root as their owner, which the layout test checks. A failed assertion here ends
        // SetUp, and the test's body is then not run.
        ASSERT_EQ(::getuid(), 0u) << "the test unpacks as root and runs the program as another user";
        ASSERT_TRUE(fs::is_regular_file(FENDRA_PACKAGE)) << FENDRA_PACKAGE << " was built first";
        NobodysHome(); // the test's folders become readable by the other user
        // Extraction alone: no maintainer script runs and no dpkg database records the package.
        // PackageRemoval below goes through a real installation instead.
        Tool("dpkg-deb", {"-x", FENDRA_PACKAGE, (WorkDir() / "root").string()});
    }

    // The path must be relative. Joining an absolute one such as "/usr/bin" would replace the
    // scratch folder altogether, and the test would look at the machine's own files.
    fs::path Installed(const std::string& path) const { return WorkDir() / "root" / path; }

    // The names in a folder, sorted; none for a missing folder.
    static std::vector<std::string> Listing(const fs::path& folder)
    {
        std::vector<std::string> names;
        if (!fs::is_directory(folder))
            return names;
        // Not recursive, and in no specified order, hence the sort below: callers compare the
        // result with lists written in sorted order.
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs the package's `fendra` as the other user; XDG_CONFIG_HOME is unset, as on most desktops.
    Process AsUser(const std::vector<std::string>& args)
    {
        // Starts the program through its link, not by its real path, so each run also depends on
        // the link's relative target resolving inside the unpacked tree.
        return StartAsNobody(Installed("usr/bin/fendra").string(), args);
    }

    // What the screen shows over a window.
    QImage ShownIn(std::uint32_t window)
    {
        // The geometry is x, y, width and height on the screen. The picture is cut from a
        // screenshot of the whole screen, so anything lying over the window is in it too; the
        // tests place their host windows wholly on the 640 x 480 screen, such as 320 x 240 at
        // 100,80, which ends at 420,320.
        const std::vector<int> g = WindowGeometry(window);
        return Screenshot().copy(g[0], g[1], g[2], g[3]);
    }
};

TEST_F(Package, LaysOutTheProgramForTheWholeSystem)
{
    const fs::path command = Installed("usr/bin/fendra");
    ASSERT_TRUE(fs::is_symlink(command)) << "/usr/bin/fendra is a link";
    // Reads the link's text without following it. From usr/bin it leads to usr/lib/fendra/Fendra
    // in whatever folder the package was unpacked; an absolute target would leave the scratch
    // folder for the machine's own /usr.
    EXPECT_EQ(fs::read_symlink(command), fs::path("../lib/fendra/Fendra")) << "a relative link, right after unpacking";
    EXPECT_TRUE(fs::is_regular_file(Installed("usr/lib/fendra/Fendra"))) << "the program has a folder of its own";
    EXPECT_EQ(Listing(Installed("usr/lib/fendra")), kPackagedProgramFolder)
        << "holding the program and the marker that tells it it was installed";
    for (const char* file : {"usr/share/applications/fendra.desktop", "usr/share/doc/fendra/copyright",
                             "usr/share/doc/fendra/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        // A missing or unreadable icon loads as a null image of size 0 x 0, so the size check
        // covers its presence as well.
        const QImage icon(QString::fromStdString(Installed("usr/share/icons/hicolor/" + dir + "/apps/fendra.png")));
        EXPECT_EQ(icon.size(), QSize(size, size)) << "the icon theme's " << dir << " folder holds the icon at that size";
    }
    // Where MATE's screen saver and XScreenSaver run their hacks from, and MATE's theme entry for it.
    const fs::path hack = Installed("usr/libexec/xscreensaver/fendra");
    ASSERT_TRUE(fs::is_symlink(hack)) << "/usr/libexec/xscreensaver/fendra is a link";
    // This folder is one level deeper than usr/bin, so it takes two steps up to reach usr.
    EXPECT_EQ(fs::read_symlink(hack), fs::path("../../lib/fendra/Fendra")) << "a relative link to the program";
    const std::string theme = ReadFile(Installed("usr/share/applications/screensavers/fendra.desktop"));
    // The line breaks on both sides make this match one whole line: a TryExec= line or a further
    // argument after --root does not pass for it.
    EXPECT_NE(theme.find("\nExec=/usr/libexec/xscreensaver/fendra --root\n"), std::string::npos)
        << "MATE's theme entry runs the hack from the folder MATE trusts: " << theme;
    struct stat info {};
    ASSERT_EQ(::stat(Installed("usr/lib/fendra").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u) << "the program folder belongs to root, as dpkg leaves it";
    // The mask keeps the permission bits alone, leaving out the file type and the setuid, setgid
    // and sticky bits.
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "and only root may write to it";
}

TEST_F(Package, TheManualPageNamesEveryCommandLine)
{
    // Reads the unformatted source, so the words below include the roff macros around them; the
    // next test reads the formatted page instead.
    const std::string page = Tool("zcat", {Installed("usr/share/man/man1/fendra.1.gz").string()});
    ASSERT_NE(page.find(".TH FENDRA 1"), std::string::npos) << "a manual page of section 1";
    // As the page's source spells them: a minus sign is \- there.
    for (const char* command : {".BR /s", ".B /c", ".BI /p", ".BI /a", ".BR \\-root", "\\-\\-root",
                                ".BR \\-window\\-id", "\\-\\-window\\-id", "\\-\\-help", "\" \\-h", "\\-\\-version",
                                ".BI \\-object", ".BI \\-background"})
        EXPECT_NE(page.find(command), std::string::npos) << "the page names " << command;
}

// A user of sway reads there how swayidle starts the saver, as the page shows it.
TEST_F(Package, TheManualPageShowsTheIdleDaemonOfSway)
{
    // Formats the page as a reader sees it. A command that the formatting broke across two lines
    // would not be found, so these must each stay on one line.
    const std::string page = Tool("man", {"-l", Installed("usr/share/man/man1/fendra.1.gz").string()});
    EXPECT_NE(page.find("swayidle -w timeout 300 'fendra /s'"), std::string::npos)
        << "the page shows swayidle's command line: " << page;
    EXPECT_NE(page.find("exec swayidle -w timeout 300 'fendra /s'"), std::string::npos)
        << "and the line of sway's configuration that puts it in the session: " << page;
    EXPECT_NE(page.find("~/.config/sway/config"), std::string::npos) << "and the file it goes in: " << page;
}

TEST_F(Package, DescribesTheHackWhereXScreenSaversSettingsLookForIt)
{
    QFile file(QString::fromStdString(Installed("usr/share/xscreensaver/config/fendra.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "fendra.xml is in /usr/share/xscreensaver/config";
    QXmlStreamReader xml(&file);
    QString name, label, command, description;
    std::vector<std::string> files;
    // The end of the document and a parse error both end this loop, so hasError has to be checked
    // before the collected values mean anything. Elements are matched by name at any depth; a
    // repeated one overwrites the value before it, except for the files, which gather in document
    // order.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("screensaver")) {
            name = xml.attributes().value("name").toString();
            label = xml.attributes().value("_label").toString();
        } else if (xml.name() == QLatin1String("command")) {
            command = xml.attributes().value("arg").toString();
        } else if (xml.name() == QLatin1String("file")) {
            files.push_back(xml.attributes().value("arg").toString().toStdString());
        } else if (xml.name() == QLatin1String("_description")) {
            // Reads on to the element's closing tag, and by default reports an error if it meets a
            // child element on the way.
            description = xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << "well-formed: " << xml.errorString().toStdString();
    EXPECT_EQ(name.toStdString(), "fendra") << "named after the command, as the settings program matches them";
    EXPECT_EQ(label.toStdString(), "Fendra");
    EXPECT_EQ(command.toStdString(), "--root") << "the daemon starts it as a hack";
    EXPECT_EQ(files, (std::vector<std::string>{"--object %", "--background %"}))
        << "the settings program offers the two pictures as files, each written into the command line";
    EXPECT_NE(description.toStdString().find("fendra /c"), std::string::npos)
        << "the description says where the pictures are chosen";
}

TEST_F(Package, ShowsThePreviewInsideAHostWindowNamedInHex)
{
    auto host = OpenWindow("Display Settings", 152, 112, 0, {"--position", "30x40"});
    auto fendra = AsUser({"/p", HexId(host.id)});
    const QImage still = BuiltinImage("preview.jpg").convertToFormat(QImage::Format_RGB32);
    QImage shown;
    // Each poll takes a new screenshot and leaves it in `shown`. The result of the wait is ignored
    // because the next line judges the last screenshot again, with the difference it found in the
    // failure message.
    WaitUntil([&] { return LargestDifference(shown = ShownIn(host.id), still) <= 8; });
    EXPECT_LE(LargestDifference(shown, still), 8) << "the host shows the preview's still: " << fendra.Stderr();
    EXPECT_TRUE(fendra.Running()) << "the preview stays while the host is there";
    host.Close();
    EXPECT_EQ(fendra.Wait(5s), 0) << "the preview ends with its host";
}

// Follows the settings from one process to another: the dialog writes them as the other user, and
// a separate hack process then has to find them.
TEST_F(Package, KeepsTheUsersSettingsInTheirOwnFolderAndDrawsIntoTheDaemonsWindow)
{
    auto dialog = AsUser({"/c"});
    // The click below goes to a fixed place on the screen, so the dialog must be showing before
    // it.
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "fendra /c opened the dialog: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    // Once the process has ended, whatever it wrote is complete, and the files can be checked
    // without polling.
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"設定\" applies and closes the dialog: " << dialog.Stderr();

    const fs::path folder = NobodysHome() / ".config" / "fendra";
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << "the first apply made ~/.config/fendra";
    // The wider mask takes in the setuid, setgid and sticky bits too, so the mode must be exactly
    // 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << "readable by the user alone";
    EXPECT_EQ(info.st_uid, static_cast<uid_t>(kNobody)) << "and the user's own";
    for (const char* name : {"Fendra.ini", "Fendra_Obj.bmp", "Fendra_Back.bmp"})
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name << " is in ~/.config/fendra";
    EXPECT_EQ(Listing(Installed("usr/lib/fendra")), kPackagedProgramFolder)
        << "nothing written beside the installed program";

    // The daemon's window, as xscreensaver hands it to a hack.
    auto host = OpenWindow("XScreenSaver", 320, 240, 0, {"--position", "100x80"});
    auto hack = AsUser({"-window-id", HexId(host.id)});
    EXPECT_TRUE(WaitUntil([&] { return LitShare(ShownIn(host.id)) > 0.5; }))
        << "the background fills the daemon's window: " << hack.Stderr();
    // Taken only after the background has filled the window, so the change waited for next is not
    // just the first frame appearing.
    const QImage first = ShownIn(host.id);
    EXPECT_TRUE(WaitUntil([&] { return ShownIn(host.id) != first; })) << "and the sprites move over it";
    EXPECT_TRUE(hack.Running()) << "the hack runs until the daemon stops it";
    // 128 plus the signal's number, 143 for SIGTERM, stands for death by the signal itself. The
    // saver started with /s differs: it is expected to exit with 0 after the same signal.
    EXPECT_EQ(hack.Kill(SIGTERM), 128 + SIGTERM) << "SIGTERM ends it, by that signal";
    EXPECT_EQ(hack.Stderr(), "") << "it found the pictures the user chose, and complained of nothing";
}

// Pictures an administrator placed beside the installed program, which the user cannot write to, are
// what a user who has chosen none sees.
TEST_F(Package, ShowsTheAdministratorsPicturesToAUserWhoHasNone)
{
    // 512 x 384 is 4:3, like the 320 x 240 window and the 640 x 480 screen it is shown on, so
    // scaling it calls for no black bars that would lower the share of blue.
    QImage background(512, 384, QImage::Format_RGB32);
    background.fill(QColor(0, 0, 255));
    QImage object(64, 64, QImage::Format_RGB32);
    object.fill(Qt::black); // black is see-through: the sprites leave the background as it is
    for (const auto& [picture, name] : {std::pair{&background, "Fendra_Back.bmp"}, std::pair{&object, "Fendra_Obj.bmp"}}) {
        const fs::path path = Installed("usr/lib/fendra") / name;
        ASSERT_TRUE(picture->save(QString::fromStdString(path.string()), "BMP")) << "the administrator placed " << name;
        // Sets mode 0644 whatever the umask was: the program runs as another user and has to read
        // the pictures, but must not be able to change them.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }

    auto host = OpenWindow("XScreenSaver", 320, 240, 0, {"--position", "100x80"});
    auto hack = AsUser({"-window-id", HexId(host.id)});
    EXPECT_TRUE(WaitUntil([&] { return BlueShare(ShownIn(host.id)) > 0.95; }))
        << "the administrator's blue background fills the daemon's window: " << hack.Stderr();
    EXPECT_TRUE(hack.Running()) << "the hack runs until the daemon stops it";
    EXPECT_EQ(hack.Kill(SIGTERM), 128 + SIGTERM) << "SIGTERM ends it, by that signal";
    EXPECT_EQ(hack.Stderr(), "") << "it found pictures, and complained of nothing";

    auto saver = AsUser({"/s"});
    EXPECT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver starts on them too: " << saver.Stderr();
    // Measured over the whole screen: the 320 x 240 host window is still open but covers only a
    // quarter of it, so blue left there by the hack cannot satisfy this.
    EXPECT_TRUE(WaitUntil([&] { return BlueShare(Screenshot()) > 0.95; })) << "with the blue background";
    EXPECT_EQ(saver.Kill(SIGTERM), 0) << "the saver ends cleanly";
    EXPECT_FALSE(fs::exists(NobodysHome() / ".config" / "fendra")) << "reading them wrote nothing for the user";
}

// How the package goes again.
struct RemovalCase {
    // Also becomes the last part of the test's name, so it must be unique and made of plain
    // letters and digits.
    const char* name;
    const char* action; // dpkg's
};

// Package's SetUp still unpacks its copy into "root"; these tests leave that alone and work on
// "system", which dpkg fills itself.
class PackageRemoval : public Package, public ::testing::WithParamInterface<RemovalCase> {
protected:
    // The package installed with dpkg into a system folder of the test's own, so that nothing of the
    // machine's own system changes: its own dpkg database, and every dependency taken as there.
    fs::path System() const { return WorkDir() / "system"; }
    void Dpkg(const std::vector<std::string>& args)
    {
        // The action and its arguments follow these options. Dependencies have to be forced
        // because the test's database starts empty, so any package depended on would count as
        // missing; the log is named separately to keep it in the work folder.
        std::vector<std::string> all = {"--root=" + System().string(), "--log=" + (WorkDir() / "dpkg.log").string(),
                                        "--force-depends"};
        all.insert(all.end(), args.begin(), args.end());
        Tool("dpkg", all);
    }
    // Runs the installed program as root, at home in a folder of the test's own.
    Process AsRoot(const std::vector<std::string>& args)
    {
        // env takes its options first, then the assignments, then the command. XDG_CONFIG_HOME has
        // to go because it would take precedence over HOME and could lead the settings out of the
        // test's folder.
        std::vector<std::string> all = {"-u", "XDG_CONFIG_HOME", "HOME=" + RootsHome().string(),
                                        (System() / "usr/bin/fendra").string()};
        all.insert(all.end(), args.begin(), args.end());
        return Start("env", all);
    }
    fs::path RootsHome() const { return WorkDir() / "roots_home"; }
};

TEST_P(PackageRemoval, AfterRootSetItUpLeavesNothingUnderUsr)
{
    // The least dpkg needs to work in a new root: its database folders and a status file, which
    // when empty describes a system with no packages.
    fs::create_directories(System() / "var/lib/dpkg/info");
    fs::create_directories(System() / "var/lib/dpkg/updates");
    WriteFile(System() / "var/lib/dpkg/status", "");
    fs::create_directories(RootsHome());
    Dpkg({"--install", FENDRA_PACKAGE});
    ASSERT_TRUE(fs::is_regular_file(System() / "usr/lib/fendra/Fendra")) << "dpkg installed the package";
    // Makes the later check of this folder mean something: root could write its settings here, so
    // finding none shows that they were directed elsewhere, not that permission was refused.
    ASSERT_EQ(::access((System() / "usr/lib/fendra").c_str(), W_OK), 0) << "root may write to the program folder";

    auto dialog = AsRoot({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "root opened the dialog: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"設定\" applies and closes the dialog: " << dialog.Stderr();
    auto saver = AsRoot({"/s"});
    EXPECT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver finds root's pictures: " << saver.Stderr();
    // Stops the saver before the removal, so nothing is still running from the folder dpkg is
    // about to delete.
    EXPECT_EQ(saver.Kill(SIGTERM), 0) << "the saver ends cleanly";

    const fs::path folder = RootsHome() / ".config" / "fendra";
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Fendra.ini", "Fendra_Back.bmp", "Fendra_Obj.bmp"}))
        << "root's settings and pictures are in root's ~/.config/fendra";
    EXPECT_EQ(Listing(System() / "usr/lib/fendra"), kPackagedProgramFolder) << "nothing beside the program";

    Dpkg({GetParam().action, "fendra"});
    // Gathers folders as well as files, since dpkg keeps a folder that still holds something it
    // did not install. If usr itself went with the package there is nothing to walk, and the
    // iterator would throw on the missing folder.
    std::vector<std::string> left;
    if (fs::exists(System() / "usr"))
        for (const auto& entry : fs::recursive_directory_iterator(System() / "usr"))
            left.push_back(entry.path().lexically_relative(System()).string());
    // The same is expected of both actions, although a purge also deletes configuration files that
    // a plain removal keeps.
    EXPECT_EQ(left, std::vector<std::string>{}) << "dpkg " << GetParam().action << " leaves nothing under /usr";
    EXPECT_EQ(Listing(folder).size(), 3u) << "root's own settings stay in its home, as every user's do";
}

// Each action gets a fixture of its own and so a new installation; neither depends on what the
// other left.
INSTANTIATE_TEST_SUITE_P(Cases, PackageRemoval,
                         ::testing::Values(RemovalCase{"Remove", "--remove"}, RemovalCase{"Purge", "--purge"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
