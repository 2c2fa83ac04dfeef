#pragma once
// The saver window Fendra_S: the sprite table, the motion of the sprites, the frame loop with its
// population cycle, and the ways the saver ends. The toolkit window is a shell around it (WindowShell),
// the renderer is reached through RenderCalls, so all of this runs without a display in tests.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/value_types.h"
#include "saver/sprite.h"

namespace fendra {

struct Host;
struct RunContext;
struct SurfaceEntry;
class RenderCalls;
class WindowShell;

// The window's own state, as a plain record so that tests can set it up and compare it.
struct SaverState {
    SpriteTable Sprites;
    // The measured duration of the previous frame in seconds; 0 until the first frame ends.
    double FrameTime = 0;
    // The mouse latch: the first movement only notes the position.
    float LatchX = 0;
    float LatchY = 0;
    bool Latched = false;
    // The window's handle once it exists.
    Hwnd Window = 0;
    // How many more times the saver has hidden the pointer than shown it; the end of the run gives
    // back what is still hidden.
    int PointerHides = 0;
};

// The population cycle of one frame loop run: one sprite more every 5 s up to 11, then one fewer
// down to 1, and so on.
struct PopulationCycle {
    std::int32_t NextStepTime = 0;
    std::int32_t StepCount = 0;
    bool Growing = true;
    // Until the first step has run, a step is due whatever the tick count says.
    bool FirstStepDone = false;
};

// The saver run as a hack of the X screen-saver daemon, inside a window that the daemon owns. The
// daemon owns input, the pointer and the screen-saver state, so the saver touches none of them: no
// input ends it, the pointer stays as it is, and the system is told nothing. Until the settings dialog
// has been applied once, the dialog's default pictures are shown in place of the message box, which
// no one could answer under a locked screen. Pictures given on the hack's command line are shown in
// place of the prepared ones.
struct HackRole {
    // The two prepared pictures that the dialog's defaults make (by file name, the files' bytes).
    std::function<std::map<std::string, std::vector<std::uint8_t>>()> DefaultPictures;
    // The pictures given on the command line, prepared as "設定" prepares them (by the name of the
    // prepared file each stands in for, the bytes of that file).
    std::map<std::string, std::vector<std::uint8_t>> GivenPictures;
};

class Fendra_S {
public:
    // Without a hack role, the saver is the program's own full-screen saver.
    Fendra_S(RunContext& ctx, RenderCalls& render, WindowShell& shell, const HackRole* hack = nullptr)
        : ctx_(ctx), render_(render), shell_(shell), hack_(hack)
    {
    }

    // The load handler: checks the prepared pictures, sets up, runs the frame loop and ends the
    // program. It never returns.
    [[noreturn]] void Load();

    // Input handlers; they run only inside the frame loop's event step.
    void KeyDown();
    void MouseDown();
    void MouseMove(float X, float Y);

    void AddSprite();
    void HandleSprites();
    [[noreturn]] void ExitProgram();

    // One population step, run at the end of every frame; it acts at most once per 5 s.
    void PopulationStep(PopulationCycle& cycle);
    // The start pass over the table before the first frame: fresh random Scale and Alpha.
    void StartPass();
    // One frame of the loop; errors pass to the caller.
    void RunFrame(PopulationCycle& cycle);

    SaverState& State() { return state_; }

private:
    [[noreturn]] void MainLoop();
    void RequestExit();
    // Ends the run as a successful exit request does, without asking for the password: the
    // screen-saver host stopping the saver, or the window manager closing its window.
    void StopFromOutside();
    void EndRunState();
    bool SystemStarted();
    void ShowPointer(bool show);
    bool PicturesPresent();
    void ShowDefaultPictures();

    RunContext& ctx_;
    RenderCalls& render_;
    WindowShell& shell_;
    const HackRole* hack_;
    SaverState state_;
};

// Tells the system whether a screen saver is running: a true (all bits set) flag sends 0, "none is".
void SetSaverRunning(const Host& host, bool flag);

} // namespace fendra
