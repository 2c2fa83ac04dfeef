/*
 * Supplies the test doubles for the saver: a renderer and a window shell that append call texts to
 * a journal they do not own, so that one list shows the sequence across both. The renderer can
 * also throw from a chosen call, keep the sprite draws and fill the surface table. Further helpers
 * build sample data and cut out or observe a stretch of a run.
 */
#include "saver_fakes.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/error.h"
#include "process/context.h"

namespace fendra::testing {

void RecordingRender::Record(const std::string& call)
{
    // The call is entered before any throw, so a call set to fail still shows in the list.
    journal_.push_back(call);
    // Only the part before the bracket is matched: DrawSprite(1) is looked up as DrawSprite.
    const std::string name = call.substr(0, call.find('('));
    if (std::find(failing.begin(), failing.end(), name) != failing.end())
        Fail(name, "failed");
    if (std::find(buggy.begin(), buggy.end(), name) != buggy.end())
        throw std::logic_error(name + ": a bug");
}

void RecordingRender::InitDraw(RunContext& ctx, Hwnd window)
{
    Record("InitDraw(" + std::to_string(window) + ")");
    // A throw from Record skips both steps. The pictures are loaded before the hook runs, so the
    // hook sees the filled table.
    if (loadSurfaces)
        LoadPictures(ctx);
    if (onInitDraw)
        onInitDraw();
}

void RecordingRender::TermDraw(RunContext&, Hwnd window) { Record("TermDraw(" + std::to_string(window) + ")"); }
void RecordingRender::InitKeyboard(RunContext&, Hwnd window) { Record("InitKeyboard(" + std::to_string(window) + ")"); }
void RecordingRender::TermKeyboard(RunContext&) { Record("TermKeyboard()"); }
void RecordingRender::ClearBackBuffer(RunContext&) { Record("ClearBackBuffer()"); }
void RecordingRender::FlipScreen(RunContext&) { Record("FlipScreen()"); }
void RecordingRender::BeginScene(RunContext&) { Record("BeginScene()"); }
void RecordingRender::EndScene(RunContext&) { Record("EndScene()"); }

void RecordingRender::DrawSprite(RunContext&, const DrawCall& call)
{
    draws.push_back(call);
    Record("DrawSprite(" + std::to_string(call.SurfaceIndex) + ")");
}

Hwnd FakeShell::Create()
{
    journal_.push_back("CreateWindow()");
    return handle;
}

void FakeShell::Show() { journal_.push_back("ShowWindow()"); }
void FakeShell::Close() { journal_.push_back("CloseWindow()"); }

void LoadPictures(RunContext& ctx)
{
    ctx.Render.Surfaces.assign(2, SurfaceEntry{});
    ctx.Render.Surfaces[0].Width = 64;
    ctx.Render.Surfaces[0].Height = 64;
    ctx.Render.Surfaces[0].IsTexture = true;
    ctx.Render.Surfaces[1].Width = 512;
    ctx.Render.Surfaces[1].Height = 384;
    ctx.Render.LastSurface = 1;
}

std::vector<std::string> SaverHarness::CallsFrom(const std::string& first)
{
    const auto& all = calls();
    const auto it = std::find(all.begin(), all.end(), first);
    // A text that does not occur gives an empty list, since the search then returns the end.
    return {it, all.end()};
}

bool SaverHarness::Ends(const std::function<void()>& body)
{
    try {
        // Only ProcessEnded counts as an end; another exception passes on to the test.
        body();
    } catch (const ProcessEnded&) {
        return true;
    }
    return false;
}

Sprite LiveSprite()
{
    Sprite s;
    s.Live = true;
    s.Width = 64;
    s.Height = 64;
    s.Red = s.Green = s.Blue = 1.0f;
    s.Scale = 1.0f;
    s.ScaleRate = 1.0f;
    s.Alpha = 0.5f;
    s.AlphaRate = -1.0f;
    return s;
}

} // namespace fendra::testing
