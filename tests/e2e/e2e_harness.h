#pragma once
// End-to-end tests: the real program on a virtual X server of the test's own.
//
// How to write one
// ----------------
// Add a file tests/e2e/<what>_e2e_test.cpp; CMake turns every such file into a test program of its own,
// linked with this harness, and builds Fendra and x_window_helper first. Derive from E2eTest:
//
//     #include "e2e_harness.h"
//     using fendra::e2e::E2eTest;
//
//     TEST_F(E2eTest, SettingsDialogOpens)
//     {
//         WriteProgramFile("Fendra.ini", "[Section]\r\nObj= 2\r\n");      // before the start
//         auto fendra = StartFendra({"/c"});                           // argv words, from ProgramDir()
//         const auto dialog = WaitForShownWindow("Fendraの設定");        // 0 after the timeout
//         ASSERT_NE(dialog, 0u) << "the dialog opened";
//         const QImage shot = Screenshot();                            // the whole screen, RGB32
//         ClickAt(320, 240);  Key("Escape");                           // xdotool: mouse and keys
//         EXPECT_EQ(fendra.Wait(std::chrono::seconds(5)), 0) << "ended with status 0";
//     }
//
// Each test gets (in SetUp) a fresh Xvfb (black root window, no window manager) on a free display
// number, 640 x 480 x 16 unless the fixture says otherwise, and DISPLAY set to it in the test process
// too (so in-process xcb and Qt calls see it); and a fresh program directory: a temporary folder
// holding a copy of build/Fendra and nothing else. Both are removed afterwards (the folder is kept
// when the test failed, and its path printed), and every process started is killed if still running.
// Each test case runs in a process of its own under CTest, so DISPLAY never leaks between tests.
//
// A desktop's window manager: override WithWindowManager() to return true.
//
// The server resets whenever its last client leaves, as a user's X server does (no -noreset). The
// harness's own look-ups (WindowsTitled, Viewable, WindowGeometry, ...) share one connection, opened
// at the first look-up or Tool() and kept until the test ends, so that neither they nor the tools
// reset the server under a program that is starting (nor forget where xdotool put the pointer); a
// program started before that has the server to itself. A test that must leave the program alone on
// the server throughout uses Start() for its tools, overrides ScreenInFile() to return true and reads
// the screen with FramebufferScreenshot(), which is no client of the server.
//
// Two monitors side by side: override Heads() to return 2; the display is then a nested Xephyr
// server with Xinerama, whose desktop is two screens of Screen()'s size wide.
//
// More X screens on the display, each a root window of its own beside the first (as a server with
// several -screen options gives): override MoreScreens(); ScreenshotOf(n) and MouseMoveOn(n, x, y)
// reach screen n.
//
// Another screen size: override Screen(), for one fixture or from a test parameter:
//
//     class BigScreen : public E2eTest {
//         fendra::e2e::ScreenSize Screen() const override { return {1024, 768, 24}; }
//     };
//     class EveryScreen : public E2eTest, public ::testing::WithParamInterface<fendra::e2e::ScreenSize> {
//         fendra::e2e::ScreenSize Screen() const override { return GetParam(); }
//     };
//
// A window of another program, for instance the system's display-settings window that a preview lives
// in, or one holding a caption that the program looks for: OpenWindow(title, width, height[, parent])
// starts x_window_helper, which opens an X window with that title (WM_NAME and _NET_WM_NAME, UTF-8),
// optionally as a child of another window, and returns its id; it closes when the returned object goes
// or with Close().
//
// Exit statuses: Wait() gives the exit code, 128 + the signal number for a process killed by a signal,
// or nothing when the process is still running at the timeout. Output: Stdout() and Stderr() of a
// process hold what it wrote so far (kept in files, so nothing blocks).

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <sys/types.h>
#include <vector>

namespace fendra::e2e {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// A window id as xwininfo and xprop print it: "0x" and lower-case hex digits.
std::string HexId(std::uint32_t id);
// A file's bytes, "" when it cannot be read; and a file written with `bytes`, made or replaced.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// The largest difference of any channel between two pictures; 255 when their sizes differ.
int LargestDifference(const QImage& a, const QImage& b);
// The share of pixels of two pictures of one size that differ by more than `tolerance` in any channel.
double DifferingShare(const QImage& a, const QImage& b, int tolerance);
// The settings dialog's window as the X11 dialog test saw it, for the other homes to compare with.
std::filesystem::path DialogReferencePicture();
// How many pixels of the pointer's current image can be seen on this test's display: 0 when the
// pointer is hidden, -1 when the server cannot tell.
int VisiblePointerPixels();

// The screen of the virtual X server.
struct ScreenSize {
    int width = 640;
    int height = 480;
    int depth = 16;
};

// A process started by the test; killed (SIGKILL) and reaped when the object goes.
class Process {
public:
    Process() = default;
    Process(pid_t pid, std::filesystem::path stdoutFile, std::filesystem::path stderrFile);
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();

    pid_t Pid() const { return pid_; }
    // Waits up to `timeout` for the process to end: its exit status, or nothing if it still runs.
    std::optional<int> Wait(Milliseconds timeout = 10s);
    bool Running();
    // Sends `signal` and waits for the end; the exit status (nothing if it would not end in 5 s).
    std::optional<int> Kill(int signal = 15);
    // The signal that ended the process (its wait status says WIFSIGNALED), once Wait has seen it end;
    // nothing when it ended by itself or still runs.
    std::optional<int> EndingSignal() const { return signal_; }
    std::string Stdout() const;
    std::string Stderr() const;
    // Waits for the first full line of standard output; "" after the timeout.
    std::string WaitForLine(Milliseconds timeout = 5s);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::optional<int> signal_;
    std::filesystem::path stdout_;
    std::filesystem::path stderr_;
};

// How many lines a text holds (its line ends).
int CountLines(const std::string& text);
// Expects the program to end with status 1 and one line on standard error that starts with its
// name and holds `named`.
void ExpectOneLineAndStatusOne(Process& fendra, const std::string& named);

// A virtual X server (Xvfb) on a free display number, stopped when the object goes. With more than
// one head it is a nested server (Xephyr, inside an Xvfb of its own) whose heads of `size` stand side by
// side as one desktop, the way Xinerama joins a desktop's monitors.
class XServer {
public:
    // With a `framebufferDir` (single head only) the server also keeps its screen in a file there;
    // without `sharedMemory` (single head only) it offers no MIT-SHM, as a server across a network;
    // `moreScreens` (single head only) are X screens of their own after the first.
    XServer(ScreenSize size, int heads, const std::filesystem::path& logFile,
            const std::filesystem::path& framebufferDir = {}, bool sharedMemory = true,
            const std::vector<ScreenSize>& moreScreens = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // ":N"
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::unique_ptr<XServer> host_; // the server a nested one shows in
};

// A window opened by x_window_helper.
struct HelperWindow {
    std::uint32_t id = 0; // 0 when it could not be opened
    Process process;
    // Closes the window (the helper is killed) and waits until the server has destroyed it.
    void Close();
};

class E2eTest : public ::testing::Test {
protected:
    E2eTest();
    ~E2eTest() override;
    void SetUp() override;
    void TearDown() override;

    virtual ScreenSize Screen() const { return {}; }
    // How many screens of that size stand side by side; more than one makes a two-monitor desktop.
    virtual int Heads() const { return 1; }
    // A fixture that returns true gets a window manager (openbox, with its stock settings) on the
    // display before the test starts, as on a desktop.
    virtual bool WithWindowManager() const { return false; }
    // A fixture that returns true gets a server (single head) that also keeps its screen in a file,
    // for FramebufferScreenshot().
    virtual bool ScreenInFile() const { return false; }
    // A fixture that returns false gets a server (single head) without shared memory (MIT-SHM).
    virtual bool WithSharedMemory() const { return true; }
    // The X screens of the display after the first (single head only), screens 1, 2, ...
    virtual std::vector<ScreenSize> MoreScreens() const { return {}; }

    const std::string& Display() const;
    // The fresh program directory holding the copy of the program, "Fendra".
    const std::filesystem::path& ProgramDir() const { return programDir_; }
    std::filesystem::path ProgramFile() const { return programDir_ / "Fendra"; }
    // A scratch folder of the test's own, outside the program directory.
    const std::filesystem::path& WorkDir() const { return workDir_; }
    // Writes a file into the program directory (settings file, prepared pictures...).
    void WriteProgramFile(const std::string& name, const std::string& bytes) const;
    // The names in the program directory, sorted.
    std::vector<std::string> ProgramDirListing() const;

    // Starts the program copy from the program directory, with each argument as one word of argv
    // ({"/p", "1234"}), on this test's display; QT_QPA_PLATFORM is cleared so that it is the real xcb,
    // and XDG_RUNTIME_DIR is a folder of the test's own.
    Process StartFendra(const std::vector<std::string>& args);
    // Starts the program and waits for its end: the exit status, or nothing at the timeout.
    std::optional<int> RunFendra(const std::vector<std::string>& args, Milliseconds timeout = 10s);
    // Starts any program (found on PATH) on this test's display.
    Process Start(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& workingDir = {});

    // Another user, for what must not run as root (the screen-saver daemon refuses to) or must not be
    // able to write to the program folder: uid and gid 65534, with a home of its own under WorkDir(),
    // made on first use together with a runtime folder. The test's folders and the program copy become
    // readable and runnable by every user; the program folder stays writable by root alone.
    static constexpr int kNobody = 65534;
    const std::filesystem::path& NobodysHome();
    // Starts `program` (the program copy or a program on PATH) as that user on this test's display,
    // with HOME, XDG_RUNTIME_DIR and `env` ("NAME=value") set, XDG_CONFIG_HOME unset unless given.
    Process StartAsNobody(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {});
    // The command line that StartAsNobody runs, "setpriv" first, for a test that starts it through
    // another program (one that runs as root first, as `unshare` does).
    std::vector<std::string> AsNobody(const std::string& program, const std::vector<std::string>& args,
                                      const std::vector<std::string>& env = {});
    // Runs a tool to its end (at most 20 s) and returns its standard output; fails the test when the
    // tool fails.
    std::string Tool(const std::string& program, const std::vector<std::string>& args);

    // Opens a window of another program; see the header comment.
    HelperWindow OpenWindow(const std::string& title, int width = 200, int height = 100, std::uint32_t parent = 0,
                            const std::vector<std::string>& extraArgs = {});

    // Windows whose title (_NET_WM_NAME or WM_NAME) is exactly `title`, anywhere in the window tree.
    std::vector<std::uint32_t> WindowsTitled(const std::string& title) const;
    // Waits for such a window; its id, 0 after the timeout.
    std::uint32_t WaitForWindow(const std::string& title, Milliseconds timeout = 10s) const;
    // Waits until no such window is left; false after the timeout.
    bool WaitForNoWindow(const std::string& title, Milliseconds timeout = 10s) const;
    // Waits for such a window to be on the screen (mapped, with every ancestor mapped) and its picture
    // to have settled: two screenshots of its area in a row that are the same. Its id, 0 after the
    // timeout. A window can carry its title before it is shown (the settings dialog plays its opening
    // zoom first), so input meant for a dialog waits for this rather than for a fixed time.
    std::uint32_t WaitForShownWindow(const std::string& title, Milliseconds timeout = 10s);
    // Waits for such a window to be on the screen, without waiting for its picture to settle (the
    // saver's never does). Its id, 0 after the timeout. The saver's window exists, hidden, from the
    // start of its load, so a test that stops a running saver waits for this rather than for the title.
    std::uint32_t WaitForViewableWindow(const std::string& title, Milliseconds timeout = 10s) const;
    // Whether the window is mapped with every ancestor mapped.
    bool Viewable(std::uint32_t window) const;
    // Whether a window titled exactly `title` is on the screen. A hidden one does not count: Qt keeps
    // an unmapped window under the program's name, "Fendra", the title of its message boxes too.
    bool ShownWindowTitled(const std::string& title) const;
    // Waits until no window of that title is on the screen; false after the timeout.
    bool WaitForNoShownWindow(const std::string& title, Milliseconds timeout = 5s) const;
    // The window's geometry relative to the root: {x, y, width, height}; all 0 if it is gone.
    std::vector<int> WindowGeometry(std::uint32_t window) const;
    // Polls `condition` every 50 ms until it holds; false after the timeout.
    template <class Condition>
    static bool WaitUntil(Condition condition, Milliseconds timeout = 5s);

    // The whole screen (QImage::Format_RGB32), or a null image when it cannot be taken.
    QImage Screenshot();
    // The whole of X screen `screen` of the display (RGB32), or a null image.
    QImage ScreenshotOf(int screen);
    // The whole screen as a PNG file.
    void SaveScreenshot(const std::filesystem::path& pngFile);
    // The whole screen (RGB32) read from the server's screen file, without connecting to the server;
    // a null image unless the fixture's ScreenInFile() is true.
    QImage FramebufferScreenshot();

    // Input through xdotool (the XTEST extension, so it looks like real input to the program).
    void Key(const std::string& keys);   // "Escape", "ctrl+s", "a"
    void Type(const std::string& text);  // typed character by character
    void MouseMove(int x, int y);        // screen coordinates
    void MouseMoveOn(int screen, int x, int y); // onto X screen `screen` of the display
    void Click(int button = 1);          // at the current position
    void ClickAt(int x, int y, int button = 1);
    void MouseDown(int button = 1);
    void MouseUp(int button = 1);
    void Focus(std::uint32_t window);    // gives the window the input focus
    // In the program's open dialog for pictures, once it has been asked for: types the path into it and
    // presses Enter. False (with the test failed) when the dialog did not open or did not take it.
    bool ChoosePictureFile(const std::string& path);
    // Asks the window to close as a window manager's close box does: WM_DELETE_WINDOW in a
    // WM_PROTOCOLS message. False when the request could not be sent.
    bool CloseAsWindowManager(std::uint32_t window);

private:
    void StartWindowManager();
    std::filesystem::path FramebufferDir() const;

    std::filesystem::path root_;
    std::filesystem::path programDir_;
    std::filesystem::path workDir_;
    std::filesystem::path nobodysHome_;
    std::unique_ptr<XServer> xServer_;
    Process windowManager_;
    std::optional<std::string> previousDisplay_;
    int processCount_ = 0;
};

template <class Condition>
bool E2eTest::WaitUntil(Condition condition, Milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Where the settings dialog's controls are on the harness's 640 x 480 screen, with no window manager:
// its client area at (61, 37), the inner panel's controls 16 pixels further in, "設定" and "ｷｬﾝｾﾙ".
inline int DialogInnerX(int x) { return 61 + 2 + 12 + 2 + x; }
inline int DialogInnerY(int y) { return 37 + 2 + 12 + 2 + y; }
inline constexpr int kDialogSetX = 61 + 2 + 308 + 46;
inline constexpr int kDialogSetY = 37 + 2 + 356 + 12;
inline constexpr int kDialogCancelX = 61 + 2 + 408 + 46;
inline constexpr int kDialogCancelY = kDialogSetY;

} // namespace fendra::e2e
