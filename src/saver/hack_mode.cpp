// The saver as a hack of the X screen-saver daemon: Fendra_S, as the full-screen saver has it, drawing
// into a window that the daemon owns.

#include "platform/base/error.h"
#include "platform/display/hack_window.h"
#include "platform/display/stop_signals.h"
#include "platform/toolkit/toolkit.h"
#include "render/render.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"
#include "saver/render_calls.h"
#include "saver/saver_window.h"
#include "saver/window_shell.h"
#include "platform/pictures/picture_saver.h"
#include "settings/default_pictures.h"
#include "settings/prepared_pictures.h"
#include "settings/settings.h"

namespace fendra {

namespace {

// The daemon's window is already on the screen and is the daemon's to show and hide.
class HackShell final : public WindowShell {
public:
    explicit HackShell(HackWindow& window) : window_(window) {}
    Hwnd Create() override { return window_.Create(); }
    void Show() override {}
    bool StopRequested() override { return window_.StopRequested(); }
    // The daemon logs how each of its hacks ended: one it stopped with a signal ends by that signal,
    // once the picture is given back.
    void Close() override
    {
        window_.Close();
        EndByStopSignal();
    }

private:
    HackWindow& window_;
};

// The picture given for `name` ("Fendra_Obj.bmp"), prepared from `path` into the bytes of the file it
// stands in for. A file that cannot be read as a picture is named in one line, as the daemon's log
// shows it, and the prepared picture (or the built-in one) is shown instead.
void AddGivenPicture(const Host& host, const std::optional<std::string>& path, const char* name,
                     Image (*prepare)(const Host&, const std::string&), const char* fallback,
                     std::map<std::string, std::vector<std::uint8_t>>& given)
{
    if (!path)
        return;
    try {
        given[name] = EncodeBmp24(prepare(host, *path));
    } catch (const HostError& error) {
        // The loader's reason names the file itself; it is named once.
        std::string why = error.Why();
        if (why.starts_with(*path + ": "))
            why.erase(0, path->size() + 2);
        Skip([&] {
            host.toolkit.WriteStandardError("fendra: " + *path + ": " + why + "; showing the prepared " + fallback +
                                            " picture instead.\n");
        });
    }
}

} // namespace

void RunHack(const Host& host, std::optional<Hwnd> window, bool showFrameRate, const HackPictureFiles& pictures)
{
    std::optional<std::uint32_t> target;
    if (window)
        target = static_cast<std::uint32_t>(*window);
    HackWindow screen(target, {kScreenWidth, kScreenHeight, kScreenBitsPerPixel}, showFrameRate);
    // A window that is not there is the first thing a hack reports, before anything of the saver: one
    // line on standard error, as a program started from a terminal or a daemon's log would, and a
    // failure status.
    try {
        screen.Create();
    } catch (const HostError& error) {
        host.toolkit.WriteStandardError("fendra: " + error.Why() + "\n");
        host.toolkit.End(1);
    }
    HackShell shell(screen);
    HackRole role{[] { return DefaultPreparedPictures(); }, {}};
    AddGivenPicture(host, pictures.object, kObjPictureFileName, PreparedObjectPicture, "object", role.GivenPictures);
    AddGivenPicture(host, pictures.background, kBackPictureFileName, PreparedBackPicture, "background",
                    role.GivenPictures);
    // The run's render objects are made over the daemon's window and go before it.
    RunContext run(host, screen);
    Fendra_S form(run, RealRenderCalls(), shell, &role);
    form.Load();
}

} // namespace fendra
