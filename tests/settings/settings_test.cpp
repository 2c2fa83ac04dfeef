/*
 * Checks how the settings get from the ini file into a SettingsRecord and back again: defaults,
 * fallbacks, the choice between the user's file and the one placed beside the program, and odd
 * values in the text. The first tests run over fakes, where a profile table supplies the values
 * and a separate list of readable paths decides which files can be opened. The later ones work in
 * a temporary folder with the real profile calls and real file opening, so the bytes on disk are
 * tested too. The tests share only constants and helpers; each builds its own objects, so no
 * settings carry over from one to the next.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "fake_host.h"
#include "platform/base/numbers.h"
#include "real_host.h"
#include "temp_dir.h"

namespace fendra {

// How a test failure shows a record.
void PrintTo(const SettingsRecord& r, std::ostream* out)
{
    *out << "{Obj " << r.Obj << ", Back " << r.Back << ", Max " << r.Max << ", File_Obj \"" << r.File_Obj
         << "\", File_Back \"" << r.File_Back << "\"}";
}

namespace {

using testing::FakeHost;
using testing::MakeRealToolkit;
using testing::OpenHandleCount;
using testing::RealSystem;
using testing::TempDir;

// Load and LoadStep leave the toolkit's folder as the fake sets it, so this path must match that
// folder plus the file name. If the two differ, the loader finds no values and gives the defaults
// 1, 1 and 10.
constexpr const char* kFile = "/fendra/Fendra.ini";

SettingsRecord Record(std::int16_t obj, std::int16_t back, std::int16_t max, std::string fileObj = {},
                      std::string fileBack = {})
{
    SettingsRecord r;
    r.Obj = obj;
    r.Back = back;
    r.Max = max;
    r.File_Obj = std::move(fileObj);
    r.File_Back = std::move(fileBack);
    return r;
}

// ---- LoadSettings over the fake ------------------------------------------------------------------

struct LoadCase {
    // Becomes the end of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores. The same goes for the other case tables.
    const char* name;
    // The keys of "Section" in the settings file; no file at all when empty.
    std::map<std::string, std::string> keys;
    // Files that can be opened for reading.
    std::vector<std::string> readable;
    // The whole record is compared, so a path that the loader has to drop must be left empty here.
    SettingsRecord expected;
};

// Used by the TEST_P only. The plain TEST(Load, ...) cases below share the word but not this
// class, and the table's cases run under the name Cases/Load.
class Load : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Load, FillsTheRecordWithItsDefaultsAndFallbacks)
{
    FakeHost host;
    // Even an assignment of an empty map would create the file and its section in the fake, so a
    // case without keys must skip it to stand for a missing file.
    if (!GetParam().keys.empty())
        host.system.profiles[kFile]["Section"] = GetParam().keys;
    host.toolkit.readableFiles = GetParam().readable;
    LoadSettings(host.ctx, host.ctx.Settings);
    EXPECT_EQ(host.ctx.Settings, GetParam().expected) << "the record after loading";
}

const std::vector<std::string> kCat = {"/pics/cat.bmp"};

// An empty value gives the default, but text that is no number gives 0: Max becomes 10 for "" and
// 0 for "many". Fractions go down, not towards zero, so 7.9 gives 7 and -0.5 gives -1. The range
// is checked after that step: 32767.9 still fits as 32767, while 32768 gives 0. For Obj such a 0
// means the user's file, so 40000 ends as 0 if that file opens and as 1 if not. A path that does
// not open is dropped even when Obj is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Load,
    ::testing::Values(
        LoadCase{"NoFile", {}, {}, Record(1, 1, 10)},
        LoadCase{"EmptyValues", {{"Obj", ""}, {"Back", ""}, {"Max", ""}}, {}, Record(1, 1, 10)},
        LoadCase{"WrittenValues", {{"Obj", " 2"}, {"Back", " 3"}, {"Max", " 25"}}, {}, Record(2, 3, 25)},
        LoadCase{"ObjZeroWithoutFile", {{"Obj", " 0"}, {"File_Obj", ""}}, {}, Record(1, 1, 10)},
        LoadCase{"ObjZeroWithExistingFile", {{"Obj", " 0"}, {"File_Obj", "/pics/cat.bmp"}}, kCat,
                 Record(0, 1, 10, "/pics/cat.bmp")},
        LoadCase{"ObjZeroWithFileGone", {{"Obj", " 0"}, {"File_Obj", "/pics/gone.bmp"}}, kCat, Record(1, 1, 10)},
        LoadCase{"ObjTwoWithFileGone", {{"Obj", " 2"}, {"File_Obj", "/pics/gone.bmp"}}, {}, Record(2, 1, 10)},
        LoadCase{"BackZeroWithExistingFile", {{"Back", " 0"}, {"File_Back", "/pics/cat.bmp"}}, kCat,
                 Record(1, 0, 10, {}, "/pics/cat.bmp")},
        LoadCase{"BackZeroWithFileGone", {{"Back", " 0"}, {"File_Back", "/pics/gone.bmp"}}, {}, Record(1, 1, 10)},
        LoadCase{"StoredPathWithTrailingSeparator", {{"Obj", " 0"}, {"File_Obj", "/pics/cat.bmp/"}}, kCat,
                 Record(0, 1, 10, "/pics/cat.bmp/")},
        LoadCase{"MaxBlankSevenPointNine", {{"Max", " 7.9"}}, {}, Record(1, 1, 7)},
        LoadCase{"MaxNegativeHalf", {{"Max", "-0.5"}}, {}, Record(1, 1, -1)},
        LoadCase{"MaxNoNumber", {{"Max", "many"}}, {}, Record(1, 1, 0)},
        LoadCase{"MaxDigitGroupingIsNoNumber", {{"Max", "1,000"}}, {}, Record(1, 1, 0)},
        LoadCase{"MaxExponent", {{"Max", "2e1"}}, {}, Record(1, 1, 20)},
        LoadCase{"MaxLargestSixteenBit", {{"Max", "32767.9"}}, {}, Record(1, 1, 32767)},
        LoadCase{"MaxSmallestSixteenBit", {{"Max", "-32768"}}, {}, Record(1, 1, -32768)},
        LoadCase{"MaxBeyondSixteenBits", {{"Max", "32768"}}, {}, Record(1, 1, 0)},
        LoadCase{"ObjBeyondSixteenBits", {{"Obj", "40000"}}, {}, Record(1, 1, 10)},
        LoadCase{"ObjBeyondSixteenBitsWithUserFile", {{"Obj", "40000"}, {"File_Obj", "/pics/cat.bmp"}}, kCat,
                 Record(0, 1, 10, "/pics/cat.bmp")},
        LoadCase{"ObjNoNumber", {{"Obj", "two"}}, {}, Record(1, 1, 10)},
        LoadCase{"RangesAreNotChecked", {{"Obj", " 9"}, {"Back", "-4"}, {"Max", " 99"}}, {}, Record(9, -4, 99)}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the complete call lists of both fakes, so an added, missing or reordered read fails the
// test as well as a wrong argument.
TEST(Load, ReadsTheKeysInOrderAndClosesWhatItOpens)
{
    FakeHost host;
    host.toolkit.appPath = "/fendra";
    host.system.profiles[kFile]["Section"] = {{"Obj", " 0"}, {"File_Obj", "/pics/cat.bmp"}};
    host.toolkit.readableFiles = kCat;
    LoadSettings(host.ctx, host.ctx.Settings);
    const std::string read = "GetPrivateProfileStringA(Section, ";
    const std::string tail = ", \"\", 256, /fendra/Fendra.ini)";
    const std::vector<std::string> expected = {read + "Obj" + tail,      read + "Back" + tail,
                                               read + "File_Obj" + tail, read + "File_Back" + tail,
                                               read + "Max" + tail};
    EXPECT_EQ(host.system.calls, expected) << "five reads, each with the default \"\" and a buffer of 256";
    // Only File_Obj is set in the section. File_Back comes back empty and leads to no open, which
    // is why the list holds a single pair.
    EXPECT_EQ(host.toolkit.calls, (std::vector<std::string>{"Open(/pics/cat.bmp)", "Close(1)"}))
        << "the user file is opened once and closed again";
}

// ---- The files read in place of missing ones ------------------------------------------------------

struct FileToReadCase {
    const char* name;
    const char* defaultsPath; // the toolkit's folder of defaults; "" for none
    std::vector<std::string> readable;
    const char* expected;
};

class FileToRead : public ::testing::TestWithParam<FileToReadCase> {};

// The default is chosen only when three things hold together: a folder of defaults is named, the
// user's own file does not open, and the default does. Otherwise the answer is the user's path,
// whether or not a file is there.
TEST_P(FileToRead, IsTheUsersOwnUnlessOnlyTheDefaultIsThere)
{
    FakeHost host;
    host.toolkit.appPath = "/home/ann/.config/fendra";
    host.toolkit.defaultsPath = GetParam().defaultsPath;
    host.toolkit.readableFiles = GetParam().readable;
    EXPECT_EQ(ProgramFileToRead(host.ctx, "Fendra_Back.bmp"), GetParam().expected) << "the file read";
}

// In the first case the file under /usr/lib/fendra can be opened, but no folder of defaults is
// named, so it must not be found.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileToRead,
    ::testing::Values(
        FileToReadCase{"NoFolderOfDefaults", "", {"/usr/lib/fendra/Fendra_Back.bmp"},
                       "/home/ann/.config/fendra/Fendra_Back.bmp"},
        FileToReadCase{"TheUsersOwnWins", "/usr/lib/fendra",
                       {"/home/ann/.config/fendra/Fendra_Back.bmp", "/usr/lib/fendra/Fendra_Back.bmp"},
                       "/home/ann/.config/fendra/Fendra_Back.bmp"},
        FileToReadCase{"TheDefaultStandsInForAMissingOne", "/usr/lib/fendra", {"/usr/lib/fendra/Fendra_Back.bmp"},
                       "/usr/lib/fendra/Fendra_Back.bmp"},
        // With neither there, the user's own is named, where the dialog will write it.
        FileToReadCase{"NeitherIsThere", "/usr/lib/fendra", {}, "/home/ann/.config/fendra/Fendra_Back.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Load, ReadsTheAdministratorsSettingsForAUserWhoHasNone)
{
    FakeHost host;
    host.toolkit.appPath = "/home/ann/.config/fendra";
    host.toolkit.defaultsPath = "/usr/lib/fendra";
    host.system.profiles["/usr/lib/fendra/Fendra.ini"]["Section"] = {{"Obj", " 2"}, {"Back", " 3"}, {"Max", " 7"}};
    // The values alone are not enough: the readable list is what makes the loader see this file as
    // present and the user's as absent.
    host.toolkit.readableFiles = {"/usr/lib/fendra/Fendra.ini"};
    LoadSettings(host.ctx, host.ctx.Settings);
    EXPECT_EQ(host.ctx.Settings, Record(2, 3, 7)) << "the settings placed beside the program";

    // The user's file holds Back only. Obj and Max must then come from the built-in defaults 1 and
    // 10, not from the 2 and 7 of the other file: one file is chosen whole, and the two are not
    // merged key by key.
    host.system.profiles["/home/ann/.config/fendra/Fendra.ini"]["Section"] = {{"Back", " 2"}};
    host.toolkit.readableFiles.push_back("/home/ann/.config/fendra/Fendra.ini");
    // Clears the 2, 3, 7 of the first load, so that the second result cannot rest on values left
    // in the record.
    host.ctx.Settings = {};
    LoadSettings(host.ctx, host.ctx.Settings);
    EXPECT_EQ(host.ctx.Settings, Record(1, 2, 10)) << "the user's own settings file, once there, is the only one read";
}

// A system whose profile read fails (the call cannot be made) for one key.
class FailingReads : public testing::FakeSystem {
public:
    std::string failingKey;
    std::uint32_t GetPrivateProfileStringA(std::string_view section, std::string_view key,
                                           std::string_view defaultValue, char* buffer, std::uint32_t size,
                                           std::string_view file) override
    {
        if (key == failingKey)
            Fail("GetPrivateProfileStringA", "failed");
        // The remaining keys are read as usual, so a wrong record can be traced to the one failing
        // read.
        return FakeSystem::GetPrivateProfileStringA(section, key, defaultValue, buffer, size, file);
    }
};

struct FailingStepCase {
    const char* name;
    const char* failingKey;
    SettingsRecord expected;
};

class LoadStep : public ::testing::TestWithParam<FailingStepCase> {};

// A failed read must stay inside its own step: LoadSettings lets nothing out to the caller and
// goes on with the keys that follow.
TEST_P(LoadStep, ThatFailsHasNoEffectAndTheNextRuns)
{
    // The context is built by hand here so that the failing system takes the place of the plain
    // fake. System and toolkit are declared first and so outlive the context built over them.
    FailingReads system;
    testing::FakeToolkit toolkit;
    Context ctx(system, toolkit);
    system.failingKey = GetParam().failingKey;
    // Both choices are 0 and both paths open, so losing either path shows up as a fallback from 0
    // to 1.
    system.profiles[kFile]["Section"] = {{"Obj", " 0"},  {"Back", " 0"},  {"Max", " 12"},
                                         {"File_Obj", "/pics/cat.bmp"}, {"File_Back", "/pics/cat.bmp"}};
    toolkit.readableFiles = kCat;
    LoadSettings(ctx, ctx.Settings);
    EXPECT_EQ(ctx.Settings, GetParam().expected) << "the record when reading " << GetParam().failingKey << " fails";
}

// A failed read is not treated like an empty value. Max ends as 0 rather than its default 10, and
// Obj as 0 rather than 1, which stands because its file opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadStep,
    ::testing::Values(FailingStepCase{"Obj", "Obj", Record(0, 0, 12, "/pics/cat.bmp", "/pics/cat.bmp")},
                      FailingStepCase{"Max", "Max", Record(0, 0, 0, "/pics/cat.bmp", "/pics/cat.bmp")},
                      // Without its path a choice of 0 could never show a picture: it falls back to 1.
                      FailingStepCase{"File_Obj", "File_Obj", Record(1, 0, 12, {}, "/pics/cat.bmp")},
                      FailingStepCase{"File_Back", "File_Back", Record(0, 1, 12, "/pics/cat.bmp")}),
    [](const auto& info) { return std::string(info.param.name); });

// The death test runs the third access in a child process, so the stop does not end the test run.
// Its pattern is a regular expression, hence the escaped bars of the "or".
TEST(Record, FileTableHasTheTwoRowsOnly)
{
    SettingsRecord record;
    record.File_Obj = "object";
    record.File_Back = "background";
    EXPECT_EQ(record.File(0), "object") << "row 0 is the object's path";
    EXPECT_EQ(record.File(1), "background") << "row 1 is the background's path";
    // A third row is a bug, caught by an assertion that every build keeps, the release build too.
    EXPECT_DEATH(record.File(2), "row == 0 \\|\\| row == 1") << "a row beyond the two stops the program";
}

TEST(Ini, ReadIsCutTo255BytesAndNamesTo128Characters)
{
    FakeHost host;
    // 300 bytes are more than the 256-byte buffer holds; one byte goes to the terminating zero,
    // which leaves 255.
    host.system.profiles["f"]["Section"]["K"] = std::string(300, 'v');
    EXPECT_EQ(ReadIni(host.ctx, "Section", "K", "f"), std::string(255, 'v')) << "a value is read up to 255 bytes";

    // The sign takes three bytes in UTF-8, so the key has 130 characters but 390 bytes. Cut by
    // characters it keeps 128 of them, 384 bytes; a cut at 128 bytes would keep 42 signs and break
    // the next one apart.
    std::string longKey;
    for (int i = 0; i < 130; ++i)
        longKey += "鍵";
    WriteIni(host.ctx, std::string(200, 's'), longKey, " 1", "f");
    std::string cutKey;
    for (int i = 0; i < 128; ++i)
        cutKey += "鍵";
    EXPECT_EQ(host.system.calls.back(),
              "WritePrivateProfileStringA(" + std::string(128, 's') + ", " + cutKey + ", \" 1\", f)")
        << "section and key are cut to their first 128 characters";
}

// ---- Over the real file system -------------------------------------------------------------------

// The fake toolkit with the real file opening and the program directory in a temporary folder.
class RealFilesToolkit : public testing::FakeToolkit {
public:
    explicit RealFilesToolkit(const TempDir& dir) { appPath = dir.Path().string(); }
    // Open and Close must go to the same real toolkit, because the file number handed out by one
    // is what the other has to release.
    int OpenForInput(const std::string& path) override { return files_->OpenForInput(path); }
    void Close(int fileNumber) override { files_->Close(fileNumber); }

private:
    std::unique_ptr<Toolkit> files_ = MakeRealToolkit();
};

struct ExistsCase {
    const char* name;
    const char* path; // absolute, or relative to the test folder, which holds the file "cat.bmp", the
                      // folder "pics" and, on Linux, the named pipe "pipe"
    bool expected;
};

class Exists : public ::testing::TestWithParam<ExistsCase> {};

TEST_P(Exists, IsTrueOnlyForAFileThatOpens)
{
    TempDir dir;
    testing::WriteBytes(dir.Path() / "cat.bmp", "BM");
    std::filesystem::create_directory(dir.Path() / "pics");
#if !defined(_WIN32)
    // Without the pipe the NamedPipe case would still get false, simply because the file is
    // missing, so the test stops here if it cannot be made.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0) << "the named pipe can be made";
#endif
    RealSystem system;
    RealFilesToolkit toolkit(dir);
    Context ctx(system, toolkit);
    // On Windows a path such as "/" has no drive and does not count as absolute, so the leading
    // slash is tested separately. Otherwise the Root case would be joined to the test folder.
    const std::string path = std::filesystem::path(GetParam().path).is_absolute() || GetParam().path[0] == '/'
                                 ? std::string(GetParam().path)
                                 : dir / GetParam().path;
    // Counted right before the call, so that a path which is opened first and rejected afterwards
    // must be closed again as well.
    const std::size_t before = OpenHandleCount();
    EXPECT_EQ(FileExists(ctx, path), GetParam().expected) << "FileExists(" << path << ")";
    EXPECT_EQ(OpenHandleCount(), before) << "no file stays open";
}

// A single trailing separator is taken off before the file is tried: "cat.bmp/" becomes "cat.bmp"
// and opens, while "cat.bmp//" becomes "cat.bmp/" and does not. The table stands outside the macro
// below because #if lines within macro arguments are undefined behaviour.
const ExistsCase kExistsCases[] = {
    {"File", "cat.bmp", true},
    {"FileWithTrailingSeparator", "cat.bmp/", true},
    {"Missing", "dog.bmp", false},
    {"Directory", "pics", false},
    {"DirectoryWithTrailingSeparator", "pics/", false},
    {"OnlyOneSeparatorRemoved", "cat.bmp//", false},
    {"Root", "/", false},
#if defined(_WIN32)
    {"Drive", "C:\\", false},
    // A device name stands for the device in every folder.
    {"Device", "NUL", false},
    {"DeviceByItsFullName", "\\\\.\\NUL", false},
#else
    // A pipe with no writer must neither hold the test up nor count.
    {"NamedPipe", "pipe", false},
    {"Device", "/dev/null", false},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, Exists, ::testing::ValuesIn(kExistsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Kept out of the table because the code there would join an empty path to the test folder and so
// test a directory instead.
TEST(Exists, EmptyPathIsFalse)
{
    TempDir dir;
    RealSystem system;
    RealFilesToolkit toolkit(dir);
    Context ctx(system, toolkit);
    EXPECT_FALSE(FileExists(ctx, "")) << "an empty path names no file";
}

// What the dialog writes, read back at the next start through the real profile file.
TEST(RealFile, EveryValueTheDialogWritesReadsBackUnchanged)
{
    TempDir dir;
    // The file must exist: with a path that does not open, a written 0 would read back as 1 and
    // the path as empty.
    testing::WriteBytes(dir.Path() / "猫.bmp", "BM");
    RealSystem system;
    RealFilesToolkit toolkit(dir);
    const std::string file = dir / "Fendra.ini";
    // Goes through 3 x 4 x 6 = 72 combinations in the same file, so each round also shows that new
    // values replace those of the round before.
    for (std::int16_t obj = 0; obj <= 2; ++obj)
        for (std::int16_t back = 0; back <= 3; ++back)
            for (std::int16_t max = 5; max <= 30; max += 5) {
                Context writer(system, toolkit);
                const std::string userFile = dir / "猫.bmp";
                WriteIni(writer, "Section", "File_Obj", userFile, file);
                WriteIni(writer, "Section", "File_Back", userFile, file);
                WriteIni(writer, "Section", "Obj", NumberText(obj), file);
                WriteIni(writer, "Section", "Back", NumberText(back), file);
                WriteIni(writer, "Section", "Max", NumberText(max), file);
                // A second context, so the values can reach the reader only through the file.
                Context reader(system, toolkit);
                LoadSettings(reader, reader.Settings);
                ASSERT_EQ(reader.Settings, Record(obj, back, max, userFile, userFile))
                    << "written as Obj " << obj << ", Back " << back << ", Max " << max;
            }
}

// The dialog writes every path through PathValue; whatever the path's ends hold, the next start
// reads the same path.
TEST(RealFile, APathReadsBackAsItself)
{
    TempDir dir;
    RealSystem system;
    RealFilesToolkit toolkit(dir);
    Context ctx(system, toolkit);
    const std::string file = dir / "Fendra.ini";
    // Blanks at the ends and a surrounding pair of quotes are what a profile read takes off, as
    // the hand-edited file below shows with BACK="3". These paths have such ends, or quotes in the
    // middle or on one side only, and must come back with every character.
    for (const std::string path : {" leading.bmp", "trailing.bmp ", "\tboth\t", "  ", "\"quoted\"", "'single'",
                                   "\" half.bmp", "/plain/猫 の絵.bmp", "/a \"b\" c.bmp", ""}) {
        WriteIni(ctx, "Section", "File_Obj", PathValue(path), file);
        EXPECT_EQ(ReadIni(ctx, "Section", "File_Obj", file), path) << "the path [" << path << "] read back";
    }
    EXPECT_EQ(PathValue("/plain/猫 の絵.bmp"), "/plain/猫 の絵.bmp") << "a path with nothing at its ends stays as it is";
    EXPECT_EQ(PathValue(""), "") << "no path leaves nothing after the equals sign";
}

TEST(RealFile, HandEditedFileIsRead)
{
    TempDir dir;
    // Max= 7.9 wins over the later Max= 20 and is brought down to 7. The Obj=1 under [Other] must
    // not replace the 2 from the right section.
    testing::WriteBytes(dir.Path() / "Fendra.ini",
                        "; my settings\n[section]\n  obj = 2 \nBACK=\"3\"\nMax= 7.9\nMax= 20\n[Other]\nObj=1\n");
    RealSystem system;
    RealFilesToolkit toolkit(dir);
    Context ctx(system, toolkit);
    LoadSettings(ctx, ctx.Settings);
    EXPECT_EQ(ctx.Settings, Record(2, 3, 7)) << "case, blanks, quotes and the first of two keys";
}

TEST(RealFile, AByteOrderMarkIsReadThrough)
{
    TempDir dir;
    // The three bytes of the mark stand directly before the bracket. If they were taken as part of
    // the line, no section would be found and the defaults 1, 1, 10 would come back. The "[" is no
    // hex digit and so ends the last escape.
    testing::WriteBytes(dir.Path() / "Fendra.ini", "\xEF\xBB\xBF[Section]\r\nObj= 2\r\nBack= 3\r\nMax= 7\r\n");
    RealSystem system;
    RealFilesToolkit toolkit(dir);
    Context ctx(system, toolkit);
    LoadSettings(ctx, ctx.Settings);
    EXPECT_EQ(ctx.Settings, Record(2, 3, 7)) << "the section after the mark is found";
}

// The apply's size test over the real file: a file small enough to take the five settings whatever
// its lines hold, and none larger.
TEST(RealFile, OnlyAFileThatTakesTheWholeApplyIsRewritten)
{
    TempDir dir;
    RealSystem system;
    const std::unique_ptr<Toolkit> toolkit = MakeRealToolkit();
    Context ctx(system, *toolkit);
    const std::string file = dir / "Fendra.ini";
    // Has to come before the loop, which leaves a file at this path.
    EXPECT_TRUE(SettingsFileTakesApply(ctx, file)) << "a missing file is created";
    // Each blank line is one byte, so the counts are also file sizes: 8,000,000 bytes are accepted
    // and 9,437,184 are not. The limit lies somewhere between the two; the test does not fix it
    // more closely.
    for (const auto& [lines, takes] : {std::pair{8'000'000, true}, std::pair{9 * 1024 * 1024, false}}) {
        testing::WriteBytes(file, std::string(static_cast<std::size_t>(lines), '\n'));
        EXPECT_EQ(SettingsFileTakesApply(ctx, file), takes) << lines << " blank lines";
    }
}

} // namespace
} // namespace fendra
