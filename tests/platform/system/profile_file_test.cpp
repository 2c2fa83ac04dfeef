/*
 * Checks the reading and writing of INI-style profile files, first on text in memory through
 * FindProfileValue and SetProfileValue, then on real files through WriteProfileString,
 * ReadProfileFile and the RealSystem calls. The text rules are tables of cases, each becoming a
 * named test. Every file test works in a temporary folder of its own. The last part makes writes
 * fail and checks that the old file survives byte for byte; elsewhere than on Windows those writes
 * run in forked children, because dropping a user or lowering a limit cannot be undone in the test
 * process.
 */
#include "platform/system/profile_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <set>
#if !defined(_WIN32)
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "real_host.h"
#include "temp_dir.h"

namespace fendra {
namespace {

using testing::ReadBytes;
using testing::RealSystem;
using testing::TempDir;
using testing::WriteBytes;

// ---- Reading -------------------------------------------------------------------------------------

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // nothing but letters, digits and underscores.
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    // std::nullopt means that the key was not found, which is different from "", a key that is
    // there with nothing after its equals sign.
    std::optional<std::string> expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueAHandWrittenFileMeans)
{
    const auto& c = GetParam();
    EXPECT_EQ(FindProfileValue(c.text, c.section, c.key), c.expected)
        << "key " << c.key << " of [" << c.section << "] in:\n" << c.text;
}

// The cases fix these rules: names match whatever their case and surrounding blanks, the first
// duplicate wins even across repeated sections, and one matching pair of quotes is removed, so
// ""x"" gives "x" with its inner quotes. A byte-order mark is skipped at the very start of the
// text. Later on, its three bytes belong to their line, so that line is no section header and the
// key below it still counts as part of [Other].
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"CrLf", "[Section]\r\nObj= 1\r\nBack= 2\r\n", "Section", "Back", "2"},
        ReadCase{"LfOnly", "[Section]\nObj= 1\nBack= 2\n", "Section", "Obj", "1"},
        ReadCase{"NoFinalLineBreak", "[Section]\nMax= 7", "Section", "Max", "7"},
        ReadCase{"NamesIgnoreCase", "[sECTION]\r\nOBJ=1\r\n", "Section", "obj", "1"},
        ReadCase{"BlanksTrimmed", "  [ Section ]  \n \t Obj \t=   2 \t \n", "Section", "Obj", "2"},
        ReadCase{"LineWithoutEqualsIgnored", "[Section]\nObj\nObj=3\n", "Section", "Obj", "3"},
        ReadCase{"CommentsIgnored", "[Section]\n;Obj=4\n  ; Obj=5\nObj=6\n", "Section", "Obj", "6"},
        ReadCase{"FirstDuplicateWins", "[Section]\nObj=1\nObj=2\n", "Section", "Obj", "1"},
        ReadCase{"FirstDuplicateAcrossRepeatedSections", "[Section]\nA=1\n[Other]\nObj=9\n[Section]\nObj=2\nObj=3\n",
                 "Section", "Obj", "2"},
        ReadCase{"DoubleQuotesStripped", "[Section]\nFile_Obj=\"/home/a b/c.bmp\"\n", "Section", "File_Obj",
                 "/home/a b/c.bmp"},
        ReadCase{"SingleQuotesStripped", "[Section]\nFile_Obj='x'\n", "Section", "File_Obj", "x"},
        ReadCase{"OnlyOnePairOfQuotes", "[Section]\nK=\"\"x\"\"\n", "Section", "K", "\"x\""},
        ReadCase{"UnmatchedQuoteKept", "[Section]\nK=\"x\n", "Section", "K", "\"x"},
        ReadCase{"EqualsInValueKept", "[Section]\nK=a=b\n", "Section", "K", "a=b"},
        ReadCase{"EmptyValue", "[Section]\nFile_Obj=\n", "Section", "File_Obj", ""},
        ReadCase{"JapaneseValue", "[Section]\nFile_Obj=/画像/猫.bmp\n", "Section", "File_Obj", "/画像/猫.bmp"},
        ReadCase{"OtherSectionOnly", "[Other]\nObj=1\n", "Section", "Obj", std::nullopt},
        ReadCase{"KeyBeforeAnySection", "Obj=1\n[Section]\n", "Section", "Obj", std::nullopt},
        ReadCase{"KeyMissing", "[Section]\nBack=1\n", "Section", "Obj", std::nullopt},
        ReadCase{"PrefixIsNotTheKey", "[Section]\nObject=1\n", "Section", "Obj", std::nullopt},
        ReadCase{"EmptyText", "", "Section", "Obj", std::nullopt},
        ReadCase{"BlanksAroundTheNamesAsked", "[Section]\nObj=1\n", " Section ", " Obj", "1"},
        // Editors that save UTF-8 may put a byte-order mark ahead of the first line.
        ReadCase{"ByteOrderMarkBeforeTheSection", "\xEF\xBB\xBF[Section]\r\nObj= 2\r\n", "Section", "Obj", "2"},
        ReadCase{"ByteOrderMarkBeforeAComment", "\xEF\xBB\xBF; mine\n[Section]\nObj=3\n", "Section", "Obj", "3"},
        ReadCase{"ByteOrderMarkLaterIsNoMark", "[Other]\n\xEF\xBB\xBF[Section]\nObj=3\n", "Section", "Obj",
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Writing -------------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::string before;
    const char* key;
    // Goes in right after the equals sign as given, so the leading blank of " 1" is what makes the
    // line read "Obj= 1".
    const char* value;
    // The whole text is compared, not just the value, so any change to a comment, blank line or
    // line end elsewhere fails the case.
    std::string after;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheOneLine)
{
    const auto& c = GetParam();
    EXPECT_EQ(SetProfileValue(c.before, "Section", c.key, c.value), c.after) << "setting " << c.key << " in:\n"
                                                                            << c.before;
}

// A replaced line is written anew from the caller's key, so "  obj = 1" becomes "Obj= 2", but it
// keeps its own line end. A new key goes after the last line of its section that is not blank,
// with the line end of the file's first line, or CR LF if the file has none. If the last line had
// no line end, it gets one and the added line goes without, so the file still ends as it did.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"NewFile", "", "Obj", " 1", "[Section]\r\nObj= 1\r\n"},
        WriteCase{"ReplacedInPlace", "; mine\n[Section]\nFile_Obj=x\nObj= 1\nMax= 10\n\n[Other]\nk=v\n", "Obj", " 2",
                  "; mine\n[Section]\nFile_Obj=x\nObj= 2\nMax= 10\n\n[Other]\nk=v\n"},
        WriteCase{"ReplacedIgnoringCase", "[SECTION]\r\n  obj = 1\r\n", "Obj", " 2", "[SECTION]\r\nObj= 2\r\n"},
        WriteCase{"FirstDuplicateReplaced", "[Section]\nObj=1\nObj=2\n", "Obj", " 3", "[Section]\nObj= 3\nObj=2\n"},
        WriteCase{"AddedAtTheEndOfItsSection", "[Section]\nA=1\n\n[Other]\nB=2\n", "Obj", " 1",
                  "[Section]\nA=1\nObj= 1\n\n[Other]\nB=2\n"},
        WriteCase{"AddedToAnEmptySection", "[Section]\n", "Obj", " 1", "[Section]\nObj= 1\n"},
        WriteCase{"SectionAppendedWithoutALastLineEnd", "[Other]\nB=2", "Obj", " 1", "[Other]\nB=2\n[Section]\nObj= 1"},
        WriteCase{"SectionAppendedAfterALastLineEnd", "[Other]\r\nB=2\r\n", "Obj", " 1",
                  "[Other]\r\nB=2\r\n[Section]\r\nObj= 1\r\n"},
        WriteCase{"AddedAfterALastLineWithoutItsEnd", "[Section]\r\nA=1", "Obj", " 1", "[Section]\r\nA=1\r\nObj= 1"},
        WriteCase{"MixedLineEndsEachKept", "[Section]\r\nA=1\nObj= 1\r\nB=2\n", "Obj", " 2",
                  "[Section]\r\nA=1\nObj= 2\r\nB=2\n"},
        WriteCase{"AddedWithTheFilesFirstLineEnd", "; x\r\n[Section]\nA=1\n[Other]\r\n", "Obj", " 1",
                  "; x\r\n[Section]\nA=1\nObj= 1\r\n[Other]\r\n"},
        WriteCase{"EmptyValueLeavesNothingAfterEquals", "[Section]\nFile_Obj=/a.bmp\n", "File_Obj", "",
                  "[Section]\nFile_Obj=\n"},
        WriteCase{"ByteOrderMarkKeptAndItsSectionFound", "\xEF\xBB\xBF[Section]\r\nObj= 1\r\nMine=x\r\n", "Obj", " 2",
                  "\xEF\xBB\xBF[Section]\r\nObj= 2\r\nMine=x\r\n"},
        WriteCase{"ByteOrderMarkKeptWhenAKeyIsAdded", "\xEF\xBB\xBF[Section]\nMine=x\n", "Max", " 10",
                  "\xEF\xBB\xBF[Section]\nMine=x\nMax= 10\n"},
        WriteCase{"ByteOrderMarkAloneGetsTheSection", "\xEF\xBB\xBF", "Obj", " 1", "\xEF\xBB\xBF[Section]\r\nObj= 1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each refused input would be read back as something other than what was asked. The result is
// std::nullopt instead of a text, which leaves the caller nothing to save.
TEST(ProfileWrite, RefusesWhatWouldNotStayOneLine)
{
    // Written as it is, this value would leave the two lines "File_Obj=/a" and "Obj= 0", and so
    // set a second key.
    EXPECT_EQ(SetProfileValue("", "Section", "File_Obj", "/a\r\nObj= 0"), std::nullopt)
        << "a line break in a value would add a line of its own";
    EXPECT_EQ(SetProfileValue("", "Section", "Ob=j", "1"), std::nullopt) << "\"=\" in a key would change the key";
    EXPECT_EQ(SetProfileValue("", "Sec]tion", "Obj", "1"), std::nullopt) << "\"]\" in a section name";
    EXPECT_EQ(SetProfileValue("", "Section", " ", "1"), std::nullopt) << "an empty key";
    EXPECT_EQ(SetProfileValue("", "Section", "[Obj", "1"), std::nullopt) << "a key line read as a header";
    EXPECT_EQ(SetProfileValue("", "Section", ";Obj", "1"), std::nullopt) << "a key line read as a comment";
}

// ---- Files ---------------------------------------------------------------------------------------

std::set<std::string> Listing(const std::filesystem::path& dir)
{
    // A set sorts the names, so two listings compare equal whatever order the system returns the
    // entries in.
    std::set<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

// The default is "", so a missing key, an unreadable file and an empty value all come back as "".
// Tests that must tell these apart use FindProfileValue or pass another default.
std::string ReadThroughCall(const std::string& file, const char* key)
{
    RealSystem system;
    char buffer[256] = {};
    system.GetPrivateProfileStringA("Section", key, "", buffer, 256, file);
    return buffer;
}

TEST(ProfileFile, WrittenValuesReadBack)
{
    TempDir dir;
    const std::string file = dir / "Fendra.ini";
    RealSystem system;
    // The values cover a path with blanks and characters outside ASCII, an empty value, and
    // numbers with a leading blank.
    const std::pair<const char*, const char*> values[] = {
        {"File_Obj", "/home/ユーザー/猫 の絵.bmp"}, {"File_Back", ""}, {"Obj", " 0"}, {"Back", " 3"}, {"Max", " 30"}};
    for (const auto& [key, value] : values)
        ASSERT_TRUE(system.WritePrivateProfileStringA("Section", key, value, file)) << "writing " << key;
    const ProfileFileText written = ReadProfileFile(file);
#if defined(_WIN32)
    // The system's profile call writes each value; Wine's leaves out the blanks before it.
    const std::string text = written.text.find("Obj= 0") == std::string::npos
                                 ? "[Section]\r\nFile_Obj=/home/ユーザー/猫 の絵.bmp\r\nFile_Back=\r\nObj=0\r\nBack=3\r\nMax=30\r\n"
                                 : "[Section]\r\nFile_Obj=/home/ユーザー/猫 の絵.bmp\r\nFile_Back=\r\nObj= 0\r\nBack= 3\r\nMax= 30\r\n";
    // The text chosen above depends on whether the blank survived, but the whole file must then
    // match it, so a mix of both styles fails.
    EXPECT_EQ(written.text, text) << "a new file holds one section, the keys in the order written, CR LF";
    // FF FE is the byte-order mark of little-endian UTF-16. The text compared above is UTF-8, so
    // ReadProfileFile has converted it.
    EXPECT_EQ(ReadBytes(file).substr(0, 2), "\xFF\xFE") << "in UTF-16, which holds every character of a path";
#else
    EXPECT_EQ(written.text, "[Section]\r\nFile_Obj=/home/ユーザー/猫 の絵.bmp\r\nFile_Back=\r\nObj= 0\r\nBack= 3\r\n"
                            "Max= 30\r\n")
        << "a new file holds one section, the keys in the order written, CR LF";
    EXPECT_EQ(ReadBytes(file), written.text) << "in UTF-8, as it is";
#endif
    for (const auto& [key, value] : values) {
        // Reading trims the blank that was written, so the expected value drops it too. For an
        // empty value, value[0] is the terminating zero and the value is used as it is.
        const std::string trimmed = value[0] == ' ' ? value + 1 : value;
        EXPECT_EQ(ReadThroughCall(file, key), trimmed) << "reading back " << key;
    }
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"Fendra.ini"}) << "no temporary file remains";
}

// The cut comes from the 256-byte buffer in ReadThroughCall, where one byte goes to the
// terminating zero. The 400 characters in the file are more than it can hold.
TEST(ProfileFile, ValueIsCutTo255Bytes)
{
    TempDir dir;
    const std::string file = dir / "Fendra.ini";
    WriteBytes(file, "[Section]\nFile_Obj=" + std::string(400, 'x') + "\n");
    EXPECT_EQ(ReadThroughCall(file, "File_Obj"), std::string(255, 'x')) << "only 255 bytes fit the buffer";
}

TEST(ProfileFile, MissingFileGivesTheDefault)
{
    TempDir dir;
    RealSystem system;
    char buffer[8] = {};
    // The returned length leaves out the terminating zero: "dflt" counts 4, though it takes 5 of
    // the 8 bytes.
    EXPECT_EQ(system.GetPrivateProfileStringA("Section", "Obj", "dflt", buffer, 8, dir / "none.ini"), 4u)
        << "the default's length";
    EXPECT_STREQ(buffer, "dflt") << "a missing file gives the default";
}

// Windows follows no link and has no file modes.
#if !defined(_WIN32)
TEST(ProfileFile, KeepsTheFileModeAndTheLink)
{
    TempDir dir;
    const std::string real = dir / "real.ini";
    // The mode 0640 set next differs from the 0644 that a new file gets under the common umask of
    // 022, so a replacement that did not copy the old mode would be noticed there.
    WriteBytes(real, "[Section]\nObj= 1\n");
    ::chmod(real.c_str(), 0640);
    // The link's target is relative and so resolves against the link's own folder, whatever the
    // current directory is.
    std::filesystem::create_symlink("real.ini", dir / "Fendra.ini");
    ASSERT_TRUE(WriteProfileString(dir / "Fendra.ini", "Section", "Obj", " 2")) << "write through a link";
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Fendra.ini")) << "the link stays a link";
    EXPECT_EQ(ReadBytes(real), "[Section]\nObj= 2\n") << "the file it points at changed";
    // The word struct is needed here, because stat is also the name of a function.
    struct stat info {};
    ::stat(real.c_str(), &info);
    // The mask 07777 drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the mode is kept";
}

TEST(ProfileFile, NewFileGetsTheUsualMode)
{
    TempDir dir;
    // The umask belongs to the whole process. It is put back before the first ASSERT, since a
    // failing ASSERT returns at once and would leave 027 in force for later tests.
    const mode_t old = ::umask(027);
    const bool written = WriteProfileString(dir / "Fendra.ini", "Section", "Obj", " 1");
    ::umask(old);
    ASSERT_TRUE(written) << "a new file is written";
    struct stat info {};
    ::stat((dir / "Fendra.ini").c_str(), &info);
    // 0666 without the bits of 027 is 0640. A file left with the 0600 that mkstemp gives would
    // fail here.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "0666 less the umask, as for any new file";
}
#endif

// Files that are no profile file at all: read what can be read, never crash, never hang.
struct OddFileCase {
    const char* name;
    // Receives the full path and creates whatever the case needs there, which may be no regular
    // file at all.
    std::function<void(const std::string&)> make;
    // Empty where there is nothing to read, as for a directory or a pipe.
    std::string expectedObj;
};

class OddProfileFile : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(OddProfileFile, IsReadAsFarAsItCanBe)
{
    TempDir dir;
    const std::string file = dir / "Fendra.ini";
    GetParam().make(file);
    EXPECT_EQ(ReadThroughCall(file, "Obj"), GetParam().expectedObj) << "the value read";
}

// The seed is fixed and the standard defines the engine's output, so the bytes are the same in
// every run. The cast keeps the low byte of each number.
std::string RandomBytes(std::size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// The NUL case passes its length, because a string built from the literal alone would end at the
// NUL: 10 characters for the header line, 5 for "Obj=5", then the NUL and the x make 17. In the
// huge file the key stands within the first part, so it is found although the file exceeds the
// limit. Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
// reader that simply opened it would hang.
const OddFileCase kOddFiles[] = {
    {"Binary", [](const std::string& f) { WriteBytes(f, RandomBytes(1 << 20) + "\n[Section]\nObj=4\n"); }, "4"},
    {"NulInValue", [](const std::string& f) { WriteBytes(f, std::string("[Section]\nObj=5\0x\n", 17)); }, "5"},
    {"MegabyteLine", [](const std::string& f) { WriteBytes(f, "[Section]\nX=" + std::string(1 << 20, 'y') + "\nObj=6\n"); },
     "6"},
    {"HugeFile",
     [](const std::string& f) { WriteBytes(f, "[Section]\nObj=7\n" + std::string(kProfileFileLimit + 100, '\n')); },
     "7"},
    {"Directory", [](const std::string& f) { std::filesystem::create_directory(f); }, ""},
#if !defined(_WIN32)
    {"Pipe", [](const std::string& f) { ::mkfifo(f.c_str(), 0600); }, ""},
#endif
};

INSTANTIATE_TEST_SUITE_P(Cases, OddProfileFile, ::testing::ValuesIn(kOddFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, HugeFileIsNeverRewritten)
{
    TempDir dir;
    const std::string file = dir / "Fendra.ini";
    // The two lines ahead of the filler take 16 bytes, so the file is 16 bytes over the limit.
    // Reading still finds a key at the start of such a file; writing must refuse.
    const std::string bytes = "[Section]\nObj=7\n" + std::string(kProfileFileLimit, 'z');
    WriteBytes(file, bytes);
    EXPECT_FALSE(WriteProfileString(file, "Section", "Obj", " 1")) << "rewriting from its first part would cut it";
    EXPECT_EQ(ReadBytes(file), bytes) << "the file is left as it was";
}

// A rewrite that the reader could not take whole again is refused, so the file never reaches a size
// at which every write fails; one that stays within the limit changes only its line. The limit is the
// file's bytes, which on Windows are UTF-16, two for each of these characters.
TEST(ProfileFile, NoRewriteGrowsPastTheLimit)
{
    TempDir dir;
    const std::string file = dir / "Fendra.ini";
    const std::string head = "[Section]\nObj= 1\n";
    // Taking the difference of two sizes cancels any fixed prefix, such as a byte-order mark, and
    // leaves the bytes of one line end: 1 in UTF-8, 2 in UTF-16.
    const std::size_t lineEnd = ProfileFileBytes("\n\n").size() - ProfileFileBytes("\n").size();
    // Fills the file with blank lines up to about four characters short of the limit. The new
    // File_Back line needs 27 characters with its line end and cannot fit, while changing " 1" to
    // " 2" adds nothing.
    const std::string full =
        head + std::string((kProfileFileLimit - ProfileFileBytes(head).size()) / lineEnd - 4, '\n');
    WriteBytes(file, ProfileFileBytes(full));
    EXPECT_FALSE(WriteProfileString(file, "Section", "File_Back", "/a/long/path.bmp"))
        << "a new key would take the file past the limit";
    // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both of them on
    // failure, each nearly as large as the limit.
    EXPECT_TRUE(ReadProfileFile(file).text == full) << "the file is left as it was";

    // This also shows that the refusal above came from the added size, since the same file still
    // accepts a write that does not grow it.
    ASSERT_TRUE(WriteProfileString(file, "Section", "Obj", " 2")) << "a value of the same length fits";
    EXPECT_TRUE(ReadProfileFile(file).text == "[Section]\nObj= 2\n" + full.substr(head.size()))
        << "the value written, every other line as it was";
}

// ---- Failed writes -------------------------------------------------------------------------------

// On Linux the writers are child processes of another user or with a limit on their files; on Windows
// the write runs in the test itself, against what stands in its way there.
#if !defined(_WIN32)

// Root passes every permission check, so where a case needs one to fail, the write runs in a child
// process as the unprivileged user 65534 ("nobody").
constexpr uid_t kNobody = 65534;

// Says how the child process is held back; the defaults hold it back in no way.
struct Writer {
    bool asNobody = false;
    // In bytes. WriteInChild writes a value of 4098 characters, which cannot fit under a limit of
    // 64 but fits easily under 1 << 20.
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Runs the write in a forked child, so the dropped user and the lowered limit end with that child.
// The result is true for exit code 0 alone; a failed write (1), a failed change of user (3) and
// death by a signal all give false.
bool WriteInChild(const Writer& writer, const std::string& file)
{
    const pid_t pid = ::fork();
    // The child leaves through _exit on every path, so it neither returns into the test framework
    // nor runs the parent's exit handlers and flushes its buffered output a second time.
    if (pid == 0) {
        // The groups go first and the user last, because after setuid the process no longer has
        // the right to change its groups. If the tests do not run as root, the child simply stays
        // the current user.
        if (writer.asNobody && ::getuid() == 0)
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(3);
        if (writer.fileSizeLimit != RLIM_INFINITY) {
            // A full disk: the write fails part way instead of killing the process.
            ::signal(SIGXFSZ, SIG_IGN);
            // Sets the soft and the hard limit alike. SIGXFSZ is ignored before this, so no write
            // can meet the limit while the signal would still kill the child.
            const rlimit limit{writer.fileSizeLimit, writer.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::_exit(WriteProfileString(file, "Section", "Obj", " 2" + std::string(4096, ' ')) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct FailedWriteCase {
    const char* name;
    // Prepares the folder (mode 0755, holding Fendra.ini) and returns the path to write, or "" to skip.
    std::function<std::string(const TempDir&)> prepare;
    Writer writer;
};

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(FailedWrite, LeavesTheOldFileByteForByte)
{
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    // The line ends are mixed on purpose: a write that normalised them before failing would show
    // up as a difference.
    const std::string old = "; kept\n[Section]\nObj= 1\r\nMax= 10\n";
    // The file is then opened to everybody with 0666, so in the cases about the folder's rights it
    // is the folder that stops the write and not the file's own mode.
    WriteBytes(dir.Path() / "Fendra.ini", old);
    ::chmod((dir / "Fendra.ini").c_str(), 0666);
    // Runs after the old file is in place, since a case may lock the folder and nothing could be
    // created in it afterwards.
    const std::string target = GetParam().prepare(dir);
    if (target.empty())
        GTEST_SKIP() << "this case needs a second user, which only root can act as";
    // Taken after the preparation, so what a case adds itself, such as Other.ini, does not count
    // as a leftover.
    const std::set<std::string> before = Listing(dir.Path());

    EXPECT_FALSE(WriteInChild(GetParam().writer, target)) << "the write reports its failure";
    // Reads Fendra.ini and not the target, which in some cases is another path. The old file must
    // survive those writes as well.
    EXPECT_EQ(ReadBytes(dir.Path() / "Fendra.ini"), old) << "the old file is unchanged";
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(Listing(dir.Path()), before) << "no temporary file remains";
}

std::string InFolder(const TempDir& dir) { return dir / "Fendra.ini"; }

// Each case pairs an obstacle with a writer it stops. The full disk and the missing or occupied
// target stop any user, so those cases run without a change of user.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrite,
    ::testing::Values(
        FailedWriteCase{"ReadOnlyFolder",
                        [](const TempDir& dir) {
                            ::chmod(dir.Path().c_str(), 0555);
                            // Replacing a file by renaming another over it needs write permission
                            // on the folder, which 0555 denies to everyone but root.
                            return InFolder(dir);
                        },
                        Writer{true}},
        // In a shared folder with the sticky bit, only a file's owner may replace it, even when
        // everybody may write to it.
        FailedWriteCase{"FileThatCannotBeReplaced",
                        [](const TempDir& dir) {
                            ::chmod(dir.Path().c_str(), 01777);
                            // Root creates both the folder and the file, so the child, running as
                            // another user, owns neither and the sticky bit stops it. Without
                            // root, the writer would own the file and could replace it, so the
                            // case is skipped.
                            return ::getuid() == 0 ? InFolder(dir) : std::string();
                        },
                        Writer{true}},
        FailedWriteCase{"DiskFull", InFolder, Writer{false, 64}},
        FailedWriteCase{"MissingFolder", [](const TempDir& dir) { return dir / "gone/Fendra.ini"; }, Writer{}},
        FailedWriteCase{"DirectoryInPlaceOfTheFile",
                        [](const TempDir& dir) {
                            std::filesystem::create_directory(dir.Path() / "Other.ini");
                            // With a file inside, the directory can be neither replaced by a
                            // rename nor removed as an empty one.
                            WriteBytes(dir.Path() / "Other.ini" / "inside", "x");
                            return dir / "Other.ini";
                        },
                        Writer{}}),
    [](const auto& info) { return std::string(info.param.name); });

// The writers above fail because of what stands in their way, not because they cannot write at all.
TEST(FailedWrite, TheSameWritersSucceedWhereNothingStandsInTheWay)
{
    // The folder gets mode 0777 without the sticky bit, so the unprivileged child may create files
    // in it and replace the old one.
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    WriteBytes(dir.Path() / "Fendra.ini", "[Section]\nObj= 1\n");
    ::chmod((dir / "Fendra.ini").c_str(), 0666);
    EXPECT_TRUE(WriteInChild(Writer{true}, dir / "Fendra.ini")) << "the unprivileged writer in an open folder";
    // The limit of 1 << 20 bytes is far above the roughly 4 KB written, so the limited writer
    // fails in the full disk case because of the amount and not because a limit is set.
    EXPECT_TRUE(WriteInChild(Writer{false, 1 << 20}, dir / "Fendra.ini")) << "the limited writer with room enough";
    // The 4096 blanks after the 2 are trimmed on reading, which leaves "2".
    EXPECT_EQ(FindProfileValue(ReadBytes(dir.Path() / "Fendra.ini"), "Section", "Obj"), "2") << "the value written";
}
#else

struct FailedWriteCase {
    const char* name;
    // Prepares the folder (holding Fendra.ini) and returns the path to write.
    std::function<std::string(const TempDir&)> prepare;
    // Whether a reader holds Fendra.ini open during the write, as the saver holds its picture: the
    // system lets no one remove the file meanwhile.
    bool heldByAReader = false;
};

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

// The write runs in the test process itself, because no case here needs another user or a limit on
// file size.
TEST_P(FailedWrite, LeavesTheOldFileByteForByte)
{
    TempDir dir;
    const std::string old = "; kept\n[Section]\nObj= 1\r\nMax= 10\n";
    WriteBytes(dir.Path() / "Fendra.ini", old);
    const std::string target = GetParam().prepare(dir);
    // Listed after the preparation, so that Other.ini, where a case creates it, is expected to be
    // there at the end.
    const std::set<std::string> before = Listing(dir.Path());
    // Declared outside the condition so that the file stays open until after the write; a reader
    // local to the if would close too early.
    std::ifstream reader;
    if (GetParam().heldByAReader)
        reader.open(dir.Path() / "Fendra.ini", std::ios::binary);
    EXPECT_FALSE(WriteProfileString(target, "Section", "Obj", " 2")) << "the write reports its failure";
    // Closed before the contents are checked. In the cases that never opened it, close merely sets
    // the stream's fail bit, which nobody reads.
    reader.close();
    EXPECT_EQ(ReadBytes(dir.Path() / "Fendra.ini"), old) << "the old file is unchanged";
    EXPECT_EQ(Listing(dir.Path()), before) << "no temporary file remains";
}

std::string InFolder(const TempDir& dir) { return dir / "Fendra.ini"; }

// The cases that leave out the last member get its default, so no reader holds the file in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrite,
    ::testing::Values(FailedWriteCase{"FileHeldByAReader", InFolder, true},
                      FailedWriteCase{"MissingFolder", [](const TempDir& dir) { return dir / "gone/Fendra.ini"; }},
                      FailedWriteCase{"DirectoryInPlaceOfTheFile",
                                      [](const TempDir& dir) {
                                          std::filesystem::create_directory(dir.Path() / "Other.ini");
                                          // The directory must not be empty, so that it cannot be
                                          // cleared away as an empty one to make room for the
                                          // file.
                                          WriteBytes(dir.Path() / "Other.ini" / "inside", "x");
                                          return dir / "Other.ini";
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The write fails because of what stands in its way: once the reader has gone it succeeds.
TEST(FailedWrite, TheSameWriteSucceedsWhereNothingStandsInTheWay)
{
    TempDir dir;
    WriteBytes(dir.Path() / "Fendra.ini", "[Section]\nObj= 1\n");
    // The same call and value as in the reader case, but with no stream open on the file, so the
    // open reader is the one thing that differs.
    EXPECT_TRUE(WriteProfileString(dir / "Fendra.ini", "Section", "Obj", " 2")) << "nothing holds the file";
    // ReadProfileFile decodes the bytes before the search. A search in the raw bytes would miss
    // the section if the file were in UTF-16.
    EXPECT_EQ(FindProfileValue(ReadProfileFile(dir / "Fendra.ini").text, "Section", "Obj"), "2") << "the value written";
}
#endif

} // namespace
} // namespace fendra
