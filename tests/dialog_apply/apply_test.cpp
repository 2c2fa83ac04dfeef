// "設定": the settings file and the two prepared pictures it writes, and what it keeps when it cannot.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "apply_fixture.h"
#include "dialog/dialog_assets.h"
#include "platform/pictures/picture_saver.h"
#include "platform/system/profile_file.h"
#include "platform/toolkit/probe.h"
#include "settings/settings.h"
#if !defined(_WIN32)
#include "settings/default_pictures.h"
#endif

namespace fendra {
namespace {

using namespace fendra::testing;

Image Decoded(const std::string& bytes) { return DecodedBmp24(bytes); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Listing() also returns a sorted set, so comparing the two finds missing and surplus files
// regardless of directory order.
const std::set<std::string> kThreeFiles{"Fendra.ini", "Fendra_Back.bmp", "Fendra_Obj.bmp"};

TEST_F(ApplyTest, FirstConfigurationWritesTheSettingsAndTheBuiltInPictures)
{
    ctx.Settings.Back = 2;
    Fendra_P& d = Loaded();
    ASSERT_EQ(d.VS_Max->Value(), 10) << "the count shown";
    PressSet();
#if defined(_WIN32)
    // A new settings file is begun in UTF-16 with its byte-order mark, so that the system's profile
    // calls write every path; the mark is the text's first character.
    const std::string mark = "\xEF\xBB\xBF";
#else
    const std::string mark;
#endif
    EXPECT_EQ(SettingsText(), mark + "[Section]\r\nFile_Obj=\r\nFile_Back=\r\nObj= 1\r\nBack= 2\r\nMax= 10\r\n")
        << "exactly the five settings, in their order, numbers after one blank";
    const std::string object = Read("Fendra_Obj.bmp");
    const std::string back = Read("Fendra_Back.bmp");
    ASSERT_GE(object.size(), 54u) << "the object picture was written";
    ASSERT_GE(back.size(), 54u) << "the background picture was written";
    EXPECT_EQ(static_cast<int>(object[28]), 24) << "the object picture is a 24-bit BMP";
    EXPECT_EQ(Decoded(object), Opaque(DialogPicture("object1.bmp")))
        << "built-in object 1 at 64 x 64, pixel for pixel";
    EXPECT_EQ(Decoded(back), Opaque(DialogPicture("background2.jpg")))
        << "built-in background 2 at 512 x 384, pixel for pixel as decoded";
    EXPECT_EQ(Decoded(back).Dimensions(), (Size{512, 384})) << "background size";
    EXPECT_EQ(Listing(), kThreeFiles) << "nothing else in the program folder";
    EXPECT_FALSE(probe::StateOf(d).visible) << "the dialog has closed";
}

#if !defined(_WIN32)
// The X screen-saver daemon's hack and its defaults are Linux's.
TEST_F(ApplyTest, TheDefaultsAreExactlyWhatTheHackShowsBeforeTheFirstApply)
{
    Fendra_P& d = Loaded();
    ASSERT_EQ(ctx.Settings.Obj, 1) << "the default object";
    ASSERT_EQ(ctx.Settings.Back, 1) << "the default background";
    PressSet();
    ASSERT_FALSE(probe::StateOf(d).visible) << "the dialog has closed";
    const auto defaults = DefaultPreparedPictures();
    for (const char* name : {"Fendra_Obj.bmp", "Fendra_Back.bmp"}) {
        const std::string written = Read(name);
        ASSERT_TRUE(defaults.count(name)) << name << " is among the defaults";
        const std::vector<std::uint8_t>& shown = defaults.at(name);
        EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), shown)
            << name << ": the same bytes as the first apply of the defaults writes";
    }
}

#endif

TEST_F(ApplyTest, UserObjectIsItsCentredSquareScaledTo64)
{
    ctx.Settings.Obj = 0;
    ctx.Settings.File_Obj = UserPicture(300, 200, "wide.bmp");
    Loaded();
    PressSet();
    const Image object = Decoded(Read("Fendra_Obj.bmp"));
    ASSERT_EQ(object.Dimensions(), (Size{64, 64})) << "object size";
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(Pixel(object, x, y), PositionColour(50 + x * 200 / 64, y * 200 / 64))
                << "pixel " << x << "," << y << " comes from the square (50, 0) side 200";
    EXPECT_TRUE(Contains(SettingsText(), "File_Obj=" + std::string(ctx.Settings.File_Obj) + "\r\n"))
        << "the path is stored";
}

struct BackgroundCase {
    const char* name;
    int width, height;
};

class UserBackground : public ApplyTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(UserBackground, IsTheWholePictureStretchedTo512By384)
{
    const auto [name, width, height] = GetParam();
    ctx.Settings.Back = 0;
    ctx.Settings.File_Back = UserPicture(width, height, "back.bmp");
    Loaded();
    PressSet();
    const Image back = Decoded(Read("Fendra_Back.bmp"));
    ASSERT_EQ(back.Dimensions(), (Size{512, 384})) << "background size";
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x)
            ASSERT_EQ(Pixel(back, x, y), PositionColour(x * width / 512, y * height / 384))
                << "pixel " << x << "," << y << ": whole rows and columns dropped or repeated";
}

INSTANTIATE_TEST_SUITE_P(Cases, UserBackground,
                         ::testing::Values(BackgroundCase{"Halved", 1024, 768}, BackgroundCase{"Enlarged", 100, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyTest, PressingSetTwiceWithoutChangesWritesTheSameBytes)
{
    ctx.Settings.Obj = 0;
    ctx.Settings.File_Obj = UserPicture(300, 200, "wide.bmp");
    ctx.Settings.Back = 0;
    ctx.Settings.File_Back = UserPicture(100, 50, "small.bmp");
    ctx.Settings.Max = 17;
    Loaded();
    PressSet();
    std::map<std::string, std::string> first;
    for (const auto& name : kThreeFiles)
        first[name] = Read(name);
    // The next start reads the settings back and opens the dialog again.
    ctx.Settings = {};
    LoadSettings(ctx, ctx.Settings);
    Loaded();
    PressSet();
    for (const auto& name : kThreeFiles)
        EXPECT_EQ(Read(name), first[name]) << name << " is rewritten with the same content";
    EXPECT_EQ(Listing(), kThreeFiles) << "nothing else in the program folder";
}

struct PathNameCase {
    const char* name;
    const char* fileName; // the user's picture's name, as the file system holds it
};

class UserPathName : public ApplyTest, public ::testing::WithParamInterface<PathNameCase> {};

TEST_P(UserPathName, IsStoredByteForByteAndItsPictureUsed)
{
    const std::string bytes = ReadBytes(UserPicture(100, 50, "source.bmp"));
    // Written through the plain file name, never through a text conversion that could change it.
    const std::string path = userFolder + "/" + GetParam().fileName;
#if defined(_WIN32)
    // The system names files in UTF-16: the name is the UTF-8 path's.
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
#else
    const std::string& name = path;
#endif
    std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ctx.Settings.Obj = 0;
    ctx.Settings.File_Obj = path;
    ctx.Settings.Back = 0;
    ctx.Settings.File_Back = path;
    Loaded();
    PressSet();
    const std::string ini = SettingsText();
    EXPECT_TRUE(Contains(ini, "File_Obj=" + std::string(path) + "\r\n"))
        << "the object path is written as the file system names it";
    EXPECT_TRUE(Contains(ini, "File_Back=" + std::string(path) + "\r\n"))
        << "the background path is written as the file system names it";
    const Image back = Decoded(Read("Fendra_Back.bmp"));
    ASSERT_EQ(back.Dimensions(), (Size{512, 384})) << "the user's background was prepared";
    EXPECT_EQ(Pixel(back, 511, 383), PositionColour(99, 49)) << "from the user's picture";
    EXPECT_EQ(Pixel(Decoded(Read("Fendra_Obj.bmp")), 63, 63), PositionColour(25 + 63 * 50 / 64, 63 * 50 / 64))
        << "the object is the user's picture's centred square";
}

const PathNameCase kPathNames[] = {
    {"Utf8", "猫の絵.bmp"},
#if !defined(_WIN32)
    // Names copied from a Japanese Windows system come in Shift-JIS; Windows itself names files in
    // UTF-16, which holds neither these bytes nor a stray one.
    {"ShiftJis", "\x94\x4c.bmp"},
    {"StrayByte", "pic\xff.bmp"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, UserPathName, ::testing::ValuesIn(kPathNames),
                         [](const auto& info) { return std::string(info.param.name); });

struct AwkwardNameCase {
    const char* name;
    const char* fileName;
    bool quoted; // how the settings file holds the path
};

class AwkwardPathName : public ApplyTest, public ::testing::WithParamInterface<AwkwardNameCase> {};

// A name that ends in a blank, or is in quotes, names a different file from the one without: the
// next start must find the very file that was chosen. Any other path is written as it is.
TEST_P(AwkwardPathName, ReadsBackAsItselfAtTheNextStart)
{
    const std::string path = userFolder + "/" + GetParam().fileName;
    WriteBytes(path, QuartersBmp(100, 50));
    toolkit.readableFiles.push_back(path);
    ctx.Settings.Obj = 0;
    ctx.Settings.File_Obj = path;
    ctx.Settings.Back = 0;
    ctx.Settings.File_Back = path;
    Loaded();
    PressSet();
    ctx.Settings = {};
    LoadSettings(ctx, ctx.Settings);
    EXPECT_EQ(ctx.Settings.File_Obj, path) << "the object path, read back; the file holds " << SettingsText();
    EXPECT_EQ(ctx.Settings.File_Back, path) << "the background path, read back";
    EXPECT_EQ(ctx.Settings.Obj, 0) << "and both stay chosen";
    EXPECT_EQ(ctx.Settings.Back, 0) << "and both stay chosen";
    const std::string stored = GetParam().quoted ? "\"" + path + "\"" : path;
    EXPECT_TRUE(Contains(SettingsText(), "File_Obj=" + stored + "\r\n")) << (GetParam().quoted ? "in quotes" : "as it is");
}

const AwkwardNameCase kAwkwardNames[] = {
#if !defined(_WIN32)
    // Windows holds no name that ends in a blank or has quotes.
    {"EndsInABlank", "pic.bmp ", true},
    {"EndsInATab", "pic.bmp\t", true},
    {"BlankOnly", " ", true},
    // A whole path begins with "/", so quotes in its last name are inside it.
    {"NameInQuotes", "\"pic.bmp\"", false},
#endif
    {"BlanksInside", "my  pic .bmp", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, AwkwardPathName, ::testing::ValuesIn(kAwkwardNames),
                         [](const auto& info) { return std::string(info.param.name); });

// The file test takes one trailing separator off a stored path before it opens the file; the
// pictures are read from that same file, so the row keeps the user's picture and the path stays as
// the user wrote it.
TEST_F(ApplyTest, AStoredPathEndingInASeparatorKeepsTheUsersPicture)
{
    const std::string picture = UserPicture(300, 200, "mine.bmp");
    Write("Fendra.ini", std::string("[Section]\r\nObj= 0\r\nBack= 0\r\nFile_Obj=" + picture +
                                                  "/\r\nFile_Back=" + picture + "/\r\n"));
    LoadSettings(ctx, ctx.Settings);
    ASSERT_EQ(ctx.Settings.Obj, 0) << "the file test found the object file";
    ASSERT_EQ(ctx.Settings.File_Obj, picture + "/") << "and kept the path as written";
    Fendra_P& d = Loaded();
    EXPECT_EQ(d.lbl_Path[0]->Caption(), picture + "/") << "the object path is shown as written";
    EXPECT_EQ(d.lbl_Path[1]->Caption(), picture + "/") << "the background path is shown as written";
    PressSet();
    const std::string ini = SettingsText();
    EXPECT_TRUE(Contains(ini, "Obj= 0\r\n")) << "the user's object stays chosen: " << ini;
    EXPECT_TRUE(Contains(ini, "Back= 0\r\n")) << "the user's background stays chosen";
    EXPECT_TRUE(Contains(ini, std::string("File_Obj=" + picture + "/\r\n"))) << "the path stays as written";
    const Image object = Decoded(Read("Fendra_Obj.bmp"));
    ASSERT_EQ(object.Dimensions(), (Size{64, 64})) << "object size";
    EXPECT_EQ(Pixel(object, 63, 63), PositionColour(50 + 63 * 200 / 64, 63 * 200 / 64))
        << "the object is the user's picture's centred square";
    const Image back = Decoded(Read("Fendra_Back.bmp"));
    ASSERT_EQ(back.Dimensions(), (Size{512, 384})) << "background size";
    EXPECT_EQ(Pixel(back, 511, 383), PositionColour(299, 199)) << "the background is the user's picture";
}

#if !defined(_WIN32)
// The settings file's bytes as the program's own profile writer keeps them; on Windows the system's
// profile calls write the file, in their own way.
TEST_F(ApplyTest, AByteOrderMarkKeepsTheSectionAndTheHandSetValues)
{
    const std::string handWritten = "\xEF\xBB\xBF; written by hand\r\n[Section]\r\nObj= 2\r\nBack= 3\r\nMax= 7\r\n"
                                   "Mine=kept\r\n";
    Write("Fendra.ini", handWritten);
    LoadSettings(ctx, ctx.Settings);
    ASSERT_EQ(ctx.Settings.Obj, 2) << "the settings under the mark are read";
    ASSERT_EQ(ctx.Settings.Max, 7) << "the settings under the mark are read";
    Loaded();
    PressSet();
    EXPECT_EQ(SettingsText(), std::string("\xEF\xBB\xBF; written by hand\r\n[Section]\r\nObj= 2\r\nBack= 3\r\n"
                                             "Max= 7\r\nMine=kept\r\nFile_Obj=\r\nFile_Back=\r\n"))
        << "one section, the mark and the hand-set lines kept, the missing keys added";
}

// The size the program's own profile reader takes is the program's too; on Windows the system's
// profile calls read the file.
struct LargeFileCase {
    const char* name;
    int blankLines; // LF line ends, each of which a rewrite makes CR LF
    bool applied;
};

class LargeSettingsFile : public ApplyTest, public ::testing::WithParamInterface<LargeFileCase> {};

// An apply writes all five settings and both pictures, or, for a settings file too large to take
// them, nothing at all and says so: never settings of one choice with pictures of another.
TEST_P(LargeSettingsFile, TakesTheWholeApplyOrNoneOfIt)
{
    const LargeFileCase& c = GetParam();
    auto old = WriteOldFiles();
    old["Fendra.ini"] = "[Section]\nObj= 2\nBack= 3\nMax= 7\n" + std::string(static_cast<std::size_t>(c.blankLines), '\n');
    Write("Fendra.ini", old["Fendra.ini"]);
    ctx.Settings.Obj = 1;
    ctx.Settings.Back = 2;
    ctx.Settings.Max = 7;
    Fendra_P& d = Loaded();
    toolkit.calls.clear();
    PressSet();
    const auto writes = std::count_if(system.calls.begin(), system.calls.end(),
                                      [](const std::string& call) { return call.rfind("WritePrivateProfileStringA(", 0) == 0; });
    const auto messages = std::count_if(toolkit.calls.begin(), toolkit.calls.end(), [&](const std::string& call) {
        return call.rfind("MsgBox(" + Path("Fendra.ini") + "\n", 0) == 0 && call.ends_with(", 48, Fendra)");
    });
    if (c.applied) {
        const std::string ini = SettingsText();
        for (const char* key : {"File_Obj", "File_Back", "Obj", "Back", "Max"})
            EXPECT_TRUE(Contains(ini, "\n" + std::string(key) + "=")) << key << " is written";
        EXPECT_TRUE(Contains(ini, "\nObj= 1\nBack= 2\nMax= 7\n")) << "with the values chosen, in the file's own line ends";
        EXPECT_LE(ini.size(), static_cast<std::size_t>(kProfileFileLimit)) << "the file can still be read whole";
        EXPECT_NE(Read("Fendra_Back.bmp"), old.at("Fendra_Back.bmp")) << "the new background is prepared";
        EXPECT_EQ(messages, 0) << "nothing to say";
        EXPECT_FALSE(probe::StateOf(d).visible) << "the dialog has closed";
    } else {
        for (const auto& [name, bytes] : old)
            EXPECT_TRUE(Read(name) == bytes) << name << " is kept byte for byte";
        EXPECT_EQ(writes, 0) << "no setting is written";
        EXPECT_EQ(messages, 1) << "one message box titled Fendra names the settings file";
        EXPECT_TRUE(probe::StateOf(d).visible) << "the dialog stays open with the choices made";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LargeSettingsFile,
                         ::testing::Values(LargeFileCase{"EightMillionBlankLines", 8'000'000, true},
                                           LargeFileCase{"NineMegabytesOfBlankLines", 9 * 1024 * 1024, false},
                                           LargeFileCase{"LargerThanTheReaderTakes", 17 * 1024 * 1024, false}),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

TEST_F(ApplyTest, AChoiceOutsideItsRangeKeepsThatRowsPicture)
{
    const auto old = WriteOldFiles();
    ctx.Settings.Obj = 5;
    ctx.Settings.Back = 9;
    Fendra_P& d = Loaded();
    PressSet();
    EXPECT_EQ(Read("Fendra_Obj.bmp"), old.at("Fendra_Obj.bmp")) << "no object picture written for Obj 5";
    EXPECT_EQ(Read("Fendra_Back.bmp"), old.at("Fendra_Back.bmp")) << "no background written for Back 9";
    EXPECT_TRUE(Contains(SettingsText(), "Obj= 5\r\n")) << "the settings are still written";
    EXPECT_FALSE(probe::StateOf(d).visible) << "the dialog has closed";
}

TEST_F(ApplyTest, AUserBackgroundThatCannotBeLoadedKeepsThePreviousBackground)
{
    const auto old = WriteOldFiles();
    ctx.Settings.Back = 0;
    ctx.Settings.File_Back = UserPicture(100, 50, "gone.bmp");
    Loaded();
    std::filesystem::remove(ctx.Settings.File_Back); // gone between opening the dialog and applying
    PressSet();
    EXPECT_EQ(Read("Fendra_Back.bmp"), old.at("Fendra_Back.bmp")) << "the previous background stays";
    EXPECT_EQ(Decoded(Read("Fendra_Obj.bmp")), Opaque(DialogPicture("object1.bmp")))
        << "the object picture is still written";
}

// Files of the user's named as the pictures' temporary files once were are not the apply's: they are
// kept as they are, and the apply goes on beside them.
TEST_F(ApplyTest, FilesNamedLikeTemporaryFilesAreNotTouched)
{
    WriteOldFiles();
    Write("Fendra_Obj.bmp.new", "the user's object notes");
    Write("Fendra_Back.bmp.new", "the user's background notes");
    ctx.Settings.Back = 2;
    Fendra_P& d = Loaded();
    PressSet();
    EXPECT_EQ(Read("Fendra_Obj.bmp.new"), std::string("the user's object notes")) << "kept byte for byte";
    EXPECT_EQ(Read("Fendra_Back.bmp.new"), std::string("the user's background notes")) << "kept byte for byte";
    EXPECT_EQ(Decoded(Read("Fendra_Back.bmp")), Opaque(DialogPicture("background2.jpg")))
        << "the new background is prepared";
    EXPECT_EQ(Listing(), (std::set<std::string>{"Fendra.ini", "Fendra_Back.bmp", "Fendra_Back.bmp.new", "Fendra_Obj.bmp",
                                                "Fendra_Obj.bmp.new"}))
        << "nothing added, nothing removed";
    EXPECT_FALSE(probe::StateOf(d).visible) << "the dialog has closed";
}

TEST_F(ApplyTest, AReadOnlyProgramFolderKeepsEverythingAndSaysSo)
{
    if (!UseTinyFolder(4096))
        GTEST_SKIP() << "this process may not mount a file system of its own";
    const auto old = WriteOldFiles();
    MakeFolderReadOnly();
    ctx.Settings.Back = 2;
    ctx.Settings.Max = 20;
    Loaded();
    PressSet();
    ExpectNothingApplied(old, Path("Fendra.ini"));
}

// A settings folder that cannot be used (not the user's, or something else in its place) takes
// nothing: the message gives the folder's own reason, and the dialog stays open.
TEST_F(ApplyTest, ASettingsFolderThatCannotBeUsedKeepsEverythingAndSaysWhy)
{
    const auto old = WriteOldFiles();
    toolkit.makeAppPathFails = true;
    Loaded();
    PressSet();
    ExpectNothingApplied(old, folder + ": cannot be created");
}

// A disk that has room for the settings and the object but not for a second background beside the
// old one: nothing is replaced, not even what fitted.
TEST_F(ApplyTest, AFullDiskKeepsTheOldSetAndSaysSo)
{
    if (!UseTinyFolder(900))
        GTEST_SKIP() << "this process may not mount a file system of its own";
    const auto old = WriteOldFiles();
    ctx.Settings.Back = 2;
    Loaded();
    PressSet();
    ExpectNothingApplied(old, Path("Fendra_Back.bmp"));
}

struct UnwritableCase {
    const char* name;
    const char* file; // the file that stands in the way
    std::function<void(const std::string&)> make;
};

class UnwritableFile : public ApplyTest, public ::testing::WithParamInterface<UnwritableCase> {};

// A settings file or a picture that cannot be written leaves all three files as they were.
TEST_P(UnwritableFile, KeepsTheOldSetAndSaysSo)
{
    auto old = WriteOldFiles();
    const std::string path = Path(GetParam().file);
    std::filesystem::remove(path);
    old.erase(GetParam().file);
    GetParam().make(path);
    ctx.Settings.Back = 2;
    Loaded();
    PressSet();
    for (const auto& [name, bytes] : old)
        EXPECT_TRUE(Read(name) == bytes) << name << " is kept byte for byte";
    EXPECT_EQ(Listing(), kThreeFiles) << "no file of the apply's is left, and the one in the way stays";
    EXPECT_EQ(Messages(path), 1) << "one message box titled Fendra names " << path;
    EXPECT_TRUE(probe::StateOf(*dialog).visible) << "the dialog stays open";
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path))) << "what stood in the way is still there";
}

const UnwritableCase kUnwritable[] = {
#if !defined(_WIN32)
    // Windows has no named pipe among a folder's files.
    {"SettingsFileIsAPipe", "Fendra.ini", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }},
#endif
    {"SettingsFileIsAFolder", "Fendra.ini", [](const std::string& p) { std::filesystem::create_directory(p); }},
    {"ObjectPictureIsAFolder", "Fendra_Obj.bmp",
     [](const std::string& p) {
         std::filesystem::create_directory(p);
         WriteBytes(p + "/x", "kept");
     }},
    {"BackgroundIsAFolder", "Fendra_Back.bmp", [](const std::string& p) { std::filesystem::create_directory(p); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableFile, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

#if !defined(_WIN32)
// The line ends the program's own profile writer keeps; on Windows the system's profile calls write
// the file.
struct LineEndCase {
    const char* name;
    const char* before;
    const char* after;
};

class SettingsFileLineEnds : public ApplyTest, public ::testing::WithParamInterface<LineEndCase> {};

// An apply changes only the settings it writes: every other byte of the file stays, its line ends
// too, and new keys take the file's own line end.
TEST_P(SettingsFileLineEnds, AreKeptByteForByte)
{
    Write("Fendra.ini", GetParam().before);
    LoadSettings(ctx, ctx.Settings);
    Loaded();
    PressSet();
    EXPECT_EQ(SettingsText(), std::string(GetParam().after)) << "the settings file, byte for byte";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileLineEnds,
    ::testing::Values(
        LineEndCase{"LfOnly", "; mine\n[Section]\nObj= 2\nBack= 3\nMax= 7\nFile_Obj=\nFile_Back=\n\n[Other]\nk=v\n",
                    "; mine\n[Section]\nObj= 2\nBack= 3\nMax= 7\nFile_Obj=\nFile_Back=\n\n[Other]\nk=v\n"},
        LineEndCase{"LfOnlyKeysAdded", "[Section]\nObj= 2\n[Other]\nk=v",
                    "[Section]\nObj= 2\nFile_Obj=\nFile_Back=\nBack= 1\nMax= 10\n[Other]\nk=v"},
        LineEndCase{"Mixed", "\xEF\xBB\xBF[Section]\r\nObj= 2\nBack=3\r\nMax= 7\r\n;note\n[Other]\r\nk=v",
                    "\xEF\xBB\xBF[Section]\r\nObj= 2\nBack= 3\r\nMax= 7\r\n;note\nFile_Obj=\r\nFile_Back=\r\n[Other]\r\nk=v"},
        LineEndCase{"NoLastLineEnd", "[Section]\nObj= 1", "[Section]\nObj= 1\nFile_Obj=\nFile_Back=\nBack= 1\nMax= 10"}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
} // namespace fendra

namespace fendra {
namespace {

using namespace fendra::testing;

#if !defined(_WIN32)
// Links and owners of files are the POSIX file system's.
struct LinkCase {
    const char* name;
    uid_t owner;       // of the file the link leads to, and of its folder
    bool followed;     // the file the link leads to is the one replaced
};

class LinkedSettingsFile : public ApplyTest, public ::testing::WithParamInterface<LinkCase> {};

// A settings file that is a link is read through it. It is written through it only when it leads to
// a regular file of the user's own; a link into another user's folder is replaced by a regular file
// of the user's, and the other user's file is left exactly as it was.
TEST_P(LinkedSettingsFile, IsWrittenThroughOnlyToTheUsersOwnFile)
{
    const LinkCase& c = GetParam();
    if (c.owner != ::geteuid() && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const std::string other = userFolder + "/other";
    std::filesystem::create_directory(other);
    const std::string target = other + "/settings.ini";
    const std::string theirs = "[Section]\nObj= 2\nBack= 3\nMax= 7\n";
    WriteBytes(target, theirs);
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0) << "the linked file's mode";
    ASSERT_EQ(::chown(target.c_str(), c.owner, c.owner), 0) << "the linked file's owner";
    ASSERT_EQ(::chown(other.c_str(), c.owner, c.owner), 0) << "its folder's owner";
    std::filesystem::create_symlink(target, Path("Fendra.ini"));
    LoadSettings(ctx, ctx.Settings);
    ASSERT_EQ(ctx.Settings.Obj, 2) << "the settings are read through the link";
    ctx.Settings.Obj = 1;
    Loaded();
    PressSet();
    const std::string written = SettingsText();
    EXPECT_TRUE(Contains(written, "\nObj= 1\n")) << "the new settings are read at the settings file's place";
    EXPECT_EQ(std::filesystem::is_symlink(Path("Fendra.ini")), c.followed) << "the link stays only when followed";
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0) << "the linked file is still there";
    EXPECT_EQ(info.st_mode & 07777, 0644u) << "with its mode";
    EXPECT_EQ(info.st_uid, c.owner) << "and its owner";
    if (c.followed)
        EXPECT_EQ(ReadBytes(target), written) << "the user's own file took the new settings";
    else
        EXPECT_EQ(ReadBytes(target), theirs) << "the other user's file is kept byte for byte";
    std::size_t inOther = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(other))
        ++inOther;
    EXPECT_EQ(inOther, 1u) << "nothing was added to the folder the link leads into";
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedSettingsFile,
                         ::testing::Values(LinkCase{"ToTheUsersOwnFile", ::geteuid(), true},
                                           LinkCase{"IntoAnotherUsersFolder", 65534, false}),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
} // namespace fendra
