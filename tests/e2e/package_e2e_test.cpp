// The Debian package's own files, unpacked into a scratch folder as dpkg would lay them out under /,
// run by a user without root: the program folder then belongs to root, as after a system-wide install.

#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/builtin_assets.h"
#include "e2e_harness.h"

namespace fendra::e2e {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kNobody = 65534;

// The largest difference of any channel between two pictures of the same size.
int LargestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

class Package : public E2eTest {
protected:
    ScreenSize Screen() const override { return {640, 480, 24}; }

    void SetUp() override
    {
        E2eTest::SetUp();
        ASSERT_EQ(::getuid(), 0u) << "the test unpacks as root and runs the program as another user";
        char pattern[] = "/tmp/fendra-package-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr) << "a scratch folder";
        scratch_ = pattern;
        fs::permissions(scratch_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        ASSERT_TRUE(fs::is_regular_file(FENDRA_PACKAGE)) << FENDRA_PACKAGE << " was built first";
        Tool("dpkg-deb", {"-x", FENDRA_PACKAGE, (scratch_ / "root").string()});
        home_ = scratch_ / "home";
        fs::create_directory(home_);
        fs::permissions(home_, fs::perms::owner_all);
        ASSERT_EQ(::chown(home_.c_str(), kNobody, kNobody), 0) << "the user's home is the user's";
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
        E2eTest::TearDown();
    }

    fs::path Installed(const std::string& path) const { return scratch_ / "root" / path; }

    // Runs the package's `fendra` as the unprivileged user, with a home and a runtime folder of its own.
    Process AsUser(const std::vector<std::string>& args)
    {
        std::vector<std::string> words = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                                          "--clear-groups", "env", "-u", "XDG_CONFIG_HOME", "HOME=" + home_.string(),
                                          "XDG_RUNTIME_DIR=" + home_.string(),
                                          Installed("usr/bin/fendra").string()};
        words.insert(words.end(), args.begin(), args.end());
        return Start("setpriv", words, home_);
    }

    // Waits until the screen shows `expected` over the host window's area; what it showed last.
    QImage WaitForPicture(const HelperWindow& host, const QImage& expected)
    {
        QImage shown;
        WaitUntil([&] {
            const std::vector<int> g = WindowGeometry(host.id);
            shown = Screenshot().copy(g[0], g[1], g[2], g[3]);
            return LargestDifference(shown, expected) <= 8;
        });
        return shown;
    }

    fs::path scratch_;
    fs::path home_;
};

TEST_F(Package, LaysOutTheProgramForTheWholeSystem)
{
    const fs::path command = Installed("usr/bin/fendra");
    ASSERT_TRUE(fs::is_symlink(command)) << "/usr/bin/fendra is a link";
    EXPECT_EQ(fs::read_symlink(command), fs::path("../lib/fendra/Fendra")) << "a relative link, right after unpacking";
    EXPECT_TRUE(fs::is_regular_file(Installed("usr/lib/fendra/Fendra"))) << "the program has a folder of its own";
    for (const char* file : {"usr/share/applications/fendra.desktop", "usr/share/man/man1/fendra.1.gz",
                             "usr/share/xscreensaver/config/fendra.xml", "usr/share/doc/fendra/copyright",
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

TEST_F(Package, ShowsThePreviewInsideAHostWindow)
{
    auto host = OpenWindow("Display Settings", 152, 112, 0, {"--position", "30x40"});
    auto fendra = AsUser({"/p", std::to_string(host.id)});
    const QImage still = BuiltinImage("preview.jpg").convertToFormat(QImage::Format_RGB32);
    const QImage shown = WaitForPicture(host, still);
    EXPECT_LE(LargestDifference(shown, still), 8) << "the host shows the preview's still: " << fendra.Stderr();
    EXPECT_TRUE(fendra.Running()) << "the preview stays while the host is there";
    host.Close();
    EXPECT_EQ(fendra.Wait(5s), 0) << "the preview ends with its host";
}

} // namespace
} // namespace fendra::e2e
