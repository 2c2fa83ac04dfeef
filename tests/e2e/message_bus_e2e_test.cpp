// The desktop's session message bus (D-Bus): where a user has none, no mode of the program starts
// one. With dbus-x11 installed, a program that asks for the session bus on a display without one
// starts a bus for that display (dbus-launch --autolaunch and a dbus-daemon) that outlives it.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "saver_pictures.h"

namespace fendra::e2e {
namespace {

using namespace pictures;

// The processes whose environment holds `variable` ("NAME=value"), "pid command" each: what a program
// started with it left running, its children too, since they inherit it (a bus started for the
// program forks away from it, but keeps its environment).
std::vector<std::string> ProcessesWith(const std::string& variable)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        bool marked = false;
        for (std::string entryText; std::getline(environment, entryText, '\0');)
            marked = marked || entryText == variable;
        std::ifstream status(entry.path() / "stat");
        std::string number, command, state;
        status >> number >> command >> state;
        if (marked && state != "Z" && state != "X")
            found.push_back(pid + " " + command);
    }
    return found;
}

enum class Mode { Saver, Hack, Preview, Dialog };

struct BusCase {
    const char* name;
    Mode mode;
};

void PrintTo(const BusCase& c, std::ostream* os) { *os << c.name; }

class NoSessionBus : public E2eTest, public ::testing::WithParamInterface<BusCase> {
protected:
    // Marks the program's environment, and so that of everything it starts, with this test's own.
    std::string Mark() const { return "FENDRA_E2E_RUN=" + WorkDir().string(); }

    // Starts the program as on a desktop without a session bus.
    Process StartWithoutBus(const std::vector<std::string>& args)
    {
        std::vector<std::string> words = {"-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "AT_SPI_BUS_ADDRESS", Mark(),
                                          ProgramFile().string()};
        words.insert(words.end(), args.begin(), args.end());
        return Start("env", words, ProgramDir());
    }
};

TEST_P(NoSessionBus, NoModeStartsOneAndNothingIsLeftBehind)
{
    ASSERT_EQ(std::system("command -v dbus-launch >/dev/null"), 0)
        << "dbus-launch (Debian dbus-x11) is installed, so that a bus could be started (scripts/deps.sh)";
    WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
    WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
    switch (GetParam().mode) {
    case Mode::Saver: {
        auto fendra = StartWithoutBus({"/s"});
        ASSERT_NE(WaitForViewableWindow("Fendra_Main"), 0u) << "the saver shows: " << fendra.Stderr();
        Key("a");
        EXPECT_EQ(fendra.Wait(10s), 0) << "a key ends the saver: " << fendra.Stderr();
        break;
    }
    case Mode::Hack: {
        auto fendra = StartWithoutBus({"-root"});
        EXPECT_TRUE(WaitUntil(
            [&] {
                const QImage shot = Screenshot();
                return !shot.isNull() && Share(shot, 0, 0, 640, 240, kGreen) > 0.4;
            },
            10s))
            << "the hack draws: " << fendra.Stderr();
        EXPECT_EQ(fendra.Kill(SIGTERM), 128 + SIGTERM) << "SIGTERM ends the hack: " << fendra.Stderr();
        break;
    }
    case Mode::Preview: {
        auto host = OpenWindow("Display Settings", 152, 112);
        auto fendra = StartWithoutBus({"/p", std::to_string(host.id)});
        ASSERT_NE(WaitForViewableWindow("Preview Window"), 0u) << "the preview shows: " << fendra.Stderr();
        host.Close();
        EXPECT_EQ(fendra.Wait(10s), 0) << "the preview ends with its host: " << fendra.Stderr();
        break;
    }
    case Mode::Dialog: {
        auto fendra = StartWithoutBus({"/c"});
        ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog shows: " << fendra.Stderr();
        // The file dialog too, the toolkit's other window that might look for the bus.
        const std::string picture = (WorkDir() / "picture.bmp").string();
        WriteFile(picture, ObjectPicture());
        ClickAt(DialogInnerX(8 + 66), DialogInnerY(8 + 12));
        ASSERT_TRUE(ChoosePictureFile(picture)) << "the file dialog took the picture: " << fendra.Stderr();
        ASSERT_NE(WaitForShownWindow("Fendraの設定"), 0u) << "the dialog shows again";
        ClickAt(kDialogCancelX, kDialogCancelY);
        EXPECT_EQ(fendra.Wait(10s), 0) << "\"ｷｬﾝｾﾙ\" closes the dialog: " << fendra.Stderr();
        break;
    }
    }
    EXPECT_EQ(ProcessesWith(Mark()), std::vector<std::string>{})
        << "no process the program started (no dbus-launch, no dbus-daemon) is left on the display";
}

INSTANTIATE_TEST_SUITE_P(Modes, NoSessionBus,
                         ::testing::Values(BusCase{"Saver", Mode::Saver}, BusCase{"Hack", Mode::Hack},
                                           BusCase{"Preview", Mode::Preview}, BusCase{"Dialog", Mode::Dialog}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
