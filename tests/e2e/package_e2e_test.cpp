// The Debian package's own files, unpacked into a scratch folder as dpkg would lay them out under /,
// run by a user without root: the program folder then belongs to root, as after a system-wide install,
// so the user's settings land in the user's own ~/.config/fendra.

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
#include <vector>

#include "assets/builtin_assets.h"
#include "e2e_harness.h"

namespace fendra::e2e {
namespace {

namespace fs = std::filesystem;

// The share of a picture's pixels that are not black.
double LitShare(const QImage& picture)
{
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit += (picture.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return picture.isNull() ? 0.0 : static_cast<double>(lit) / (picture.width() * picture.height());
}

class Package : public E2eTest {
protected:
    ScreenSize Screen() const override { return {640, 480, 24}; }

    void SetUp() override
    {
        E2eTest::SetUp();
        ASSERT_EQ(::getuid(), 0u) << "the test unpacks as root and runs the program as another user";
        ASSERT_TRUE(fs::is_regular_file(FENDRA_PACKAGE)) << FENDRA_PACKAGE << " was built first";
        NobodysHome(); // the test's folders become readable by the other user
        Tool("dpkg-deb", {"-x", FENDRA_PACKAGE, (WorkDir() / "root").string()});
    }

    fs::path Installed(const std::string& path) const { return WorkDir() / "root" / path; }

    // Runs the package's `fendra` as the other user; XDG_CONFIG_HOME is unset, as on most desktops.
    Process AsUser(const std::vector<std::string>& args)
    {
        return StartAsNobody(Installed("usr/bin/fendra").string(), args);
    }

    // What the screen shows over a window.
    QImage ShownIn(std::uint32_t window)
    {
        const std::vector<int> g = WindowGeometry(window);
        return Screenshot().copy(g[0], g[1], g[2], g[3]);
    }
};

TEST_F(Package, LaysOutTheProgramForTheWholeSystem)
{
    const fs::path command = Installed("usr/bin/fendra");
    ASSERT_TRUE(fs::is_symlink(command)) << "/usr/bin/fendra is a link";
    EXPECT_EQ(fs::read_symlink(command), fs::path("../lib/fendra/Fendra")) << "a relative link, right after unpacking";
    EXPECT_TRUE(fs::is_regular_file(Installed("usr/lib/fendra/Fendra"))) << "the program has a folder of its own";
    for (const char* file : {"usr/share/applications/fendra.desktop", "usr/share/doc/fendra/copyright",
                             "usr/share/doc/fendra/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon(QString::fromStdString(Installed("usr/share/icons/hicolor/" + dir + "/apps/fendra.png")));
        EXPECT_EQ(icon.size(), QSize(size, size)) << "the icon theme's " << dir << " folder holds the icon at that size";
    }
    struct stat info {};
    ASSERT_EQ(::stat(Installed("usr/lib/fendra").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u) << "the program folder belongs to root, as dpkg leaves it";
    EXPECT_EQ(info.st_mode & 0777, 0755u) << "and only root may write to it";
}

TEST_F(Package, TheManualPageNamesEveryCommandLine)
{
    const std::string page = Tool("zcat", {Installed("usr/share/man/man1/fendra.1.gz").string()});
    ASSERT_NE(page.find(".TH FENDRA 1"), std::string::npos) << "a manual page of section 1";
    // As the page's source spells them: a minus sign is \- there.
    for (const char* command : {".BR /s", ".B /c", ".BI /p", ".BI /a", ".BR \\-root", "\\-\\-root",
                                ".BR \\-window\\-id", "\\-\\-window\\-id", "\\-\\-help", "\" \\-h", "\\-\\-version",
                                ".BI \\-object", ".BI \\-background"})
        EXPECT_NE(page.find(command), std::string::npos) << "the page names " << command;
}

TEST_F(Package, DescribesTheHackWhereXScreenSaversSettingsLookForIt)
{
    QFile file(QString::fromStdString(Installed("usr/share/xscreensaver/config/fendra.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "fendra.xml is in /usr/share/xscreensaver/config";
    QXmlStreamReader xml(&file);
    QString name, label, command, description;
    std::vector<std::string> files;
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
    WaitUntil([&] { return LargestDifference(shown = ShownIn(host.id), still) <= 8; });
    EXPECT_LE(LargestDifference(shown, still), 8) << "the host shows the preview's still: " << fendra.Stderr();
    EXPECT_TRUE(fendra.Running()) << "the preview stays while the host is there";
    host.Close();
    EXPECT_EQ(fendra.Wait(5s), 0) << "the preview ends with its host";
}

TEST_F(Package, KeepsTheUsersSettingsInTheirOwnFolderAndDrawsIntoTheDaemonsWindow)
{
    auto dialog = AsUser({"/c"});
    ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "fendra /c opened the dialog: " << dialog.Stderr();
    ClickAt(kDialogSetX, kDialogSetY);
    EXPECT_EQ(dialog.Wait(10s), 0) << "\"設定\" applies and closes the dialog: " << dialog.Stderr();

    const fs::path folder = NobodysHome() / ".config" / "fendra";
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << "the first apply made ~/.config/fendra";
    EXPECT_EQ(info.st_mode & 07777, 0700u) << "readable by the user alone";
    EXPECT_EQ(info.st_uid, static_cast<uid_t>(kNobody)) << "and the user's own";
    for (const char* name : {"Fendra.ini", "Fendra_Obj.bmp", "Fendra_Back.bmp"})
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name << " is in ~/.config/fendra";
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(Installed("usr/lib/fendra")))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"Fendra"}) << "nothing written beside the installed program";

    // The daemon's window, as xscreensaver hands it to a hack.
    auto host = OpenWindow("XScreenSaver", 320, 240, 0, {"--position", "100x80"});
    auto hack = AsUser({"-window-id", HexId(host.id)});
    EXPECT_TRUE(WaitUntil([&] { return LitShare(ShownIn(host.id)) > 0.5; }))
        << "the background fills the daemon's window: " << hack.Stderr();
    const QImage first = ShownIn(host.id);
    EXPECT_TRUE(WaitUntil([&] { return ShownIn(host.id) != first; })) << "and the sprites move over it";
    EXPECT_TRUE(hack.Running()) << "the hack runs until the daemon stops it";
    EXPECT_EQ(hack.Kill(SIGTERM), 128 + SIGTERM) << "SIGTERM ends it, by that signal";
    EXPECT_EQ(hack.Stderr(), "") << "it found the pictures the user chose, and complained of nothing";
}

} // namespace
} // namespace fendra::e2e
