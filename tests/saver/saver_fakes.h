#pragma once
// The saver under test: Fendra_S over the fake host, a renderer that records its calls and a window
// shell without a window. The renderer and the shell write into the fake system's call list, so one
// list shows the order of everything the saver asks of its host.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "render/render_state.h"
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

    void InitDraw(Context& ctx, Hwnd window) override;
    void TermDraw(Context& ctx, Hwnd window) override;
    void InitKeyboard(Context& ctx, Hwnd window) override;
    void TermKeyboard(Context& ctx) override;
    void ClearBackBuffer(Context& ctx) override;
    void FlipScreen(Context& ctx) override;
    void BeginScene(Context& ctx) override;
    void EndScene(Context& ctx) override;
    void DrawSprite(Context& ctx, const DrawCall& call) override;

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
void LoadPictures(Context& ctx);

struct SaverHarness {
    FakeHost host;
    RecordingRender render{host.system.calls};
    FakeShell shell{host.system.calls};
    Fendra_S form{host.ctx, render, shell};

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
