// Presses "設定" over and over in the program folder given, alternating between two sets of
// settings, until it is killed: the kill test stops it at random moments.
//   apply_loop <folder> once A|B     applies one set once
//   apply_loop <folder> loop A|B     applies the other set, then this one, and so on forever
//   apply_loop <folder> recover A    reads the settings as every start does, completing a cut set

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dialog/fendra_p.h"
#include "file_system_host.h"
#include "platform/toolkit/probe.h"
#include "platform/toolkit/window_toolkit.h"
#include "settings/settings.h"

namespace {

void Apply(fendra::Context& ctx, bool setA)
{
    ctx.Settings.Obj = setA ? 1 : 2;
    ctx.Settings.Back = setA ? 1 : 3;
    ctx.Settings.Max = setA ? 10 : 20;
    fendra::Fendra_P dialog(ctx);
    dialog.Load();
    fendra::probe::Click(*dialog.Cmd_Set);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::unique_ptr<fendra::WindowToolkit> windows = fendra::MakeWindowToolkit(argc, argv);
    windows->StartUp();
    fendra::testing::FileSystemHost system;
    fendra::testing::FakeToolkit toolkit;
    toolkit.appPath = argv[1];
    fendra::Context ctx{system, toolkit};
    const bool setA = std::strcmp(argv[3], "A") == 0;
    if (std::strcmp(argv[2], "recover") == 0) {
        fendra::testing::FileSystemToolkit reader;
        reader.appPath = argv[1];
        fendra::Context start{system, reader};
        fendra::LoadSettings(start, start.Settings);
        return 0;
    }
    if (std::strcmp(argv[2], "once") == 0) {
        Apply(ctx, setA);
        return 0;
    }
    std::puts("looping");
    std::fflush(stdout);
    for (bool next = !setA;; next = !next) {
        Apply(ctx, next);
        system.calls.clear();
        toolkit.calls.clear();
    }
}
