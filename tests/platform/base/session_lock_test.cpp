// The lock of a Wayland session that stands for one of the program's windows there.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/session_lock.h"

namespace fendra {
namespace {

// Sets the session's variables for one test and puts the old values back.
class Session : public ::testing::Test {
protected:
    // The old values are saved first, then replaced by a made-up display and a folder name holding
    // the process number, so the tests do not use the user's own session.
    void SetUp() override
    {
        Keep("WAYLAND_DISPLAY");
        Keep("XDG_RUNTIME_DIR");
        ::setenv("WAYLAND_DISPLAY", "wayland-test", 1);
        ::setenv("XDG_RUNTIME_DIR", ("/run/user/fendra-test-" + std::to_string(::getpid())).c_str(), 1);
    }
    void TearDown() override
    {
        // Variables that were unset before are unset again, since an empty value is not the same
        // as none.
        for (const auto& [name, value] : kept_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    void Keep(const char* name)
    {
        const char* value = std::getenv(name);
        // Copied at once, because the setenv calls that follow may invalidate the pointer from
        // getenv.
        kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

TEST_F(Session, HeldLockIsFoundAndGoesWithItsHolder)
{
    EXPECT_FALSE(SessionLock::Taken("Fendra_Main")) << "nobody holds the lock before it is taken";
    {
        // The inner scope sets the lock's lifetime: its destructor runs at the closing brace,
        // before the last look-up.
        const SessionLock lock("Fendra_Main");
        EXPECT_TRUE(lock.Held()) << "a free lock is taken";
        EXPECT_TRUE(SessionLock::Taken("Fendra_Main")) << "the look-up finds the held lock";
        EXPECT_FALSE(SessionLock::Taken("Fendraの設定")) << "another caption's lock is another lock";
        // The refused second object is destroyed before the first one, as locals go in reverse
        // order.
        const SessionLock second("Fendra_Main");
        EXPECT_FALSE(second.Held()) << "a held lock cannot be taken twice";
    }
    EXPECT_FALSE(SessionLock::Taken("Fendra_Main")) << "the lock is free again once its holder goes";
}

TEST_F(Session, LockOfAnotherSessionIsAnotherLock)
{
    const SessionLock lock("Fendra_Main");
    ASSERT_TRUE(lock.Held()) << "the lock is taken";
    ::setenv("WAYLAND_DISPLAY", "wayland-other", 1);
    // The lock is still held under the old display at this point, so only the changed variable can
    // make the look-up fail.
    EXPECT_FALSE(SessionLock::Taken("Fendra_Main")) << "another display of the same user is another session";
}

TEST_F(Session, ProcessKilledLeavesNoLockBehind)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0) << "a pipe for the child's word";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "a child process";
    if (child == 0) {
        // The child takes the lock itself after the fork, so it is the child's own and not one
        // inherited from the test.
        const SessionLock lock("Fendra_Main");
        const char word = lock.Held() ? 'y' : 'n';
        // The byte is sent only after the attempt at the lock, so the parent's read waits until
        // the outcome is known. The child then pauses with the lock held and leaves only by _exit
        // or a signal, so it never returns into the test runner.
        if (::write(ready[1], &word, 1) != 1)
            ::_exit(2);
        ::pause();
        ::_exit(0);
    }
    char word = 0;
    ASSERT_EQ(::read(ready[0], &word, 1), 1) << "the child says whether it holds the lock";
    EXPECT_EQ(word, 'y') << "the child holds the lock";
    EXPECT_TRUE(SessionLock::Taken("Fendra_Main")) << "another process finds the child's lock";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // SIGKILL lets no destructor run, so the lock has to go with the process itself. The waitpid
    // before this look-up matters: kill returns without waiting for the child's end, and the lock
    // could still be found.
    EXPECT_FALSE(SessionLock::Taken("Fendra_Main")) << "a killed holder leaves the lock free";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(Session, OutsideAWaylandSessionThereIsNoLock)
{
    ::unsetenv("WAYLAND_DISPLAY");
    // Constructing the lock must not throw without a display; the object simply reports that it is
    // not held.
    const SessionLock lock("Fendra_Main");
    EXPECT_FALSE(lock.Held()) << "no lock is taken outside a Wayland session";
    EXPECT_FALSE(SessionLock::Taken("Fendra_Main")) << "and none is found";
}

} // namespace
} // namespace fendra
