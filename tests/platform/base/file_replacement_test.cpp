// Files replaced as one set: nothing of the set lands until all of it is ready, and no other file is
// ever touched.

#include "platform/base/file_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/base/error.h"
#include "platform/base/replacement_journal.h"
#include "temp_dir.h"

namespace fendra {
namespace {

using testing::TempDir;

// A file that cannot be opened reads as "", so a match with real content also shows that the file
// exists.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// caller goes on. Old content is truncated.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Names of one level only, those with a leading dot included, so a leftover file shows up in a
// comparison.
std::set<std::string> Listing(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

#if !defined(_WIN32)
// The permission bits without the file type, so 0100640 gives 0640; 0 when stat fails.
unsigned Mode(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
#endif

TEST(FileReplacements, ReplaceNothingBeforeTheCommitAndEverythingAtIt)
{
    TempDir dir;
    Write(dir / "a", "old a");
#if !defined(_WIN32)
    ::chmod((dir / "a").c_str(), 0640);
#endif
    FileReplacements set;
    // Only "a" exists beforehand and asks to keep its mode; "b" shows that a target need not exist
    // yet.
    set.Prepare(dir / "a", "new a", {.keepPermissions = true});
    set.Prepare(dir / "b", "new b");
    EXPECT_EQ(Read(dir / "a"), "old a") << "nothing is replaced before the commit";
#if defined(_WIN32)
    // Windows has no unnamed files: the prepared files wait under fresh names beside their targets.
    std::set<std::string> waiting = Listing(dir);
    EXPECT_EQ(waiting.erase("a"), 1u) << "the old file is there";
    ASSERT_EQ(waiting.size(), 2u) << "one new file for each target";
    // Each name may belong to either target, so the check does not rely on how fresh names sort.
    // With exactly two entries, begin and rbegin cover both.
    EXPECT_TRUE(IsNewFileNameFor(*waiting.begin(), "a") || IsNewFileNameFor(*waiting.begin(), "b"))
        << *waiting.begin() << " is named for its target";
    EXPECT_TRUE(IsNewFileNameFor(*waiting.rbegin(), "a") || IsNewFileNameFor(*waiting.rbegin(), "b"))
        << *waiting.rbegin() << " is named for its target";
#else
    EXPECT_EQ(Listing(dir), std::set<std::string>{"a"}) << "the prepared files have no names yet";
#endif
    set.Commit();
    EXPECT_EQ(Read(dir / "a"), "new a") << "the first file replaced";
    EXPECT_EQ(Read(dir / "b"), "new b") << "the second made";
#if !defined(_WIN32)
    EXPECT_EQ(Mode(dir / "a"), 0640u) << "the replaced file keeps its mode where asked";
#endif
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"a", "b"})) << "nothing else is left";
}

// The writer stands in for write(2), which only the Linux replacement writes through.
#if !defined(_WIN32)
TEST(FileReplacements, AFailedWriteKeepsTheOthersPreparedAndLeavesNothingOfItsOwn)
{
    TempDir dir;
    Write(dir / "a", "old a");
    Write(dir / "b", "old b");
    std::size_t written = 0;
    FileReplacements set([&written](int fd, const void* data, std::size_t size) -> std::ptrdiff_t {
        // The count grows by 4 at each successful call, whatever the size. If the 3 bytes of "new"
        // come in one call, it then stands at 4, and the next call, made for "b", fails with
        // ENOSPC.
        if (written >= 4) {
            errno = ENOSPC;
            return -1;
        }
        written += 4;
        return ::write(fd, data, std::min<std::size_t>(size, 4));
    });
    set.Prepare(dir / "a", "new");
    EXPECT_THROW(set.Prepare(dir / "b", "a longer text"), HostError) << "a full disk half-way";
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"a", "b"})) << "the failed file leaves nothing of its own";
    // The set must stay usable after a Prepare that threw: the commit places "a" and has nothing
    // to place for "b".
    set.Commit();
    EXPECT_EQ(Read(dir / "a"), "new") << "the file prepared before it is still prepared";
    EXPECT_EQ(Read(dir / "b"), "old b") << "the file whose write failed is kept";
}
#endif

TEST(FileReplacements, ADiscardedSetReplacesNothingAndLeavesNothing)
{
    TempDir dir;
    Write(dir / "a", "new");
    Write(dir / "b", "old b");
    FileReplacements dropped;
    dropped.Prepare(dir / "a", "dropped");
    // Discarded after a successful Prepare, so there is a prepared file to get rid of.
    dropped.Discard();
    EXPECT_EQ(Read(dir / "a"), "new") << "a discarded set replaces nothing";
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"a", "b"})) << "and leaves no file of its own";
}

TEST(FileReplacements, AFolderInTheWayFailsAtOnce)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "a");
    FileReplacements set;
    // The refusal must come from Prepare, before a commit could have replaced other files of the
    // set.
    EXPECT_THROW(set.Prepare(dir / "a", "x"), HostError) << "a rename cannot put a file in a folder's place";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a")) << "the folder stays";
}

// Windows follows no link and asks for rights to make one.
#if !defined(_WIN32)
TEST(FileReplacements, ALinkIsFollowedOnlyToTheUsersOwnFileWhereAsked)
{
    TempDir dir;
    Write(dir / "real", "old");
    // Both targets are relative, so they resolve from the links' own folder and not from the
    // working directory.
    std::filesystem::create_symlink("real", dir / "link");
    std::filesystem::create_symlink("missing", dir / "dangling");
    FileReplacements set;
    set.Prepare(dir / "link", "through", {.followUsersLink = true});
    set.Prepare(dir / "dangling", "replaced", {.followUsersLink = true});
    set.Commit();
    // is_symlink looks at the link itself while Read follows it, so both checks are needed to tell
    // a kept link from a file put in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link")) << "the link to the user's own file stays";
    EXPECT_EQ(Read(dir / "real"), "through") << "and the file it leads to is replaced";
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "dangling")) << "a link to nothing is replaced";
    EXPECT_EQ(Read(dir / "dangling"), "replaced") << "by the new file";

    // The same link with the default options. "real" still holds "through" from the first set, so
    // a write that went through the link would show.
    FileReplacements plain;
    plain.Prepare(dir / "link", "instead");
    plain.Commit();
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link")) << "without following, the link itself is replaced";
    EXPECT_EQ(Read(dir / "real"), "through") << "and the file it led to is kept";
}
#endif

} // namespace
} // namespace fendra
