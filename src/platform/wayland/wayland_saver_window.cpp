#include "platform/wayland/wayland_saver_window.h"

#include <algorithm>
#include <chrono>

#include "platform/base/error.h"
#include "platform/display/display_fault.h"
#include "platform/display/refresh_pacer.h"
#include "platform/display/stop_signals.h"
#include "platform/display/window_scaler.h"
#include "platform/pixels/disjoint_boxes.h"
#include "platform/wayland/damage_rects.h"
#include "platform/wayland/wayland_client.h"

namespace fendra {

namespace {

// The saver's handle there: Wayland gives clients no window ids, and the display set-up asks for one.
constexpr Hwnd kSurfaceHandle = 1;
// A key or a button still held when the saver ends is waited for so long at most before the surfaces go.
constexpr auto kReleaseWait = std::chrono::milliseconds(1000);
// The longest wait for a frame callback: a compositor sends none for an output that is off, and the
// saver still takes its input and its stop meanwhile.
constexpr int kLongestFrameWaitMs = 250;
// A frame's damage goes as a few rectangles, fewer while with those of the frame before they make a
// region of more rectangles than a wlroots compositor repaints one by one (see damage_rects.h).
constexpr std::size_t kMostDamageRects = 8;
constexpr std::size_t kMostRepaintedRects = 20;

} // namespace

struct WaylandSaverWindow::Impl {
    WaylandClient client;
    DisplayMode mode;
    Input input;
    std::string title;
    bool connected = false;
    bool shown = false;
    // Paces the frames while no surface has been configured yet.
    RefreshPacer pacer;
    dx_detail::DisjointBoxes disjoint;
    // A frame has been presented and not yet shown by a wait for the refresh.
    bool presented = false;

    // (Re)makes the buffers and the scaler of `o` for the size and scale the compositor gave it.
    void Layout(OutputSurface& o)
    {
        o.layoutDue = false;
        if (!o.configured || !o.surface)
            return;
        const int scale = std::max(1, o.scale);
        const int width = o.width * scale;
        const int height = o.height * scale;
        if (o.bufferScale == scale && o.buffers.Width() == width && o.buffers.Height() == height)
            return;
        o.bufferScale = scale;
        wl_surface_set_buffer_scale(o.surface, scale);
        // Every pixel is opaque: the compositor draws nothing below the saver.
        wl_region* opaque = wl_compositor_create_region(client.compositor);
        wl_region_add(opaque, 0, 0, o.width, o.height);
        wl_surface_set_opaque_region(o.surface, opaque);
        wl_region_destroy(opaque);
        o.fit = FitRect(width, height, mode.width, mode.height);
        const RECT whole {0, 0, o.fit.right - o.fit.left, o.fit.bottom - o.fit.top};
        o.buffers.Reset(client.shm, width, height, whole);
        o.scaler.Configure(mode.width, mode.height, whole.right, whole.bottom, WindowScaler::Format::Xrgb8888, nullptr, 0);
        // The whole buffer, bars included, is new to the compositor.
        o.damage.assign(1, RECT {-o.fit.left, -o.fit.top, width - o.fit.left, height - o.fit.top});
    }

    // Draws what `o`'s next buffer lacks and shows it, damaging only what changed since the last commit.
    void Draw(OutputSurface& o)
    {
        ShmBuffers::Buffer* b = o.buffers.Free();
        if (!b)
            return;
        const int stride = o.buffers.Stride();
        // The stale parts of two frames overlap where a sprite moved a little: each pixel is drawn once.
        // Scaling them all again from the frame is the cheapest way found. Copying from the buffer drawn
        // last the parts it already holds (what changed the frame before and not since) was measured
        // slower: they are a fifth of the pixels, reading them costs about what scaling them does, and
        // cutting them out splits the boxes the scaler draws into more rows. Stores that bypass the
        // cache were slower too, and private memory in place of the shared buffers no faster.
        for (const RECT& r : disjoint.Of(b->stale)) {
            std::uint8_t* at = b->pixels + static_cast<std::ptrdiff_t>(o.fit.top + r.top) * stride +
                               static_cast<std::ptrdiff_t>(o.fit.left + r.left) * 4;
            o.scaler.Scale(r, at, stride);
        }
        b->stale.clear();
        wl_surface_attach(o.surface, b->buffer, 0, 0);
        const auto damage = [&](const RECT& r) {
            wl_surface_damage_buffer(o.surface, o.fit.left + r.left, o.fit.top + r.top, r.right - r.left,
                                     r.bottom - r.top);
        };
        o.sentDamage = FrameDamage(o.damage, o.sentDamage, kMostDamageRects, kMostRepaintedRects);
        std::for_each(o.sentDamage.begin(), o.sentDamage.end(), damage);
        o.damage.clear();
        RequestFrame(o);
        wl_surface_commit(o.surface);
        b->busy = true;
    }

    void RequestFrame(OutputSurface& o)
    {
        static const wl_callback_listener kFrameListener = {
            .done =
                [](void* data, wl_callback* callback, std::uint32_t) {
                    auto& s = *static_cast<OutputSurface*>(data);
                    wl_callback_destroy(callback);
                    s.frame = nullptr;
                    s.frameDue = true;
                },
        };
        o.frame = wl_surface_frame(o.surface);
        wl_callback_add_listener(o.frame, &kFrameListener, &o);
        o.frameDue = false;
    }

    // Gives every surface that is ready for a frame the one presented last: its changes, or, where
    // nothing changed, only the request for the next frame, which keeps the pace.
    void ShowDue()
    {
        for (const auto& o : client.outputs) {
            OutputSurface& s = *o;
            if (!s.surface || !s.configured || s.bufferScale == 0 || !s.frameDue)
                continue;
            if (!s.damage.empty()) {
                Draw(s);
            } else {
                RequestFrame(s);
                wl_surface_commit(s.surface);
            }
        }
        if (client.display)
            wl_display_flush(client.display);
    }

    bool AnySurfaceShown() const
    {
        return std::any_of(client.outputs.begin(), client.outputs.end(),
                           [](const auto& o) { return o->surface && o->configured; });
    }

    bool AnyFrameDue() const
    {
        return std::any_of(client.outputs.begin(), client.outputs.end(),
                           [](const auto& o) { return o->surface && o->configured && o->frameDue; });
    }

    // Hands the input that came to the saver, in order. A handler may end the run; the rest still go.
    void DeliverInput()
    {
        std::vector<InputEvent> events;
        events.swap(client.input);
        for (const InputEvent& e : events) {
            switch (e.kind) {
            case InputEvent::Kind::Key:
                if (input.keyDown)
                    input.keyDown();
                break;
            case InputEvent::Kind::Button:
                if (input.mouseDown)
                    input.mouseDown();
                break;
            case InputEvent::Kind::Motion:
                if (input.mouseMove)
                    input.mouseMove(e.x, e.y);
                break;
            }
        }
    }

    // Nothing reaches the screen any more once the compositor has gone (or ended the connection for a
    // fault of ours): the saver says so and ends with status 1, as it does when its X server cuts it.
    void EndIfLost()
    {
        if (client.lost)
            DisplayFault(client.LostBecause());
    }

    // Keeps the surfaces, and so the keyboard and the pointer, until every key and button pressed
    // over them is released.
    void AwaitReleases()
    {
        const auto until = std::chrono::steady_clock::now() + kReleaseWait;
        while ((!client.heldKeys.empty() || !client.heldButtons.empty()) && !client.lost &&
               std::chrono::steady_clock::now() < until)
            client.Dispatch(20);
    }
};

WaylandSaverWindow::WaylandSaverWindow(const std::string& title, const DisplayMode& mode, bool hidePointer, Input input)
    : impl_(std::make_unique<Impl>())
{
    impl_->title = title;
    impl_->mode = mode;
    impl_->input = std::move(input);
    impl_->client.hidePointer = hidePointer;
}

WaylandSaverWindow::~WaylandSaverWindow() = default;

Hwnd WaylandSaverWindow::Create()
{
    if (!impl_->connected) {
        impl_->client.Connect();
        impl_->connected = true;
        impl_->pacer.Start(60.0);
    }
    return kSurfaceHandle;
}

void WaylandSaverWindow::Show()
{
    InstallStopSignals();
    if (!impl_->connected || impl_->shown)
        return;
    impl_->shown = true;
    impl_->client.Show(impl_->title);
    // The compositor's answer gives each surface its size before the first frame.
    impl_->client.Dispatch(100);
    impl_->EndIfLost();
}

bool WaylandSaverWindow::StopRequested()
{
    impl_->client.Dispatch(0);
    impl_->EndIfLost();
    impl_->DeliverInput();
    return StopSignalled() || impl_->client.closeRequested;
}

void WaylandSaverWindow::Close()
{
    if (!impl_->connected)
        return;
    impl_->AwaitReleases();
    impl_->client.Disconnect();
    impl_->connected = false;
    impl_->shown = false;
}

std::vector<DisplayMode> WaylandSaverWindow::Modes() { return {impl_->mode}; }

bool WaylandSaverWindow::HasHardwareDevice() { return true; }

std::size_t WaylandSaverWindow::VideoMemoryBytes() { return kScreenVideoMemoryBytes; }

void WaylandSaverWindow::EnterFullScreen(Hwnd) { Show(); }

// Leaving full screen takes the surfaces down at once, once no key or button pressed over them is held.
void WaylandSaverWindow::LeaveFullScreen()
{
    if (!impl_->shown)
        return;
    impl_->AwaitReleases();
    for (const auto& o : impl_->client.outputs)
        o->DestroySurface();
    impl_->client.shown = false;
    impl_->shown = false;
    if (impl_->client.display)
        wl_display_flush(impl_->client.display);
}

// The outputs' real modes never change: each surface shows the picture of the one mode scaled.
void WaylandSaverWindow::SetMode(const DisplayMode&) {}

void WaylandSaverWindow::RestoreMode() {}

void WaylandSaverWindow::Present(const std::uint16_t* pixels, int width, int height, int pitch,
                                 const std::vector<RECT>* changed)
{
    if (width != impl_->mode.width || height != impl_->mode.height || !pixels)
        Fail("Flip", "the front buffer is not the size of the display mode");
    for (const auto& o : impl_->client.outputs) {
        OutputSurface& s = *o;
        if (s.layoutDue)
            impl_->Layout(s);
        if (!s.surface || !s.configured || s.bufferScale == 0)
            continue;
        const std::vector<RECT>& rects = s.scaler.Update(pixels, pitch, changed);
        s.buffers.Changed(rects);
        s.damage.insert(s.damage.end(), rects.begin(), rects.end());
    }
    // The frame goes to the compositor in the wait for the refresh that follows every flip; a flip
    // that did not wait for it has its frame shown here, on the surfaces ready for one.
    if (impl_->presented)
        impl_->ShowDue();
    impl_->presented = true;
}

void WaylandSaverWindow::WaitForRefresh()
{
    Impl& w = *impl_;
    if (!w.AnySurfaceShown()) {
        w.pacer.WaitForRefresh();
        w.client.Dispatch(0);
        return;
    }
    // One frame for every output each time the first of them is ready for one.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestFrameWaitMs);
    while (!w.AnyFrameDue() && !w.client.lost && !StopSignalled()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        w.client.Dispatch(static_cast<int>(left.count()));
    }
    w.EndIfLost();
    // The frame presented last goes to the surfaces the moment they are ready for it, before the next
    // is made: the compositor's answer (the release of the buffer it showed before) then comes while
    // the saver is busy, rather than waking it in its next wait.
    w.ShowDue();
    w.presented = false;
}

bool WaylandSaverWindow::SurfacesLost() { return false; }

} // namespace fendra
