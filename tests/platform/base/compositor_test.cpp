// The session's Wayland compositor: its name in the program's lines, and whether it answers.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/compositor.h"

namespace fendra {
namespace {

// Sets the session's variables for one test and puts the old values back.
class CompositorSession : public ::testing::Test {
protected:
    // Both variables are saved before anything changes them, because TearDown puts back whatever
    // Keep recorded. The folder's name carries the process number, so two runs at the same time do
    // not share a socket.
    void SetUp() override
    {
        Keep("WAYLAND_DISPLAY");
        Keep("XDG_RUNTIME_DIR");
        folder_ = std::filesystem::temp_directory_path() / ("fendra-compositor-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    // Runs after a failed assertion too, so a broken test does not hand its session to the next
    // one.
    void TearDown() override
    {
        for (const auto& [name, value] : kept_)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        if (listening_ >= 0)
            ::close(listening_);
        std::filesystem::remove_all(folder_);
    }

    // A socket at `path` that takes connections, as a compositor's does; with `close`, one whose
    // compositor has gone and left its file behind.
    void SocketAt(const std::filesystem::path& path, bool close)
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0) << "a socket can be made";
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the copy stops one byte short of its room, so the path
        // always ends in a null.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << "bound at " << path;
        // Nothing here calls accept: the kernel completes a connection to a listening socket while
        // its queue has room, so no serving thread is needed.
        ASSERT_EQ(::listen(s, 4), 0) << "it listens";
        // Closing the descriptor does not remove the file that bind made, so the path still exists
        // but refuses connections. A socket left open stays in listening_ until TearDown closes
        // it.
        if (close)
            ::close(s);
        else
            listening_ = s;
    }

    std::filesystem::path folder_;

private:
    void Keep(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        // The value is copied, since a later setenv may invalidate the pointer from getenv. An
        // empty optional marks a variable that was not set, which must be unset again rather than
        // set to "".
        kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
    int listening_ = -1;
};

TEST_F(CompositorSession, ACompositorListeningOnItsSocketAnswers)
{
    SocketAt(folder_ / "wayland-7", false);
    ::setenv("WAYLAND_DISPLAY", "wayland-7", 1);
    EXPECT_TRUE(WaylandCompositorAnswers()) << "the socket in the run-time folder takes a connection";
    ::setenv("WAYLAND_DISPLAY", (folder_ / "wayland-7").c_str(), 1);
    EXPECT_TRUE(WaylandCompositorAnswers()) << "a name that is a path is the socket itself";
}

TEST_F(CompositorSession, NoCompositorOrAGoneOneDoesNotAnswer)
{
    ::setenv("WAYLAND_DISPLAY", "wayland-7", 1);
    EXPECT_FALSE(WaylandCompositorAnswers()) << "no socket at all";
    SocketAt(folder_ / "wayland-7", true);
    EXPECT_FALSE(WaylandCompositorAnswers()) << "a socket file left by a compositor that has gone";
    ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(WaylandCompositorAnswers()) << "a session that names no compositor";
}

// One session and the line expected for it. A null waylandDisplay unsets the variable, which is a
// different case from setting it to "".
struct CompositorCase {
    const char* name;
    const char* waylandDisplay;
    const char* said;
};

class CompositorClosedText : public ::testing::TestWithParam<CompositorCase> {};

TEST_P(CompositorClosedText, NamesTheSessionsCompositor)
{
    const char* before = std::getenv("WAYLAND_DISPLAY");
    // Copied before the variable changes, as the pointer's text may not survive that; `before` is
    // afterwards only tested for null.
    const std::string kept = before ? before : "";
    if (GetParam().waylandDisplay)
        ::setenv("WAYLAND_DISPLAY", GetParam().waylandDisplay, 1);
    else
        ::unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(CompositorClosed("that draws the frames"), GetParam().said) << "the line names the compositor";
    if (before)
        ::setenv("WAYLAND_DISPLAY", kept.c_str(), 1);
    else
        ::unsetenv("WAYLAND_DISPLAY");
}

// Unset and empty must both give the default name wayland-0. Each case's name becomes the end of
// its test's name, so the names must differ and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Sessions, CompositorClosedText,
    ::testing::Values(
        CompositorCase{"Named", "wayland-1", "the Wayland compositor \"wayland-1\" closed the connection that draws the frames"},
        CompositorCase{"Unset", nullptr, "the Wayland compositor \"wayland-0\" closed the connection that draws the frames"},
        CompositorCase{"Empty", "", "the Wayland compositor \"wayland-0\" closed the connection that draws the frames"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
