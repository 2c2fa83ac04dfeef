/*
 * Runs a private headless sway for each test and starts programs against it. SetUp writes a
 * configuration from SwayOutputs(), launches sway as the other user and polls until its Wayland
 * socket exists and a screenshot succeeds. The socket name found there is kept in waylandDisplay_,
 * which the later helpers put into the environment of what they start, so they work only after
 * SetUp has succeeded. Session tools run as sway's user, while the saver, the key listener and the
 * virtual pointer go through the plain Start.
 */
#include "sway_session.h"

#include <unistd.h>

#include <csignal>
#include <fstream>

namespace fendra::e2e {

namespace {

bool OnPath(const std::string& program)
{
    // The name is pasted into a shell line, so it must be a plain command name. The shell's status
    // is 0 only when it finds the command.
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

void SwayTest::SetUp()
{
    E2eTest::SetUp();
    // A skip leaves SetUp at once and the test body does not run, but GoogleTest still calls
    // TearDown.
    for (const char* tool : {"sway", "grim", "wtype", "swaymsg"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (Debian packages sway, grim, wtype)";
    namespace fs = std::filesystem;
    const fs::path home = NobodysHome();
    const fs::path config = home / "sway.config";
    {
        // The inner block closes the stream, so the whole configuration is on disk before sway
        // reads it.
        std::ofstream out(config);
        int x = 0;
        const std::vector<SwayOutput> outputs = SwayOutputs();
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            out << "output HEADLESS-" << i + 1 << " mode " << outputs[i].width << "x" << outputs[i].height
                << " scale " << outputs[i].scale << " position " << x << " 0\n";
            // Positions count in logical pixels: a 1920 wide output at scale 2 puts its right
            // neighbour at 960, at scale 1 at 1920.
            x += outputs[i].width / outputs[i].scale;
        }
        // Nothing of sway's own on the outputs: no bar, no wallpaper.
        out << "output * bg #202020 solid_color\n";
    }
    ASSERT_EQ(::chown(config.c_str(), kNobody, kNobody), 0) << "sway's user owns its configuration";
    sway_ = StartAsNobody("sway", {"-c", config.string()},
                          {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                           "WLR_HEADLESS_OUTPUTS=" + std::to_string(SwayOutputs().size())});
    // sway is up once its socket and its IPC socket are there, and it answers.
    const bool up = WaitUntil(
        [&] {
            for (const auto& entry : fs::directory_iterator(RuntimeDir())) {
                const std::string name = entry.path().filename().string();
                // Keeps a name like "wayland-1" and passes over its "wayland-1.lock".
                if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
                    waylandDisplay_ = name;
            }
            return !waylandDisplay_.empty() && sway_.Running();
        },
        10s);
    ASSERT_TRUE(up) << "headless sway starts: " << sway_.Stderr();
    // The socket can exist before an output can be captured, so a null shot here just means
    // another try.
    ASSERT_TRUE(WaitUntil([&] { return !OutputShot("HEADLESS-1").isNull(); }, 10s))
        << "sway's first output can be read: " << sway_.Stderr();
}

void SwayTest::TearDown()
{
    // sway may never have started, after a skip, or may already have been ended by StopSway().
    if (sway_.Running())
        sway_.Kill(SIGTERM);
    E2eTest::TearDown();
}

std::vector<std::string> SwayTest::SessionEnvironment() const
{
    std::vector<std::string> env = {"WAYLAND_DISPLAY=" + waylandDisplay_};
    namespace fs = std::filesystem;
    // The IPC socket is looked up afresh on each call; if there is none, SWAYSOCK is not set.
    for (const auto& entry : fs::directory_iterator(RuntimeDir()))
        if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0)
            env.push_back("SWAYSOCK=" + entry.path().string());
    return env;
}

Process SwayTest::StartFendraOnSway(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // env wants its options first, then assignments, then the program. The caller's `env` follows
    // ours, so it can override these values or set QT_QPA_PLATFORM again.
    std::vector<std::string> words = {"-u", "DISPLAY", "-u", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY=" + waylandDisplay_,
                                      "XDG_RUNTIME_DIR=" + RuntimeDir().string()};
    words.insert(words.end(), env.begin(), env.end());
    words.push_back(ProgramFile().string());
    words.insert(words.end(), args.begin(), args.end());
    return Start("env", words, ProgramDir());
}

Process SwayTest::StartSessionTool(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> words = {"-u", "DISPLAY"};
    for (const std::string& e : SessionEnvironment())
        words.push_back(e);
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    return StartAsNobody("env", words);
}

std::string SwayTest::SessionTool(const std::string& program, const std::vector<std::string>& args)
{
    Process tool = StartSessionTool(program, args);
    const auto status = tool.Wait(20s);
    // A failure is recorded without stopping the test, and whatever the tool printed is still
    // returned.
    EXPECT_EQ(status, 0) << program << " failed: " << tool.Stderr();
    return tool.Stdout();
}

QImage SwayTest::OutputShot(const std::string& output)
{
    // The counter gives every attempt its own file name, so a failed capture can't pick up an
    // earlier picture.
    const std::filesystem::path file = NobodysHome() / ("shot-" + std::to_string(++shots_) + ".png");
    Process grim = StartSessionTool("grim", {"-o", output, file.string()});
    if (grim.Wait(10s) != 0)
        return {};
    QImage shot(QString::fromStdString(file.string()));
    std::filesystem::remove(file);
    // One fixed pixel format lets shots be compared whatever format the PNG was loaded in.
    return shot.convertToFormat(QImage::Format_RGB32);
}

void SwayTest::StopSway()
{
    EXPECT_TRUE(sway_.Kill(SIGTERM).has_value()) << "sway ends";
}

Process SwayTest::OpenKeyListener()
{
    Process listener = Start("env", {"-u", "DISPLAY", "WAYLAND_DISPLAY=" + waylandDisplay_,
                                     "XDG_RUNTIME_DIR=" + RuntimeDir().string(), FENDRA_WAYLAND_KEY_LISTENER});
    // Waiting for this line keeps a test from typing before the window is there to receive the
    // keys.
    EXPECT_EQ(listener.WaitForLine(10s), "ready") << "the listening window opens: " << listener.Stderr();
    return listener;
}

void SwayTest::PointerOnSway(const std::vector<std::string>& commands)
{
    std::vector<std::string> words = {"-u", "DISPLAY", "WAYLAND_DISPLAY=" + waylandDisplay_,
                                      "XDG_RUNTIME_DIR=" + RuntimeDir().string(), FENDRA_VIRTUAL_POINTER_HELPER};
    words.insert(words.end(), commands.begin(), commands.end());
    Process helper = Start("env", words);
    // The helper stops with status 2 at an unknown command, after it has already played those
    // before it.
    EXPECT_EQ(helper.Wait(20s), 0) << "the virtual pointer plays its commands: " << helper.Stderr();
}

void SwayTest::TypeOnSway(const std::vector<std::string>& keys)
{
    // wtype handles its arguments in order, so this pause of 300 ms comes before the first key.
    std::vector<std::string> args = {"-s", "300"};
    args.insert(args.end(), keys.begin(), keys.end());
    SessionTool("wtype", args);
}

} // namespace fendra::e2e
