// The command line as a Linux user types it: usage and version on standard output, and words that the
// window toolkit would have taken as its own options read as the program's.

#include <csignal>

#include "e2e_harness.h"
#include "saver_pictures.h"

namespace fendra::e2e {
namespace {

struct InformationCase {
    const char* name;
    std::vector<std::string> args;
    const char* startsWith;
};

void PrintTo(const InformationCase& c, std::ostream* os) { *os << c.name; }

class Information : public E2eTest, public ::testing::WithParamInterface<InformationCase> {};

TEST_P(Information, IsPrintedOnStandardOutputWithStatusZero)
{
    auto fendra = StartFendra(GetParam().args);
    EXPECT_EQ(fendra.Wait(10s), 0) << "ended with status 0";
    EXPECT_EQ(fendra.Stdout().rfind(GetParam().startsWith, 0), 0u) << "printed: " << fendra.Stdout();
    EXPECT_EQ(fendra.Stderr(), "") << "nothing on standard error";
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nothing was written";
}

TEST_P(Information, NeedsNoDisplay)
{
    std::vector<std::string> words = {"-u", "DISPLAY", ProgramFile().string()};
    words.insert(words.end(), GetParam().args.begin(), GetParam().args.end());
    auto fendra = Start("env", words, ProgramDir());
    EXPECT_EQ(fendra.Wait(10s), 0) << "ended with status 0 without a display";
    EXPECT_EQ(fendra.Stdout().rfind(GetParam().startsWith, 0), 0u) << "printed: " << fendra.Stdout();
}

TEST_P(Information, IsAnsweredBesideAnOpenSettingsDialog)
{
    auto dialog = OpenWindow("Fendraの設定");
    auto fendra = StartFendra(GetParam().args);
    EXPECT_EQ(fendra.Wait(10s), 0) << "ended with status 0";
    EXPECT_EQ(fendra.Stdout().rfind(GetParam().startsWith, 0), 0u) << "printed: " << fendra.Stdout();
}

INSTANTIATE_TEST_SUITE_P(Cases, Information,
                         ::testing::Values(InformationCase{"Help", {"--help"}, "Usage: fendra"},
                                           InformationCase{"H", {"-h"}, "Usage: fendra"},
                                           InformationCase{"Version", {"--version"}, "fendra " FENDRA_VERSION "\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(E2eTest, TheVersionIsOneLine)
{
    auto fendra = StartFendra({"--version"});
    ASSERT_EQ(fendra.Wait(10s), 0) << "ended with status 0";
    EXPECT_EQ(fendra.Stdout(), "fendra " FENDRA_VERSION "\n") << "the project's version";
}

// "-platform 4194308" is a preview (switch "P") inside window 0: it ends at once, and the toolkit never
// reads "-platform" as the name of a platform plugin (which aborted the program).
TEST_F(E2eTest, AToolkitPlatformOptionIsAPreviewOfNoWindow)
{
    auto fendra = StartFendra({"-platform", "4194308"});
    EXPECT_EQ(fendra.Wait(10s), 0) << "ended at once with status 0";
    EXPECT_EQ(fendra.Stderr(), "") << "nothing was said";
}

// A session without a folder for run-time files (su, cron) changes nothing: an unknown command line
// still ends at once and says nothing.
TEST_F(E2eTest, AnUnknownCommandLineSaysNothingAlsoWithoutARunTimeFolder)
{
    auto fendra = Start("env", {"-u", "XDG_RUNTIME_DIR", ProgramFile().string(), "/x"}, ProgramDir());
    EXPECT_EQ(fendra.Wait(10s), 0) << "ended at once with status 0";
    EXPECT_EQ(fendra.Stderr(), "") << "nothing was said";
}

// "-style 1" starts the saver (switch "S"), as the table says, with no style taken by the toolkit.
TEST_F(E2eTest, AToolkitStyleOptionStartsTheSaverAsTheTableSays)
{
    WriteProgramFile("Fendra_Obj.bmp", pictures::ObjectPicture());
    WriteProgramFile("Fendra_Back.bmp", pictures::BackgroundPicture());
    auto fendra = StartFendra({"-style", "1"});
    EXPECT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver runs: " << fendra.Stderr();
    EXPECT_EQ(fendra.Kill(SIGTERM), 0) << "and ends cleanly";
    EXPECT_EQ(fendra.Stderr(), "") << "the toolkit said nothing about a style";
}

} // namespace
} // namespace fendra::e2e
