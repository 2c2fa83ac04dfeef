// The saver's start, its frame loop with the population cycle, and its end.

#include <cassert>
#include <cstdlib>

#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/system/system.h"
#include "platform/toolkit/toolkit.h"
#include "process/captions.h"
#include "render/render.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/window_shell.h"
#include "settings/settings.h"

namespace fendra {

namespace {

constexpr std::int32_t kPopulationStepMs = 5000;
constexpr std::int32_t kAdditionsPerCycle = 10;

} // namespace

bool Fendra_S::PicturesPresent()
{
    // Both tests always run. A test that cannot even be made counts as a missing picture: the saver
    // never starts on pictures it could not check.
    bool obj = false;
    bool back = false;
    try {
        const std::string objPath = ProgramFileToRead(ctx_, kObjPictureFileName);
        const std::string backPath = ProgramFileToRead(ctx_, kBackPictureFileName);
        obj = FileExists(ctx_, objPath);
        back = FileExists(ctx_, backPath);
    } catch (const HostError&) {
        return false;
    }
    return obj && back;
}

void Fendra_S::ShowDefaultPictures()
{
    // Given pictures stay; only what was not given comes from the defaults.
    const bool objGiven = hack_->GivenPictures.count(kObjPictureFileName) != 0;
    const bool backGiven = hack_->GivenPictures.count(kBackPictureFileName) != 0;
    if (objGiven && backGiven)
        return;
    const char* shown = objGiven    ? "the built-in background 1"
                        : backGiven ? "the built-in object 1"
                                    : "the built-in object 1 over the built-in background 1";
    Skip([&] {
        ctx_.toolkit.WriteStandardError(std::string("fendra: no pictures have been chosen yet (fendra /c chooses "
                                                    "them); showing ") + shown + ".\n");
    });
    Skip([&] { ctx_.Render.PicturesInMemory.merge(hack_->DefaultPictures()); });
}

void Fendra_S::Load()
{
    // The window exists, hidden, from the start of its load event: while the message below waits
    // for its answer, a second start finds "Fendra_Main" and ends at once. Neither the window manager
    // nor the screen sees anything of it until it is shown.
    Skip([&] { state_.Window = shell_.Create(); });
    if (hack_)
        ctx_.Render.PicturesInMemory = hack_->GivenPictures;
    if (!PicturesPresent()) {
        if (hack_) {
            ShowDefaultPictures();
        } else {
            // A host's log says why the saver ended at once, in words the log's reader can follow.
            Skip([&] { ctx_.toolkit.WriteStandardError("fendra: the saver has no pictures yet: open the settings with \"fendra /c\" and press the apply button once.\n"); });
            Skip([&] {
                ctx_.toolkit.MsgBox(ctx_.toolkit.Translate("Fendra_S", "１度、設定画面を開いて下さい！"),
                                    vbOKOnly + vbExclamation, kMessageBoxCaption);
            });
            ctx_.toolkit.End();
        }
    }
    if (SystemStarted())
        Skip([&] { ShowPointer(false); });
    ctx_.Running = true;
    Skip([&] { render_.InitDraw(ctx_, state_.Window); });
    Skip([&] { render_.InitKeyboard(ctx_, state_.Window); });
    Skip([&] { shell_.Show(); });
    state_.Sprites.assign(1, Sprite{});
    Skip([&] { AddSprite(); });
    MainLoop();
}

void Fendra_S::StartPass()
{
    Toolkit& tk = ctx_.toolkit;
    // Here 0.4 is added, not 5 as for a new sprite: the first sprite starts anywhere from 0.0 to 2.5.
    tk.Randomize();
    for (Sprite& s : state_.Sprites)
        s.Scale = static_cast<float>(Floor(static_cast<double>(tk.Rnd()) * 25.0 + 0.4) / 10.0);
    tk.Randomize();
    for (Sprite& s : state_.Sprites)
        s.Alpha = tk.Rnd();
}

void Fendra_S::RunFrame(PopulationCycle& cycle)
{
    System& sys = ctx_.system;
    std::int64_t frequency = 0;
    std::int64_t frameStart = 0;
    sys.QueryPerformanceFrequency(frequency);
    sys.QueryPerformanceCounter(frameStart);

    // The background, entry 1, stretched whole over the screen; the quad's blend, factors and turn
    // stay 0, as a blit ignores them.
    const SurfaceEntry& background = SurfaceAt(ctx_.Render, 1);
    render_.DrawSprite(ctx_, {.SurfaceIndex = 1,
                              .SrcWidth = background.Width,
                              .SrcHeight = background.Height,
                              .DestWidth = kScreenWidth,
                              .DestHeight = kScreenHeight});
    HandleSprites();
    render_.FlipScreen(ctx_);
    render_.ClearBackBuffer(ctx_);

    ctx_.toolkit.DoEvents();
    // A stop from outside is taken like an exit request made in this event step.
    if (shell_.StopRequested() && ctx_.Running)
        StopFromOutside();

    std::int64_t frameEnd = 0;
    sys.QueryPerformanceCounter(frameEnd);
    if (frequency <= 0)
        Fail("FrameTime", "division by zero");
    state_.FrameTime = static_cast<double>(frameEnd - frameStart) / static_cast<double>(frequency);

    PopulationStep(cycle);
}

void Fendra_S::PopulationStep(PopulationCycle& cycle)
{
    System& sys = ctx_.system;
    // The tick count turns negative after about 24.8 days and wraps after about 49.7; comparing by
    // difference keeps the 5 s rhythm across both points.
    const auto now = static_cast<std::int32_t>(sys.GetTickCount());
    const bool due = !cycle.FirstStepDone ||
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                               static_cast<std::uint32_t>(cycle.NextStepTime)) >= 0;
    if (!due)
        return;
    // The count runs from 0 up to one past the additions and back; nothing else writes it.
    assert(cycle.StepCount >= 0 && cycle.StepCount <= kAdditionsPerCycle + 1);
    cycle.FirstStepDone = true;
    cycle.NextStepTime = static_cast<std::int32_t>(sys.GetTickCount() + static_cast<std::uint32_t>(kPopulationStepMs));

    if (cycle.Growing) {
        ++cycle.StepCount;
        if (cycle.StepCount > kAdditionsPerCycle)
            cycle.Growing = false;
        else
            AddSprite();
        return;
    }
    --cycle.StepCount;
    if (cycle.StepCount < 1) {
        cycle.StepCount = 0;
        cycle.Growing = true;
        return;
    }
    for (Sprite& s : state_.Sprites) {
        if (s.Live) {
            s.Live = false;
            break;
        }
    }
}

void Fendra_S::MainLoop()
{
    // Any failure of a frame, the start pass or a population step leaves the loop for the end.
    try {
        PopulationCycle cycle;
        StartPass();
        while (ctx_.Running)
            RunFrame(cycle);
    } catch (const HostError&) {
    }
    ExitProgram();
}

void Fendra_S::ExitProgram()
{
    // Every step runs even when one before it failed: the screen and the pointer always come back. (A
    // bug is no failure of the host: it passes on, and the program's last handler gives the pointer
    // back.)
    Skip([&] { render_.TermDraw(ctx_, state_.Window); });
    Skip([&] { render_.TermKeyboard(ctx_); });
    Skip([&] { shell_.Close(); });
    while (state_.PointerHides > 0) {
        const int before = state_.PointerHides;
        Skip([&] { ShowPointer(true); });
        if (state_.PointerHides == before)
            break;
    }
    ctx_.toolkit.End();
    // End never returns; should a toolkit ever break that promise, the process still ends here.
    std::abort();
}

} // namespace fendra
