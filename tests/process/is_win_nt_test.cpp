// IsWinNT: the NT family only when the version query succeeds and says so.

#include "process/is_win_nt.h"

#include <gtest/gtest.h>

#include "fake_host.h"

namespace fendra {
namespace {

using testing::FakeHost;

struct FamilyCase {
    const char* name;
    std::int32_t result;
    std::uint32_t platformId;
    bool throws;
    bool expected;
};

class WinNT : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(WinNT, IsTheNTPlatformOnlyWhenTheQuerySucceeds)
{
    const auto& c = GetParam();
    FakeHost host;
    // A throwing query leaves before the platform id is written, and IsWinNT must then answer
    // false instead of passing the exception on.
    host.system.onGetVersionExA = [&c](OSVERSIONINFO& info) {
        if (c.throws)
            Fail("GetVersionExA", "failed");
        info.dwPlatformId = c.platformId;
        return c.result;
    };
    EXPECT_EQ(IsWinNT(host.ctx), c.expected) << "the family test";
    // This holds for the throwing case too: the failed query is still recorded, and it is not
    // tried again.
    EXPECT_EQ(host.system.calls, std::vector<std::string>{"GetVersionExA(148)"}) << "one query, record size 148";
}

// Platform id 2 is the NT family, 1 is not. The last three cases all offer id 2 and still expect
// false: the result must be exactly 1, so 2 counts as failure just as 0 does.
INSTANTIATE_TEST_SUITE_P(Cases, WinNT,
                         ::testing::Values(FamilyCase{"NT", 1, 2, false, true}, FamilyCase{"NonNT", 1, 1, false, false},
                                           FamilyCase{"QueryFails", 0, 2, false, false},
                                           FamilyCase{"NotExactlyOne", 2, 2, false, false},
                                           FamilyCase{"CallFails", 1, 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
