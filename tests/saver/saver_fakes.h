#pragma once
// The saver under test: Fendra_S over the fake host, a renderer that records its calls and a window
// shell without a window. The renderer and the shell write into the fake system's call list, so one
// list shows the order of everything the saver asks of its host.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "headless_screen.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/window_shell.h"

namespace fendra::testing {

class RecordingRender final : public RenderCalls {
public:
    explicit RecordingRender(std::vector<std::string>& journal) : journal_(journal) {}

    std::vector<DrawCall> draws;
    // Calls named here throw HostError, as a failing device would.
    std::vector<std::string> failing;
    // Calls named here throw std::logic_error, as a bug would.
    std::vector<std::string> buggy;
    // InitDraw fills the surface table with the two pictures, as a working set-up does.
    bool loadSurfaces = true;
    // Runs inside InitDraw, after the call is recorded (a failed set-up clears Running here).
    std::function<void()> onInitDraw;

    void InitDraw(RunContext& ctx, Hwnd window) override;
    void TermDraw(RunContext& ctx, Hwnd window) override;
    void InitKeyboard(RunContext& ctx, Hwnd window) override;
    void TermKeyboard(RunContext& ctx) override;
    void ClearBackBuffer(RunContext& ctx) override;
    void FlipScreen(RunContext& ctx) override;
    void BeginScene(RunContext& ctx) override;
    void EndScene(RunContext& ctx) override;
    void DrawSprite(RunContext& ctx, const DrawCall& call) override;

private:
    void Record(const std::string& call);
    std::vector<std::string>& journal_;
};

class FakeShell final : public WindowShell {
public:
    explicit FakeShell(std::vector<std::string>& journal) : journal_(journal) {}

    Hwnd handle = 4242;
    bool stopRequested = false;

    Hwnd Create() override;
    void Show() override;
    bool StopRequested() override { return stopRequested; }
    void Close() override;

private:
    std::vector<std::string>& journal_;
};

// The object picture (64 x 64) and the background (512 x 384), as the prepared pictures give them.
void LoadPictures(RunContext& ctx);

struct SaverHarness {
    FakeHost host;
    // The screen of the run; the recording renderer never draws on it.
    HeadlessScreen screen;
    RunContext run{host.ctx, screen};
    RecordingRender render{host.system.calls};
    FakeShell shell{host.system.calls};
    Fendra_S form{run, render, shell};

    SaverState& state() { return form.State(); }
    std::vector<std::string>& calls() { return host.system.calls; }
    // The calls from the first one equal to `first` on, for comparing a stretch of the sequence.
    std::vector<std::string> CallsFrom(const std::string& first);
    // Runs `body`, which must end the program; returns whether it did.
    bool Ends(const std::function<void()>& body);
};

// A sprite as a test sets it up: live, 64 x 64, colour factors 1.
Sprite LiveSprite();

} // namespace fendra::testing
