// Fendra_R over the toolkit's still window: a borderless black window holding one control, the still
// picture Img_Prev.

#include "preview/preview_window.h"

#include <cmath>
#include <memory>

#include "assets/builtin_pictures.h"
#include "platform/base/error.h"
#include "platform/host.h"
#include "platform/toolkit/still_window.h"
#include "platform/toolkit/toolkit.h"

namespace fendra {

namespace {

// How often the preview looks whether the window that holds it is still there.
constexpr int kHostCheckMilliseconds = 100;

int Pixels(double value) { return static_cast<int>(std::lround(value)); }

StillWindowDesign Design()
{
    StillWindowDesign design;
    design.name = "Fendra_R";
    design.pictureName = "Img_Prev";
    design.title = "Preview Window";
    // Design size 168 x 128 pixels, the still at 152 x 112; ShowPreview replaces both.
    design.width = 168;
    design.height = 128;
    design.picture = BuiltinPicture("preview.jpg");
    design.pictureBox = RECT{0, 0, 152, 112};
    return design;
}

class Fendra_R final : public PreviewWindow {
public:
    Fendra_R(const Host& host, StillWindow& window) : host_(host), window_(window)
    {
        window_.Closed = [this] { Unload(); };
    }

    Hwnd Handle() override { return window_.Handle(); }

    void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override
    {
        const double x = host_.toolkit.TwipsPerPixelX();
        const double y = host_.toolkit.TwipsPerPixelY();
        window_.SetGeometry(Pixels(left / x), Pixels(top / y), Pixels(width / x), Pixels(height / y));
    }

    void SizePicture(float left, float top, float width, float height) override
    {
        // The still fills the control whatever the host's size; at the usual 152 x 112 it is shown
        // pixel for pixel.
        window_.PlacePicture(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
    }

    void Show() override { window_.Show(); }

    void WatchHost(Hwnd host) override
    {
        // The host does not tell its preview that it is going; the preview looks for it instead and,
        // once it has gone, closes itself as the host would have closed it.
        window_.Every(kHostCheckMilliseconds, [this, host] {
            RECT rect;
            bool alive = false;
            Skip([&] { alive = host_.system.GetWindowRect(host, rect); });
            if (!alive)
                Skip([&] { host_.system.PostMessageA(Handle(), WM_CLOSE, 0, 0); });
        });
    }

    void Unload() override
    {
        // No window of the program remains: the program ends. Nothing is posted on the way out, as
        // the window is already closing.
        host_.toolkit.End();
    }

private:
    Host host_;
    StillWindow& window_;
};

} // namespace

PreviewWindow& LoadPreviewWindow(const Host& host)
{
    StillWindow& window = MakeStillWindow(Design());
    auto preview = std::make_shared<Fendra_R>(host, window);
    window.Keep(preview);
    return *preview;
}

} // namespace fendra
