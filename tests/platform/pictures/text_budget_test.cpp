// The metafiles whose text costs most are refused as other files that ask for too much drawing are,
// by name, and soon: each is refused within a second of this thread's processor time (it takes a
// fifth to a third of one on an idle machine, so the bound holds on a busy one), where looking up
// its fonts and rendering its glyphs unpaid took 3 to 6 s. The time is printed.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "platform/base/error.h"
#include "platform/pictures/qt_picture_loader.h"
#include "worst_cases.h"

namespace fendra {
namespace {

using testing::WorstCase;

double ThreadCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class TextWorstCase : public ::testing::TestWithParam<WorstCase> {};

TEST_P(TextWorstCase, IsRefusedByNameForItsDrawingWork)
{
    const WorstCase& c = GetParam();
    const QByteArray bytes = c.build();
    std::string why;
    const double start = ThreadCpuMilliseconds();
    try {
        LoadPictureData(bytes, c.name);
    } catch (const HostError& error) {
        why = error.Why();
    }
    const double spent = ThreadCpuMilliseconds() - start;
    std::printf("%s refused after cpu_ms=%.0f\n", c.name, spent);
    EXPECT_EQ(why, std::string(c.name) + ": the file asks for more drawing than any picture needs")
        << c.name << " is refused for its drawing work, named as other refusals are";
#ifndef __SANITIZE_ADDRESS__
    // The sanitizers' instrumentation multiplies every cost, so the time says something only without.
    EXPECT_LT(spent, 1000) << c.name << " is refused within a second of processor time";
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, TextWorstCase, ::testing::ValuesIn(testing::TextWorstCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra
