/*
 * Drives the settings dialog over real folders and checks the files and message boxes that
 * applying leaves behind. A test adjusts ctx.Settings, calls Loaded(), presses Cmd_Set through
 * PressSet() and compares what it reads back. UseTinyFolder() has to come before the old files are
 * written, since its mount hides what the folder held, and MakeFolderReadOnly() after them.
 * DecodedBmp24() and Opaque() both give pixels without alpha, so their pictures can be compared
 * directly.
 */
#include "apply_fixture.h"

#include <filesystem>

#if !defined(_WIN32)
#include <sched.h>
#include <sys/mount.h>
#endif

#include "bmp_writer.h"
#if defined(_WIN32)
#include "platform/base/win32_text.h"
#endif
#include "platform/toolkit/controls.h"
#include "platform/toolkit/probe.h"

namespace fendra::testing {

namespace {
bool canMount = false;

std::uint32_t Little(const std::string& bytes, std::size_t at, int count)
{
    // Goes from the last byte to the first, so bytes 36 00 hex give 0x36, or 54. The unsigned cast
    // stops a byte such as 0xFF from being sign-extended over the higher bits. The caller must
    // make sure that all count bytes exist.
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The red shift is not masked, so the top byte of c must be zero; 0xFF8000 gives 255, 128, 0.
Rgb ToRgb(std::uint32_t c) { return {static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 255), static_cast<int>(c & 255)}; }

// Writes a 24-bit BMP of colour(x, y) (0xRRGGBB) at `path`.
template <typename Colour>
void WriteBmp(const std::string& path, int width, int height, Colour colour)
{
    WriteBmp24(path, width, height, [&](int x, int y) { return ToRgb(colour(x, y)); });
}
} // namespace

// The && matters: the mount tree is made private only after unshare has succeeded, so a failed
// unshare leaves the host's mounts alone. If either call fails, canMount is false and
// UseTinyFolder() refuses.
void PrepareMountNamespace()
{
#if !defined(_WIN32)
    // A mount namespace of the test's own, with nothing shared back to the host, so its mounts go
    // with the process.
    canMount = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
#endif
}

bool CanMount()
{
    return canMount;
}

ApplyTest::ApplyTest()
{
    toolkit.appPath = folder;
    // What a first start gives: built-in pictures 1 and 1, a count of 10, no files of the user's.
    ctx.Settings.Obj = 1;
    ctx.Settings.Back = 1;
    ctx.Settings.Max = 10;
}

ApplyTest::~ApplyTest()
{
    // The dialog goes before the file system under its folder does. The unmount happens in this
    // body because programDir_ is destroyed only after it.
    dialog.reset();
#if !defined(_WIN32)
    if (mounted_)
        ::umount2(folder.c_str(), MNT_DETACH);
#endif
}

bool ApplyTest::UseTinyFolder(int kib)
{
#if defined(_WIN32)
    (void)kib;
    return false;
#else
    if (!CanMount())
        return false;
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
#endif
}

void ApplyTest::MakeFolderReadOnly()
{
    // A failed ASSERT returns from this method only; the calling test carries on.
    ASSERT_TRUE(mounted_) << "only a folder of the test's own mount can be made read-only";
#if !defined(_WIN32)
    ASSERT_EQ(::mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << "the folder's file system could be made read-only";
#endif
}

Fendra_P& ApplyTest::Loaded()
{
    // A second call replaces the earlier dialog, so references returned before it become invalid.
    dialog = std::make_unique<Fendra_P>(ctx);
    dialog->Load();
    probe::Show(*dialog);
    return *dialog;
}

void ApplyTest::PressSet()
{
    probe::Click(*dialog->Cmd_Set);
}

std::string ApplyTest::Read(const std::string& name) const
{
    return ReadBytes(Path(name));
}

void ApplyTest::Write(const std::string& name, const std::string& bytes) const
{
    WriteBytes(Path(name), bytes);
}

std::string ApplyTest::SettingsText() const
{
    const std::string bytes = Read("Fendra.ini");
#if defined(_WIN32)
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
        // Two bytes make one character, and an odd last byte is dropped. The mark FF FE becomes
        // 0xFEFF and stays in the text.
        std::wstring text(bytes.size() / 2, L'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<wchar_t>(Little(bytes, 2 * i, 2));
        return Utf8(text);
    }
#endif
    return bytes;
}

std::set<std::string> ApplyTest::Listing() const
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string ApplyTest::UserPicture(int width, int height, const std::string& name)
{
    const std::string path = userFolder + "/" + name;
    WriteBmp(path, width, height, PositionColour);
    // The settings loader's file test goes through the toolkit, which must find it too.
    toolkit.readableFiles.push_back(path);
    return path;
}

std::map<std::string, std::string> ApplyTest::WriteOldFiles() const
{
    // The 512 x 384 background holds 589,824 bytes of pixels, so two of them cannot fit in a
    // folder of 900 KiB, which is 921,600 bytes.
    const std::map<std::string, std::string> old{
        {"Fendra.ini", "[Section]\r\nObj= 2\r\nBack= 3\r\nMax= 7\r\n"},
        {"Fendra_Obj.bmp", QuartersBmp(64, 64)},
        {"Fendra_Back.bmp", QuartersBmp(512, 384)}};
    for (const auto& [name, bytes] : old)
        Write(name, bytes);
    return old;
}

int ApplyTest::Messages(const std::string& file) const
{
    int count = 0;
    // The newline after the name makes file the whole first line, so a longer name that merely
    // begins with it is not counted.
    for (const std::string& call : toolkit.calls)
        count += call.rfind("MsgBox(" + file + "\n", 0) == 0 && call.ends_with(", 48, Fendra)") ? 1 : 0;
    return count;
}

void ApplyTest::ExpectNothingApplied(const std::map<std::string, std::string>& old, const std::string& file) const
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

Image DecodedBmp24(const std::string& bytes)
{
    // The length test comes first, so the header reads that follow stay inside the bytes.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || Little(bytes, 28, 2) != 24 || Little(bytes, 30, 4) != 0)
        return {};
    const std::uint32_t offset = Little(bytes, 10, 4);
    const int width = static_cast<int>(Little(bytes, 18, 4));
    const auto rawHeight = static_cast<std::int32_t>(Little(bytes, 22, 4));
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // Rows are padded to a multiple of four bytes: a width of 50 takes 150 bytes, rounded up to
    // 152.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || offset + stride * static_cast<std::size_t>(height) > bytes.size())
        return {};
    return Painted(width, height, [&](int x, int y) {
        // A positive height means the rows are stored bottom first, so y 0 reads the last row; a
        // negative one means top first.
        const int row = rawHeight < 0 ? y : height - 1 - y;
        const std::size_t at = offset + stride * static_cast<std::size_t>(row) + static_cast<std::size_t>(x) * 3;
        // Pixels are stored blue, green, red, so reading them lowest byte first gives 0xRRGGBB.
        return Little(bytes, at, 3);
    });
}

std::string QuartersBmp(int width, int height)
{
    const TempDir dir;
    const std::string path = dir / "quarters.bmp";
    // The right half adds 1 and the lower half 2: at 64 x 64, pixel (40, 10) takes index 1 and
    // (40, 40) index 3.
    WriteBmp(path, width, height, [=](int x, int y) {
        constexpr std::uint32_t kQuarters[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
        return kQuarters[(x < width / 2 ? 0 : 1) + (y < height / 2 ? 0 : 2)];
    });
    return ReadBytes(path);
}

Image Opaque(const Image& picture)
{
    return Painted(picture.Width(), picture.Height(), [&](int x, int y) { return picture.Pixel(x, y) & 0xFFFFFFu; });
}

} // namespace fendra::testing
