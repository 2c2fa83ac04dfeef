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
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/error.h"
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

std::set<std::string> Listing(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

unsigned Mode(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(FileReplacements, ReplaceNothingBeforeTheCommitAndEverythingAtIt)
{
    TempDir dir;
    Write(dir / "a", "old a");
    ::chmod((dir / "a").c_str(), 0640);
    FileReplacements set;
    set.Prepare(dir / "a", "new a", {.keepPermissions = true});
    set.Prepare(dir / "b", "new b");
    EXPECT_EQ(Read(dir / "a"), "old a") << "nothing is replaced before the commit";
    EXPECT_EQ(Listing(dir), std::set<std::string>{"a"}) << "the prepared files have no names yet";
    set.Commit();
    EXPECT_EQ(Read(dir / "a"), "new a") << "the first file replaced";
    EXPECT_EQ(Read(dir / "b"), "new b") << "the second made";
    EXPECT_EQ(Mode(dir / "a"), 0640u) << "the replaced file keeps its mode where asked";
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"a", "b"})) << "nothing else is left";
}

TEST(FileReplacements, AFailedWriteKeepsTheOthersPreparedAndLeavesNothingOfItsOwn)
{
    TempDir dir;
    Write(dir / "a", "old a");
    Write(dir / "b", "old b");
    std::size_t written = 0;
    FileReplacements set([&written](int fd, const void* data, std::size_t size) -> std::ptrdiff_t {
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
    set.Commit();
    EXPECT_EQ(Read(dir / "a"), "new") << "the file prepared before it is still prepared";
    EXPECT_EQ(Read(dir / "b"), "old b") << "the file whose write failed is kept";

    FileReplacements dropped;
    dropped.Prepare(dir / "a", "dropped");
    dropped.Discard();
    EXPECT_EQ(Read(dir / "a"), "new") << "a discarded set replaces nothing";
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"a", "b"})) << "and leaves no file of its own";
}

TEST(FileReplacements, AFolderInTheWayFailsAtOnce)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "a");
    FileReplacements set;
    EXPECT_THROW(set.Prepare(dir / "a", "x"), HostError) << "a rename cannot put a file in a folder's place";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a")) << "the folder stays";
}

TEST(FileReplacements, ALinkIsFollowedOnlyToTheUsersOwnFileWhereAsked)
{
    TempDir dir;
    Write(dir / "real", "old");
    std::filesystem::create_symlink("real", dir / "link");
    std::filesystem::create_symlink("missing", dir / "dangling");
    FileReplacements set;
    set.Prepare(dir / "link", "through", {.followUsersLink = true});
    set.Prepare(dir / "dangling", "replaced", {.followUsersLink = true});
    set.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link")) << "the link to the user's own file stays";
    EXPECT_EQ(Read(dir / "real"), "through") << "and the file it leads to is replaced";
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "dangling")) << "a link to nothing is replaced";
    EXPECT_EQ(Read(dir / "dangling"), "replaced") << "by the new file";

    FileReplacements plain;
    plain.Prepare(dir / "link", "instead");
    plain.Commit();
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link")) << "without following, the link itself is replaced";
    EXPECT_EQ(Read(dir / "real"), "through") << "and the file it led to is kept";
}

} // namespace
} // namespace fendra
