/*
 * Checks two calls of LinuxSystem: a window search with no display to reach, and the version
 * query. The search runs once for each DISPLAY value, with standard error captured, so that both
 * its result and its silence are checked. A scoped object changes the variable before each search
 * and restores it at the end of the pass. The environment belongs to the whole process, so no
 * other thread may use it meanwhile.
 */
#include "platform/system/linux_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace fendra {
namespace {

// Sets DISPLAY for one test and puts the old value back afterwards.
class DisplayVariable {
public:
    // A null value unsets the variable, which is a different case from setting it to an empty
    // string.
    explicit DisplayVariable(const char* value)
    {
        // The old value is copied at once, since setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("DISPLAY"))
            old_ = old;
        if (value)
            ::setenv("DISPLAY", value, 1);
        else
            ::unsetenv("DISPLAY");
    }
    ~DisplayVariable()
    {
        if (old_)
            ::setenv("DISPLAY", old_->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> old_;
};

TEST(FindWindow, WithoutADisplayFindsNothingSilently)
{
    LinuxSystem system;
    // The cast gives the list a single element type; a bare nullptr among string literals would
    // not deduce one.
    for (const char* display : {static_cast<const char*>(nullptr), ":4711", "no-such-host:0", ""}) {
        DisplayVariable variable(display);
        ::testing::internal::CaptureStderr();
        const Hwnd found = system.FindWindowA(nullptr, "Fendra_Main");
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(found, 0) << "no window without a display (DISPLAY=" << (display ? display : "unset") << ")";
        EXPECT_EQ(said, "") << "no message (DISPLAY=" << (display ? display : "unset") << ")";
    }
}

TEST(VersionQuery, ReportsTheNTFamily)
{
    LinuxSystem system;
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = 148;
    EXPECT_EQ(system.GetVersionExA(info), 1) << "the query succeeds with the record's size";
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT) << "the NT family";
    EXPECT_EQ(info.dwOSVersionInfoSize, 148u) << "the size stays";

    OSVERSIONINFO wrong{};
    wrong.dwOSVersionInfoSize = 20;
    EXPECT_EQ(system.GetVersionExA(wrong), 0) << "a record of the wrong size is refused";
    EXPECT_EQ(wrong.dwPlatformId, 0u) << "and left alone";
}

} // namespace
} // namespace fendra
