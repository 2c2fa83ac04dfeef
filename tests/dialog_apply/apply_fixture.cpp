#include "apply_fixture.h"

#include <QFile>

#include <filesystem>
#include <sched.h>
#include <sys/mount.h>

#include "picture_files.h"
#include "platform/toolkit/probe.h"

namespace fendra::testing {

namespace {
bool canMount = false;
} // namespace

void PrepareMountNamespace()
{
    // A mount namespace of the test's own, with nothing shared back to the host, so its mounts go
    // with the process.
    canMount = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool CanMount()
{
    return canMount;
}

ApplyTest::ApplyTest()
{
    folder = FreshFolder("apply");
    userFolder = FreshFolder("user");
    toolkit.appPath = folder;
    // What a first start gives: built-in pictures 1 and 1, a count of 10, no files of the user's.
    ctx.Settings.Obj = 1;
    ctx.Settings.Back = 1;
    ctx.Settings.Max = 10;
}

ApplyTest::~ApplyTest()
{
    dialog.reset();
    if (mounted_)
        ::umount2(folder.c_str(), MNT_DETACH);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(userFolder);
}

bool ApplyTest::UseTinyFolder(int kib)
{
    if (!CanMount())
        return false;
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
}

void ApplyTest::MakeFolderReadOnly()
{
    ASSERT_TRUE(mounted_) << "only a folder of the test's own mount can be made read-only";
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << "the folder's file system could be made read-only";
}

Fendra_P& ApplyTest::Loaded()
{
    dialog = std::make_unique<Fendra_P>(ctx);
    dialog->Load();
    probe::Show(*dialog);
    return *dialog;
}

void ApplyTest::PressSet()
{
    probe::Click(*dialog->Cmd_Set);
}

QByteArray ApplyTest::Read(const std::string& name) const
{
    return ReadFile(Path(name));
}

void ApplyTest::Write(const std::string& name, const QByteArray& bytes) const
{
    WriteFile(Path(name), bytes);
}

std::set<std::string> ApplyTest::Listing() const
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::uint32_t PositionColour(int x, int y)
{
    return (static_cast<std::uint32_t>(x & 255) << 16) | (static_cast<std::uint32_t>(y & 255) << 8) |
           static_cast<std::uint32_t>((x >> 8) * 16 + (y >> 8));
}

std::uint32_t Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

std::string ApplyTest::UserPicture(int width, int height, const std::string& name)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | PositionColour(x, y));
    const std::string path = userFolder + "/" + name;
    WriteFile(path, EncodeWithQt(image, "bmp"));
    // The settings loader's file test goes through the toolkit, which must find it too.
    toolkit.readableFiles.push_back(path);
    return path;
}

std::map<std::string, QByteArray> ApplyTest::WriteOldFiles() const
{
    const std::map<std::string, QByteArray> old{
        {"Fendra.ini", "[Section]\r\nObj= 2\r\nBack= 3\r\nMax= 7\r\n"},
        {"Fendra_Obj.bmp", EncodeWithQt(Quarters(64, 64), "bmp")},
        {"Fendra_Back.bmp", EncodeWithQt(Quarters(512, 384), "bmp")}};
    for (const auto& [name, bytes] : old)
        Write(name, bytes);
    return old;
}

int ApplyTest::Messages(const std::string& file) const
{
    int count = 0;
    for (const std::string& call : toolkit.calls)
        count += call.rfind("MsgBox(" + file + "\n", 0) == 0 && call.ends_with(", 48, Fendra)") ? 1 : 0;
    return count;
}

void ApplyTest::ExpectNothingApplied(const std::map<std::string, QByteArray>& old, const std::string& file) const
{
    std::set<std::string> names;
    for (const auto& [name, bytes] : old) {
        EXPECT_TRUE(Read(name) == bytes) << name << " is kept byte for byte";
        names.insert(name);
    }
    EXPECT_EQ(Listing(), names) << "no file of the apply's is left";
    EXPECT_EQ(Messages(file), 1) << "one message box titled Fendra names " << file;
    EXPECT_TRUE(dialog && probe::StateOf(*dialog).visible) << "the dialog stays open with the choices made";
}

} // namespace fendra::testing
