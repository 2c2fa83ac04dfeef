// A "設定" cut between the renames of its three files (the settings file already new, both pictures
// still under their new files' names, the journal in place) is completed by the next start of the
// dialog, the saver or the hack, before it reads anything: it finds the whole new set and nothing
// else in the folder.

#include <csignal>
#include <filesystem>

#include "e2e_harness.h"
#include "saver_pictures.h"

namespace fendra::e2e {
namespace {

struct StartCase {
    const char* name;
    const char* testName;
    std::vector<std::string> args; // "HOST" stands for a host window's id
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class CutApply : public E2eTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CutApply, IsCompletedAtTheNextStart)
{
    const std::filesystem::path folder = ProgramDir();
    const std::string newSettings = pictures::WriteApplyCutBetweenItsMoves(folder);

    std::optional<HelperWindow> host;
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        if (arg == "HOST") {
            host.emplace(OpenWindow("XScreenSaver", 160, 120));
            arg = std::to_string(host->id);
        }
    auto fendra = StartFendra(args);
    const std::vector<std::string> whole{"Fendra", "Fendra.ini", "Fendra_Back.bmp", "Fendra_Obj.bmp"};
    EXPECT_TRUE(WaitUntil([&] { return ProgramDirListing() == whole; }))
        << GetParam().name << ": the three files and nothing else once it started: " << fendra.Stderr();
    EXPECT_EQ(ReadFile(folder / "Fendra.ini"), newSettings) << "the new settings stay";
    EXPECT_EQ(ReadFile(folder / "Fendra_Obj.bmp"), pictures::ObjectPicture()) << "the new object took its place";
    EXPECT_EQ(ReadFile(folder / "Fendra_Back.bmp"), pictures::BackgroundPicture())
        << "the new background took its place";
    EXPECT_FALSE(fendra.Wait(1s).has_value()) << GetParam().name << " runs on the new set: " << fendra.Stderr();
    fendra.Kill(SIGTERM);
    if (host)
        host->Close();
}

INSTANTIATE_TEST_SUITE_P(Starts, CutApply,
                         ::testing::Values(StartCase{"the dialog", "Dialog", {"/c"}},
                                           StartCase{"the saver", "Saver", {"/s"}},
                                           StartCase{"the hack", "Hack", {"-window-id", "HOST"}}),
                         [](const auto& info) { return std::string(info.param.testName); });

} // namespace
} // namespace fendra::e2e
