// The descriptor holder: the file is closed when its one owner goes, and a move hands it on.

#include "platform/base/file_descriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

namespace fendra {
namespace {

// F_GETFD only queries the descriptor, so asking changes nothing. A failure with EBADF means the
// number is not open; any other failure still counts as open. errno is read only after fcntl has
// returned -1, since a successful call leaves it unspecified.
bool IsOpenDescriptor(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FileDescriptor, ClosesWhenItsOwnerGoes)
{
    int fd = -1;
    {
        const FileDescriptor file(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        // The bare number is copied out because the holder no longer exists when the check after
        // the block runs.
        fd = file.Get();
        ASSERT_TRUE(file.IsOpen()) << "/dev/null opens";
    }
    EXPECT_FALSE(IsOpenDescriptor(fd)) << "the descriptor is closed with its holder";
}

TEST(FileDescriptor, AMoveHandsTheFileOnAndCloseReports)
{
    FileDescriptor first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int fd = first.Get();
    FileDescriptor second = std::move(first);
    EXPECT_FALSE(first.IsOpen()) << "the first holder has let go";
    EXPECT_EQ(second.Get(), fd) << "the second holds the same file";
    EXPECT_TRUE(second.Close()) << "an open file closes";
    EXPECT_FALSE(IsOpenDescriptor(fd)) << "and is closed";
    EXPECT_FALSE(second.Close()) << "closing nothing reports false";
}

} // namespace
} // namespace fendra
