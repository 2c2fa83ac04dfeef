#pragma once
// A headless sway of the test's own, for the saver as a Wayland client. sway refuses root, so it runs
// as the other user (uid 65534) with its runtime folder; the program runs as root beside it, with
// WAYLAND_DISPLAY naming that sway and no X display, as on a Wayland desktop without XWayland.
// Screenshots come from grim, typed keys from wtype, outputs from swaymsg.
//
//     class Outputs : public SwayTest {
//     protected:
//         std::vector<SwayOutput> SwayOutputs() const override { return {{1920, 1080}, {1280, 1024}}; }
//     };

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e_harness.h"

namespace fendra::e2e {

struct SwayOutput {
    int width = 1920;
    int height = 1080;
    // The output's scale factor: its logical size is its mode's divided by it.
    int scale = 1;
};

class SwayTest : public E2eTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The outputs sway starts with, side by side from the left, named HEADLESS-1, HEADLESS-2, ...
    virtual std::vector<SwayOutput> SwayOutputs() const { return {{}}; }

    // The socket's name, "wayland-1" or so, and sway's runtime folder.
    const std::string& WaylandDisplay() const { return waylandDisplay_; }
    std::filesystem::path RuntimeDir() const { return WorkDir() / "nobody-runtime"; }

    // The program copy, started on sway as root, with no X display (and `env`, "NAME=value", set).
    Process StartFendraOnSway(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    // A tool of the session, run as sway's user with its WAYLAND_DISPLAY and SWAYSOCK, to its end
    // (at most 20 s); its standard output. Fails the test when it fails.
    std::string SessionTool(const std::string& program, const std::vector<std::string>& args);
    // Starts such a tool without waiting for it.
    Process StartSessionTool(const std::string& program, const std::vector<std::string>& args);
    // One output's picture (grim -o NAME), a null image when it could not be taken.
    QImage OutputShot(const std::string& output);
    // Ends sway (SIGTERM) and waits for its end.
    void StopSway();
    // Types `keys` (wtype's arguments) after wtype's first delay.
    void TypeOnSway(const std::vector<std::string>& keys);
    // Opens a window of another program that takes the keyboard and writes a line for each key event
    // it receives ("key pressed", "key released"); returns once it is on the screen.
    Process OpenKeyListener();
    // Plays pointer commands on a virtual pointer ("move DX DY", "click", "wait MS"; see
    // virtual_pointer_helper.cpp) to their end.
    void PointerOnSway(const std::vector<std::string>& commands);

private:
    std::vector<std::string> SessionEnvironment() const;
    Process sway_;
    std::string waylandDisplay_;
    int shots_ = 0;
};

} // namespace fendra::e2e
