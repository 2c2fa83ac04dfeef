// Any command line: Main makes both single-instance queries, then either ends the program at once
// or hands it to exactly one role, and nothing else escapes it. Only the requests for information
// (--help, -h, --version) are answered before the queries, and only they print anything.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fake_host.h"
#include "process/command_line.h"
#include "startup/main_dispatch.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class CountingModes : public fendra::Modes {
public:
    int roles = 0;
    void ShowPreview(fendra::Hwnd) override { ++roles; }
    void ShowSettingsDialog() override { ++roles; }
    void LoadSaverWindow() override { ++roles; }
    void RunHack(std::optional<fendra::Hwnd>, bool, const fendra::HackPictureFiles&) override { ++roles; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fendra;
    const std::string commandLine(reinterpret_cast<const char*>(data), size);

    const std::string handle = HandleText(commandLine);
    Check(commandLine.size() >= handle.size() &&
          commandLine.compare(commandLine.size() - handle.size(), handle.size(), handle) == 0);
    Check(SwitchCharacter(commandLine).size() <= 4);
    // The hack's command lines are all ones that the table would end at once: nothing it starts changes.
    const auto hack = ParseHackCommand(commandLine);
    if (hack) {
        const std::string switchCharacter = SwitchCharacter(commandLine);
        Check(!commandLine.empty() && switchCharacter != "P" && switchCharacter != "A" && switchCharacter != "C" &&
              switchCharacter != "S");
    }

    for (const bool nt : {true, false}) {
        for (const Hwnd open : {0, 42}) {
            testing::FakeHost host;
            host.toolkit.commandLine = commandLine;
            host.system.onFindWindowA = [open](const char*, const char*) { return open; };
            host.system.onGetVersionExA = [nt](OSVERSIONINFO& info) {
                info.dwPlatformId = nt ? VER_PLATFORM_WIN32_NT : 1;
                return 1;
            };
            CountingModes modes;
            bool ended = false;
            try {
                Main(host.ctx, modes);
            } catch (const ProcessEnded&) {
                ended = true;
            }
            const bool information =
                commandLine == "--help" || commandLine == "-h" || commandLine == "--version";
            Check(information == !host.toolkit.standardOutput.empty());
            // Only a hack's command line that cannot be followed is named, once nothing else is open.
            const bool faultSaid = hack && !hack->fault.empty() && open == 0;
            Check(host.toolkit.standardError.empty() != faultSaid);
            if (information) {
                Check(ended && modes.roles == 0 && host.system.calls.empty());
                continue;
            }
            Check(host.system.calls.size() >= 2);
            Check(host.system.calls[0] == "FindWindowA(null, Fendra_Main)");
            Check(host.system.calls[1] == "FindWindowA(null, Fendraの設定)");
            if (open != 0)
                Check(ended && modes.roles == 0 && host.system.calls.size() == 2);
            // The dialog is the one role after which Main itself ends the program.
            Check(modes.roles <= 1);
            Check(ended || modes.roles == 1);
        }
    }
    return 0;
}
