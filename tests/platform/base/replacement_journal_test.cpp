// The journal of a set's renames: one put in place is completed, one never put in place is given up
// with its new files, and one naming anything but our own files in its folder touches nothing.

#include "platform/base/replacement_journal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/base/file_replacement.h"
#include "temp_dir.h"

namespace fendra {
namespace {

using testing::TempDir;

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every file under `folder`, its subfolders' too, with its bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = Read(entry.path().string());
    return files;
}

// The old set "a" and "b", and new files for both under names FileReplacements makes.
void OldSetAndNewFiles(const TempDir& dir)
{
    Write(dir / "a", "old a");
    Write(dir / "b", "old b");
    Write(dir / ".a.Ab12Cd", "new a");
    Write(dir / ".b.Ef34Gh", "new b");
}

const std::vector<JournalEntry> kBothEntries{{".a.Ab12Cd", "a"}, {".b.Ef34Gh", "b"}};

TEST(ReplacementJournal, InPlaceIsRolledForward)
{
    TempDir dir;
    OldSetAndNewFiles(dir);
    // Killed after the first rename: "a" is new already, its new file gone.
    std::filesystem::rename(dir / ".a.Ab12Cd", dir / "a");
    Write(dir / kReplacementJournalName, JournalText(kBothEntries));
    EXPECT_EQ(FinishInterruptedSet(dir.Path().string()), JournalOutcome::RolledForward) << "the journal was completed";
    const std::map<std::string, std::string> expected{{"a", "new a"}, {"b", "new b"}};
    EXPECT_EQ(Contents(dir.Path()), expected) << "the whole new set, and neither journal nor new file left";
    EXPECT_EQ(FinishInterruptedSet(dir.Path().string()), JournalOutcome::None) << "nothing is owed a second time";
}

TEST(ReplacementJournal, TornInPlaceIsDiscardedWithItsNewFiles)
{
    TempDir dir;
    OldSetAndNewFiles(dir);
    Write(dir / "keep", "the user's");
    // The journal without its last line, and that line's first letters only.
    std::string text = JournalText(kBothEntries);
    text.resize(text.size() - 3);
    Write(dir / kReplacementJournalName, text);
    EXPECT_EQ(FinishInterruptedSet(dir.Path().string()), JournalOutcome::Discarded) << "a torn journal is given up";
    const std::map<std::string, std::string> expected{{"a", "old a"}, {"b", "old b"}, {"keep", "the user's"}};
    EXPECT_EQ(Contents(dir.Path()), expected)
        << "the old set stays, the journal and the new files it names go, every other file stays";
}

TEST(ReplacementJournal, NeverPlacedIsDiscardedWithItsNewFiles)
{
    TempDir dir;
    OldSetAndNewFiles(dir);
    const std::string written = WriteJournalUnderFreshName(dir.Path().string(), kBothEntries);
    ASSERT_FALSE(written.empty()) << "the journal was written under a fresh name";
    EXPECT_TRUE(IsNewFileNameFor(std::filesystem::path(written).filename().string(), kReplacementJournalName))
        << "its fresh name is of our pattern";
    EXPECT_EQ(FinishInterruptedSet(dir.Path().string()), JournalOutcome::Discarded)
        << "a journal never put in place is given up";
    const std::map<std::string, std::string> expected{{"a", "old a"}, {"b", "old b"}};
    EXPECT_EQ(Contents(dir.Path()), expected) << "the old set stays, and nothing of the apply";
}

TEST(ReplacementJournal, ACommitLeavesNoJournalAndCompletesAnEarlierOne)
{
    TempDir dir;
    OldSetAndNewFiles(dir);
    Write(dir / kReplacementJournalName, JournalText(kBothEntries));
    FileReplacements set;
    set.Prepare(dir / "b", "newer b");
    set.Commit();
    const std::map<std::string, std::string> expected{{"a", "new a"}, {"b", "newer b"}};
    EXPECT_EQ(Contents(dir.Path()), expected)
        << "the set a stopped program owed lands first, then this one, and no journal stays";
}

struct HostileCase {
    const char* name;
    const char* line; // the journal's one entry
};

class HostileJournal : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileJournal, IsRefusedAndTouchesNothing)
{
    // The journal's folder "set" inside another, which holds files a journal might aim at.
    TempDir top;
    std::filesystem::create_directory(top.Path() / "set");
    const TempDir& dir = top;
    Write(dir / "x", "outside");
    Write(dir / ".x.Ab12Cd", "outside new");
    Write(dir / "set/a", "old a");
    Write(dir / "set/.a.Ab12Cd", "new a");
    Write(dir / "set/victim", "the user's");
    const std::string journal = std::string("Fendra apply journal 1\n") + GetParam().line + "\nend\n";
    for (const std::string& name : {std::string(kReplacementJournalName), std::string(".Fendra.apply.Zz99Yy")}) {
        Write(dir / ("set/" + name), journal);
        const auto before = Contents(top.Path());
        EXPECT_EQ(FinishInterruptedSet((top.Path() / "set").string()), JournalOutcome::Refused)
            << GetParam().name << " in " << name << ": the journal is refused";
        EXPECT_EQ(Contents(top.Path()), before) << GetParam().name << " in " << name << ": no file is touched";
        std::filesystem::remove(top.Path() / "set" / name);
    }
}

const HostileCase kHostileCases[] = {
    {"a target in the parent folder", ".x.Ab12Cd\t../x"},
    {"a new file in the parent folder", "../.x.Ab12Cd\tx"},
    {"an absolute target", ".passwd.Ab12Cd\t/etc/passwd"},
    {"a new file not of our pattern", "victim\ta"},
    {"a new file of another target", ".a.Ab12Cd\tvictim"},
    {"a fresh part too short", ".a.Ab12C\ta"},
    {"a fresh part not letters", ".a.Ab12-d\ta"},
    {"the journal as its target", ".Fendra.apply.Ab12Cd\tFendra.apply"},
    {"no tab", ".a.Ab12Cd a"},
#if defined(_WIN32)
    // Windows separates folders with a backslash too, and a colon names a drive or a file's stream.
    {"a target in the parent folder by a backslash", "...\\x.Ab12Cd\t..\\x"},
    {"a target on a drive", ".C:x.Ab12Cd\tC:x"},
    {"a target's stream", ".a:s.Ab12Cd\ta:s"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Names, HostileJournal, ::testing::ValuesIn(kHostileCases), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace
} // namespace fendra
