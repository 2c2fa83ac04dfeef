/*
 * Runs a program on an X server of the test's own and lets the test watch and drive it through X
 * requests, screenshots and command-line tools. SetUp makes a temporary folder, copies the program
 * there, starts the server and points DISPLAY at it; TearDown stops the window manager, closes the
 * shared connection and then stops the server, in that order. Programs are started by Spawn with
 * their output going to files, and Process polls for their end and kills what still runs when it
 * is destroyed. The look-ups of the fixture borrow one connection through XConnection, and its
 * waiting methods repeat such look-ups until they succeed or a deadline passes.
 */
#include "e2e_harness.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

extern char** environ;

namespace fendra::e2e {

namespace {

// Follows the shell's convention: a normal exit with 3 gives 3, a death by SIGKILL (9) gives 137.
// An exit status of 137 looks the same, so Process keeps the signal separately in signal_.
int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

// The environment of a started process: ours, with DISPLAY set, the Qt platform left to its default,
// and a runtime folder of the test's own (Qt complains on stderr without one).
std::vector<std::string> ChildEnvironment(const std::string& display, const std::filesystem::path& runtimeDir = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // The names are matched together with their '=' and at position 0, so a variable such as
        // DISPLAY_EXTRA=1 is kept.
        const std::string entry = *e;
        // A Wayland session of whoever runs the tests is none of theirs: the saver would draw there.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(entry);
    }
    // The inherited entry was left out above, so the child finds one DISPLAY and not two of which
    // either might win.
    env.push_back("DISPLAY=" + display);
    // The X servers are started without a folder and then have no XDG_RUNTIME_DIR at all, since
    // the inherited one is dropped in either case.
    if (!runtimeDir.empty())
        env.push_back("XDG_RUNTIME_DIR=" + runtimeDir.string());
    return env;
}

// Starts `program` (a path, or a name looked up on PATH) with its output going to the two files.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& workingDir, const std::filesystem::path& out,
            const std::filesystem::path& err)
{
    // The argument and environment arrays are built before the fork, because the child may not
    // allocate memory. argv points into these strings, so words must not grow or change once the
    // pointers are taken.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // execvpe takes pointers to non-const characters, which the caller's const strings cannot
    // give; hence a copy.
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (auto& e : envCopy)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Taken before the fork so that the child can tell later whether its parent is still the same
    // process.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // The parent returns here, and so does a failed fork with -1, which Process treats as having
    // no process to wait for or kill.
    if (pid != 0)
        return pid;
    // The child: only async-signal-safe calls from here on.
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard input is empty, so a program that reads it meets the end of the file at once
    // instead of waiting on the terminal.
    const int nullFd = ::open("/dev/null", O_RDONLY);
    // The child can report its own failures by exit status alone: 126 for a file or folder it
    // cannot open or enter, 125 for a parent already gone, 127 for a program that cannot be
    // executed. The output files are opened before the change of folder, so relative paths to them
    // count from the test's own folder.
    if (outFd < 0 || errFd < 0 || nullFd < 0)
        ::_exit(126);
    ::dup2(nullFd, 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    // Its own process group, so that a test's Ctrl-C does not reach it twice and a kill reaches it alone;
    // and it ends with the test, even when the test itself crashes.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the test died between fork and prctl, the death signal was set too late and would not
    // come; the changed parent shows that case.
    if (::getppid() != parent)
        ::_exit(125);
    // This precedes the exec, so a relative program path with a slash in it is resolved against
    // workingDir.
    if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0)
        ::_exit(126);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

// The harness's own look-ups share one connection to the test's display, opened at the first look-up
// and kept until the test ends. The servers reset when their last client leaves, as a user's do; a
// connection of the harness's closed after each look-up would reset an otherwise empty server, and a
// program connecting just then would meet the reset, a fault of the test and not of the program.
struct SharedConnection {
    // The name the connection was opened with, which XConnection compares to decide whether it can
    // be used again.
    std::string display;
    xcb_connection_t* c = nullptr;
    // Leaves the state from which the next XConnection connects afresh; a second call changes
    // nothing.
    void Close()
    {
        if (c)
            xcb_disconnect(c);
        c = nullptr;
        display.clear();
    }
};
// One for the whole test process and used without a lock, so look-ups must stay on one thread.
SharedConnection shared;

// Borrows the shared connection and does not close it, so instances may be nested freely. The
// pointer is good until shared.Close(), which also happens when an XConnection for another display
// is made.
struct XConnection {
    xcb_connection_t* c = nullptr;
    explicit XConnection(const std::string& name)
    {
        // A connection to another display, or one that has broken since, is replaced rather than
        // reused.
        if (shared.c && (shared.display != name || xcb_connection_has_error(shared.c)))
            shared.Close();
        if (!shared.c) {
            xcb_connection_t* opened = xcb_connect(name.c_str(), nullptr);
            // xcb_connect does not return null on failure but a connection in an error state,
            // which still has to be released. c then stays null and Ok() is false.
            if (xcb_connection_has_error(opened)) {
                xcb_disconnect(opened);
                return;
            }
            shared.c = opened;
            shared.display = name;
        }
        c = shared.c;
    }
    // Asks the connection again each time, since it can break after the constructor has succeeded.
    bool Ok() const { return c && xcb_connection_has_error(c) == 0; }
};

// xcb replies are allocated with malloc and belong to the caller. A null reply may be passed in
// too; nothing is freed then.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* p)
{
    return std::unique_ptr<T, decltype(&std::free)>(p, &std::free);
}

// Reads a text property of a window. The length 4096 counts 32-bit units, so up to 16384 bytes are
// fetched and a longer text is cut there.
std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property)
{
    const auto reply = Owned(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    // A window that has vanished gives no reply, and a missing property comes back with format 0.
    // Both give an empty text, the same as an empty title.
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Walks the tree below w depth first, a window before its own children; w itself is not tested.
// The descent is needed because a window manager puts a program's window inside a frame, so it is
// no longer a direct child of the root.
void Collect(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmName, const std::string& title,
             std::vector<std::uint32_t>& found)
{
    const auto tree = Owned(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    // A window may close between being listed by its parent and being asked here; its branch is
    // then skipped.
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t child = children[i];
        // One condition for both names, so a window carrying the title in both properties is added
        // once.
        if (Title(c, child, netWmName) == title || Title(c, child, XCB_ATOM_WM_NAME) == title)
            found.push_back(child);
        Collect(c, child, netWmName, title, found);
    }
}

} // namespace

// A file that is missing or cannot be opened gives an empty string, so output can be polled
// without checking first that it exists.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---- Process -------------------------------------------------------------------------------------

Process::Process(pid_t pid, std::filesystem::path stdoutFile, std::filesystem::path stderrFile)
    : pid_(pid), stdout_(std::move(stdoutFile)), stderr_(std::move(stderrFile))
{
}

Process::Process(Process&& other) noexcept { *this = std::move(other); }

// Takes over the process together with the duty to end it. TearDown uses this to stop the window
// manager by assigning an empty Process.
Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        // The process held so far is ended and reaped first; once pid_ is overwritten nothing
        // could reach it any more.
        if (pid_ > 0 && !status_)
            Kill(SIGKILL);
        // The source is left with -1, so its destructor does not kill the process that has just
        // moved here.
        pid_ = std::exchange(other.pid_, -1);
        status_ = std::exchange(other.status_, std::nullopt);
        signal_ = std::exchange(other.signal_, std::nullopt);
        stdout_ = std::move(other.stdout_);
        stderr_ = std::move(other.stderr_);
    }
    return *this;
}

// A process that has not been waited for ends with its object, so a test that returns early leaves
// none behind.
Process::~Process()
{
    if (pid_ > 0 && !status_)
        Kill(SIGKILL);
}

// Polls every 5 ms and gives nothing if the process still runs at the deadline. A process can be
// reaped once only, so the result is kept in status_ and later calls answer from there.
std::optional<int> Process::Wait(Milliseconds timeout)
{
    if (status_ || pid_ <= 0)
        return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int raw = 0;
        const pid_t r = ::waitpid(pid_, &raw, WNOHANG);
        if (r == pid_) {
            status_ = StatusOf(raw);
            if (WIFSIGNALED(raw))
                signal_ = WTERMSIG(raw);
            return status_;
        }
        // An interrupted call is tried again; any other error means that there is no such child to
        // wait for.
        if (r < 0 && errno != EINTR)
            return status_;
        // Checked after waitpid, so even a timeout of 0 ms asks once. Running() relies on that.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

// Not a mere query: through Wait it reaps a process that has ended and stores its status.
bool Process::Running() { return pid_ > 0 && !Wait(0ms); }

// Sends the signal, gives the process 5 s and then uses SIGKILL with 5 s more. A process that
// SIGTERM (15) ends gives 143, one that catches it gives the status it chose.
std::optional<int> Process::Kill(int signal)
{
    // After the process is reaped its number may belong to another one, so no signal is sent once
    // a status is known.
    if (pid_ > 0 && !status_)
        ::kill(pid_, signal);
    auto status = Wait(5s);
    if (!status && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        status = Wait(5s);
    }
    return status;
}

// Reads the file anew at each call, so a running process shows what it has written up to now.
std::string Process::Stdout() const { return ReadFile(stdout_); }
std::string Process::Stderr() const { return ReadFile(stderr_); }

// Gives the first line without its newline. Nothing counts until the newline is there, so a
// half-written line is not taken for a whole one; an empty result stands for the timeout or for a
// process that has ended.
std::string Process::WaitForLine(Milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const std::string out = Stdout();
        const std::size_t end = out.find('\n');
        if (end != std::string::npos)
            return out.substr(0, end);
        if (std::chrono::steady_clock::now() >= deadline || !Running())
            return {};
        std::this_thread::sleep_for(5ms);
    }
}

// ---- XServer -------------------------------------------------------------------------------------

namespace {

// Starts an X server that takes -displayfd and waits until it accepts clients; its process and ":N".
std::pair<pid_t, std::string> StartXServer(const std::string& program, std::vector<std::string> args,
                                           const std::string& hostDisplay, const std::filesystem::path& logFile)
{
    // The child inherits the write end across fork and exec under the same number, which is why
    // the number can be passed as an argument.
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    // The server picks a free display number itself and writes it to the pipe once it accepts clients.
    args.insert(args.begin(), {"-displayfd", std::to_string(fds[1])});
    // The parent closes its copy of the write end right afterwards. While that copy were open, the
    // read below would not see the end of the file when the server dies, and the loop would run
    // its full 20 s.
    const pid_t pid = Spawn(program, args, ChildEnvironment(hostDisplay), {}, "/dev/null", logFile);
    ::close(fds[1]);

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The digits may arrive in pieces, so only the newline ends the number: a lone "1" could be
    // the start of "12".
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits 100 ms at most so that the deadline is looked at regularly; a timeout or an
        // interruption just goes round again.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        // The end of the pipe without a newline means that the server has given up, so waiting
        // longer is pointless.
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // The process is killed and reaped before the throw, since the caller has not received its pid
    // and could not do it.
    if (number.find('\n') == std::string::npos) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        throw std::runtime_error(program + " did not start: " + ReadFile(logFile));
    }
    // "12" and a newline become ":12".
    return {pid, ":" + number.substr(0, number.find('\n'))};
}

} // namespace

// With one head this starts Xvfb, where moreScreens and sharedMemory take effect. With several it
// starts Xephyr inside a second XServer that serves as its host; those two parameters play no part
// there.
XServer::XServer(ScreenSize size, int heads, const std::filesystem::path& logFile,
                 const std::filesystem::path& framebufferDir, bool sharedMemory,
                 const std::vector<ScreenSize>& moreScreens)
{
    const auto screen = [](int w, int h, int depth) {
        return std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(depth);
    };
    // No -noreset: the server resets when its last client leaves, as a user's does, so a program that
    // closed a connection of its own while it starts would meet the reset here too.
    std::vector<std::string> common = {"-nolisten", "tcp", "-br"};
    if (!framebufferDir.empty())
        common.insert(common.end(), {"-fbdir", framebufferDir.string()});
    if (heads <= 1) {
        std::vector<std::string> args = {"-screen", "0", screen(size.width, size.height, size.depth)};
        // The main size is screen 0, so the first entry of moreScreens becomes screen 1. They are
        // separate X screens, addressed as ":N.1" and so on, not parts of one desktop.
        for (std::size_t i = 0; i < moreScreens.size(); ++i)
            args.insert(args.end(), {"-screen", std::to_string(i + 1),
                                     screen(moreScreens[i].width, moreScreens[i].height, moreScreens[i].depth)});
        args.insert(args.end(), common.begin(), common.end());
        // An X server takes "-extension NAME" to switch an extension off and "+extension NAME" to
        // switch it on.
        if (!sharedMemory)
            args.insert(args.end(), {"-extension", "MIT-SHM"});
        std::tie(pid_, display_) = StartXServer("Xvfb", args, ":0", logFile);
        return;
    }
    // Xephyr shows its desktop in a window of its host, so the host is made just large enough.
    ScreenSize hostSize{size.width * heads, size.height, 24};
    // Two heads of 800x600 need a host of 1600x600. The host is asked for one head, so the nesting
    // stops after one level, and its log gets a "host-" prefix to keep it apart from this
    // server's.
    host_ = std::make_unique<XServer>(hostSize, 1, logFile.parent_path() / ("host-" + logFile.filename().string()));
    // Xinerama joins the screens listed below into one desktop, so windows and the pointer can
    // pass from one head to the next.
    std::vector<std::string> args = {"+xinerama"};
    for (int i = 0; i < heads; ++i)
        args.insert(args.end(), {"-screen", screen(size.width, size.height, size.depth)});
    args.insert(args.end(), common.begin(), common.end());
    std::tie(pid_, display_) = StartXServer("Xephyr", args, host_->Display(), logFile);
}

// SIGTERM lets the server remove its lock file and socket, and SIGKILL follows after 5 s. This
// body runs before the members are destroyed, so a Xephyr is gone before host_ takes its host
// away.
XServer::~XServer()
{
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // waitpid gives 0 as long as the server runs; its pid or an error ends the loop.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
}

// ---- HelperWindow --------------------------------------------------------------------------------

void HelperWindow::Close()
{
    // The server destroys the window when the helper's connection closes, which may come a little
    // after the process has been reaped: wait until the server has forgotten the window too.
    process.Kill(SIGTERM);
    // There is no fixture at hand here, so the display comes from the environment, where SetUp has
    // put the test's server.
    const char* display = std::getenv("DISPLAY");
    XConnection x(display ? display : "");
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (x.Ok() && id != 0 && std::chrono::steady_clock::now() < deadline) {
        const auto reply = Owned(xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, id), nullptr));
        // For a window it no longer knows the server answers with an error, which arrives here as
        // a null reply.
        if (!reply)
            break;
        std::this_thread::sleep_for(5ms);
    }
}

// ---- E2eTest -------------------------------------------------------------------------------------

E2eTest::E2eTest() = default;
E2eTest::~E2eTest() = default;

// A fatal failure in here skips the test's body, but GoogleTest still calls TearDown, which copes
// with a server that was never made.
void E2eTest::SetUp()
{
    // The program speaks the session's language; the tests read its own texts (and compare screenshots
    // of them) whatever language the developer's session speaks. A test of another language starts
    // the program with that language's variables (language_e2e_test.cpp).
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    // mkdtemp replaces the X's inside this string, so afterwards it holds the real path of a
    // folder open to its owner alone.
    std::string pattern = (std::filesystem::temp_directory_path() / "fendra-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "a temporary folder for the test";
    root_ = pattern;
    programDir_ = root_ / "program";
    workDir_ = root_ / "work";
    std::filesystem::create_directories(programDir_);
    std::filesystem::create_directories(workDir_);
    std::filesystem::create_directories(root_ / "runtime");
    // The XDG rules ask for a runtime folder that its owner alone can enter, and Qt warns about
    // any other.
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
    // Each test has its own copy, so the files WriteProgramFile puts beside it are not seen by
    // another test.
    std::filesystem::copy_file(FENDRA_PROGRAM, ProgramFile());

    try {
        xServer_ = std::make_unique<XServer>(Screen(), Heads(), workDir_ / "xvfb.log",
                                             ScreenInFile() ? FramebufferDir() : std::filesystem::path(),
                                             WithSharedMemory(), MoreScreens());
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    // DISPLAY is changed in the test process too, not just for its children, because
    // HelperWindow::Close and VisiblePointerPixels connect by it. The old value is put back in
    // TearDown.
    if (const char* display = std::getenv("DISPLAY"))
        previousDisplay_ = display;
    ::setenv("DISPLAY", xServer_->Display().c_str(), 1);
    if (WithWindowManager())
        StartWindowManager();
}

// Waits in two stages, first for the announcement and then for a probe window to be framed, and
// fails the test if either does not come.
void E2eTest::StartWindowManager()
{
    windowManager_ = Start("openbox", {"--sm-disable"});
    // A window manager announces itself with a child window of the root named in
    // _NET_SUPPORTING_WM_CHECK, but openbox names it before it manages what appears: a window mapped
    // in between stays unmapped and unframed. It is ready once it has framed a probe window.
    const auto HasProperty = [&](std::uint32_t window, const char* name) {
        XConnection x(Display());
        if (!x.Ok())
            return false;
        // The 1 asks for the atom only if it exists, so the question does not create it. No atom
        // yet means that no client has used the name, hence no such property.
        const auto atom = Owned(xcb_intern_atom_reply(x.c, xcb_intern_atom(x.c, 1, std::strlen(name), name), nullptr));
        if (!atom || atom->atom == XCB_ATOM_NONE)
            return false;
        // Window 0 stands for the root of the first screen.
        const xcb_window_t w = window ? window : xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
        const auto property = Owned(xcb_get_property_reply(
            x.c, xcb_get_property(x.c, 0, w, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
        return property && xcb_get_property_value_length(property.get()) > 0;
    };
    // The limit for both stages together; the announcement may use 10 s of it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    const bool announced = WaitUntil([&] { return HasProperty(0, "_NET_SUPPORTING_WM_CHECK"); }, 10s);
    bool ready = false;
    // A probe mapped too early stays unframed for good, so waiting longer for it would not help.
    // Each round gives a fresh probe 1 s and closes it before the next.
    while (announced && !ready && std::chrono::steady_clock::now() < deadline) {
        HelperWindow probe = OpenWindow("Probe", 50, 50);
        ready = probe.id != 0 && WaitUntil([&] { return HasProperty(probe.id, "_NET_FRAME_EXTENTS"); }, 1s);
        probe.Close();
    }
    ASSERT_TRUE(ready) << "the window manager started and frames windows: " << windowManager_.Stderr();
}

// The window manager goes while its server still runs, and the harness's connection is closed
// before the server it leads to is stopped.
void E2eTest::TearDown()
{
    windowManager_ = Process();
    shared.Close();
    xServer_.reset();
    if (previousDisplay_)
        ::setenv("DISPLAY", previousDisplay_->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    // Taking this argument keeps remove_all from throwing, so a folder that cannot be removed does
    // not fail the test.
    std::error_code ignored;
    // What the program left is kept when the test failed, to look at.
    if (HasFailure())
        std::fprintf(stderr, "e2e: the test's folder is kept at %s\n", root_.c_str());
    else
        std::filesystem::remove_all(root_, ignored);
}

const std::string& E2eTest::Display() const { return xServer_->Display(); }

void E2eTest::WriteProgramFile(const std::string& name, const std::string& bytes) const
{
    WriteFile(programDir_ / name, bytes);
}

// The names of files and folders directly inside, sorted because a directory iterator promises no
// order and tests compare whole lists.
std::vector<std::string> E2eTest::ProgramDirListing() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(programDir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Process E2eTest::Start(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& workingDir)
{
    // The number keeps the output of repeated starts apart, as in openbox-1.err. Screenshots draw
    // on the same counter, so the numbers of one program need not be consecutive.
    const int n = ++processCount_;
    const std::string base = std::filesystem::path(program).filename().string() + "-" + std::to_string(n);
    const auto out = workDir_ / (base + ".out");
    const auto err = workDir_ / (base + ".err");
    return Process(Spawn(program, args, ChildEnvironment(Display(), root_ / "runtime"), workingDir, out, err), out,
                   err);
}

// Prepared at the first call and remembered through nobodysHome_. Another user can then read and
// run the program, but write only in the two folders made for it here.
const std::filesystem::path& E2eTest::NobodysHome()
{
    if (nobodysHome_.empty()) {
        namespace fs = std::filesystem;
        const fs::perms everyone = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
        // mkdtemp made this folder for its owner alone; without this step nothing below it could
        // be reached, whatever its own permissions.
        fs::permissions(root_, everyone);
        fs::permissions(workDir_, everyone);
        fs::permissions(programDir_, everyone);
        fs::permissions(ProgramFile(), everyone);
        nobodysHome_ = workDir_ / "nobody";
        for (const fs::path& folder : {nobodysHome_, workDir_ / "nobody-runtime"}) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::owner_all);
            // Giving a folder to another user takes root's rights. Without them the test is marked
            // as failed here but goes on.
            EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0) << "the other user owns " << folder;
        }
    }
    return nobodysHome_;
}

// Gives a complete command line with setpriv as its first word. setpriv changes user and group,
// env then sets the variables, and the program with its arguments comes last.
std::vector<std::string> E2eTest::AsNobody(const std::string& program, const std::vector<std::string>& args,
                                           const std::vector<std::string>& env)
{
    // Needed for more than the path: the call also makes the nobody-runtime folder named below.
    const std::filesystem::path home = NobodysHome();
    const std::string id = std::to_string(kNobody);
    std::vector<std::string> words = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--", "env",
                                      "-u", "XDG_CONFIG_HOME", "HOME=" + home.string(), "USER=nobody",
                                      "LOGNAME=nobody", "XDG_RUNTIME_DIR=" + (workDir_ / "nobody-runtime").string()};
    // After the defaults, so that an entry given by the caller, another HOME for instance, wins;
    // and before the program, since env takes assignments only ahead of the command.
    words.insert(words.end(), env.begin(), env.end());
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

Process E2eTest::StartAsNobody(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& env)
{
    std::vector<std::string> words = AsNobody(program, args, env);
    // Start takes the program on its own, so the leading "setpriv" is dropped from the arguments.
    words.erase(words.begin());
    return Start("setpriv", words, workDir_);
}

Process E2eTest::StartFendra(const std::vector<std::string>& args)
{
    return Start(ProgramFile().string(), args, programDir_);
}

// On a timeout the result is empty, and the program still running is killed when fendra goes out
// of scope.
std::optional<int> E2eTest::RunFendra(const std::vector<std::string>& args, Milliseconds timeout)
{
    Process fendra = StartFendra(args);
    return fendra.Wait(timeout);
}

std::string E2eTest::Tool(const std::string& program, const std::vector<std::string>& args)
{
    // The harness's connection is open while the tool runs, so that a tool leaving the server does
    // not reset it: the pointer stays where xdotool put it, a property where xprop set it.
    const XConnection hold(Display());
    Process tool = Start(program, args);
    // The output is read only after the tool has ended, so it is complete. A tool still running
    // after 20 s has no status, which differs from 0 and fails the test as well.
    const auto status = tool.Wait(20s);
    EXPECT_EQ(status, 0) << program << " failed: " << tool.Stderr();
    return tool.Stdout();
}

// The helper's process owns the window: it is there as long as the returned HelperWindow keeps
// that process, so a caller that drops the result loses the window.
HelperWindow E2eTest::OpenWindow(const std::string& title, int width, int height, std::uint32_t parent,
                                 const std::vector<std::string>& extraArgs)
{
    std::vector<std::string> args = {"--title", title, "--size", std::to_string(width) + "x" + std::to_string(height)};
    if (parent != 0)
        args.insert(args.end(), {"--parent", std::to_string(parent)});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    HelperWindow window;
    window.process = Start(FENDRA_X_WINDOW_HELPER, args);
    const std::string line = window.process.WaitForLine();
    // The helper prints the window's id in decimal as its first line. No line gives an empty
    // string, which strtoul turns into 0, the value for no window.
    window.id = static_cast<std::uint32_t>(std::strtoul(line.c_str(), nullptr, 10));
    EXPECT_NE(window.id, 0u) << "x_window_helper opened \"" << title << "\": " << window.process.Stderr();
    return window;
}

// Looks through the trees of all screens and includes windows that are not mapped; Viewable tells
// which of them are shown.
std::vector<std::uint32_t> E2eTest::WindowsTitled(const std::string& title) const
{
    std::vector<std::uint32_t> found;
    XConnection x(Display());
    if (!x.Ok())
        return found;
    const char name[] = "_NET_WM_NAME";
    const auto atom = Owned(xcb_intern_atom_reply(x.c, xcb_intern_atom(x.c, 0, sizeof name - 1, name), nullptr));
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(x.c)); it.rem; xcb_screen_next(&it))
        Collect(x.c, it.data->root, atom ? atom->atom : 0, title, found);
    return found;
}

// Existing is enough here, the window need not be mapped. Of several with the title the first
// found is taken, and 0 means that the time ran out.
std::uint32_t E2eTest::WaitForWindow(const std::string& title, Milliseconds timeout) const
{
    std::uint32_t window = 0;
    WaitUntil(
        [&] {
            const auto found = WindowsTitled(title);
            window = found.empty() ? 0 : found.front();
            return window != 0;
        },
        timeout);
    return window;
}

// Unmapped windows count too, so a program that merely hides its window does not satisfy this;
// WaitForNoShownWindow accepts that.
bool E2eTest::WaitForNoWindow(const std::string& title, Milliseconds timeout) const
{
    return WaitUntil([&] { return WindowsTitled(title).empty(); }, timeout);
}

// Viewable in X means that the window and all its ancestors are mapped. It may still be covered by
// another window.
bool E2eTest::Viewable(std::uint32_t window) const
{
    XConnection x(Display());
    if (!x.Ok())
        return false;
    const auto attributes =
        Owned(xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool E2eTest::ShownWindowTitled(const std::string& title) const
{
    for (const std::uint32_t window : WindowsTitled(title))
        if (Viewable(window))
            return true;
    return false;
}

bool E2eTest::WaitForNoShownWindow(const std::string& title, Milliseconds timeout) const
{
    return WaitUntil([&] { return !ShownWindowTitled(title); }, timeout);
}

std::uint32_t E2eTest::WaitForViewableWindow(const std::string& title, Milliseconds timeout) const
{
    std::uint32_t window = 0;
    WaitUntil(
        [&] {
            for (const std::uint32_t candidate : WindowsTitled(title))
                if (Viewable(candidate)) {
                    window = candidate;
                    return true;
                }
            return false;
        },
        timeout);
    return window;
}

// A mapped window may not have painted itself yet, so after it appears its area is photographed
// until two pictures in a row are equal. Something that keeps moving in it, such as an animation,
// therefore leads to 0.
std::uint32_t E2eTest::WaitForShownWindow(const std::string& title, Milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Both stages share one timeout: if the window took 2 s of 5 s to appear, 3 s are left for it
    // to settle.
    const auto left = [&] {
        return std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    const std::uint32_t window = WaitForViewableWindow(title, timeout);
    if (window == 0)
        return 0;
    QImage previous;
    const bool settled = WaitUntil(
        [&] {
            // Asked anew each round, since a window manager may still move or resize the window; a
            // changed size also makes the pictures differ.
            const std::vector<int> g = WindowGeometry(window);
            const QImage now = Screenshot().copy(g[0], g[1], g[2], g[3]);
            // previous is null in the first round, so at least two screenshots are needed. Two
            // null images would compare equal, hence the check that this one holds a picture.
            const bool same = !now.isNull() && now == previous;
            previous = now;
            return same;
        },
        std::max(left(), Milliseconds(0)));
    return settled ? window : 0;
}

// Gives x, y, width and height, with the position counted from the root. A failed look-up gives
// four zeros, so callers can index the result without checking its size.
std::vector<int> E2eTest::WindowGeometry(std::uint32_t window) const
{
    XConnection x(Display());
    if (!x.Ok())
        return {0, 0, 0, 0};
    const auto geometry = Owned(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, window), nullptr));
    if (!geometry)
        return {0, 0, 0, 0};
    // The geometry's own x and y count from the parent, which may be a window manager's frame: a
    // window at 5,20 inside a borderless frame at 100,100 is at 105,120 on the screen.
    const auto translated = Owned(xcb_translate_coordinates_reply(
        x.c, xcb_translate_coordinates(x.c, window, geometry->root, 0, 0), nullptr));
    return {translated ? translated->dst_x : 0, translated ? translated->dst_y : 0, geometry->width,
            geometry->height};
}

void E2eTest::SaveScreenshot(const std::filesystem::path& pngFile)
{
    Tool("import", {"-display", Display(), "-window", "root", "png:" + pngFile.string()});
}

std::filesystem::path E2eTest::FramebufferDir() const
{
    const auto dir = root_ / "framebuffer";
    std::filesystem::create_directories(dir);
    return dir;
}

// Takes the picture from the file in which Xvfb keeps its screen, without an X client or a tool.
// The result is a null image when the file is not in use, is too short or has another pixel size
// than 16 or 32 bits.
QImage E2eTest::FramebufferScreenshot()
{
    if (!ScreenInFile())
        return {};
    // The file is the server's screen in XWD form: a header of 32-bit big-endian words, the window
    // name, a colour table of 12-byte entries, then the pixels in the server's own byte order.
    const std::string file = ReadFile(FramebufferDir() / "Xvfb_screen0");
    // Header word i as a number: the bytes 00 00 04 00 give 1024. A word beyond the end of the
    // file reads as 0, so a missing or short file fails the width check below.
    const auto word = [&](std::size_t i) -> std::uint32_t {
        if (file.size() < 4 * (i + 1))
            return 0;
        const auto* b = reinterpret_cast<const unsigned char*>(file.data()) + 4 * i;
        return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
    };
    const std::uint32_t headerSize = word(0), width = word(4), height = word(5), lsbFirst = word(7) == 0,
                        bitsPerPixel = word(11), bytesPerLine = word(12), redMask = word(14),
                        greenMask = word(15), blueMask = word(16), colours = word(19);
    // The header size already covers the window name. A header of 160 bytes and 256 colours put
    // the first pixel at 160 + 256 * 12 = 3232.
    const std::size_t start = std::size_t{headerSize} + std::size_t{colours} * 12;
    if (width == 0 || height == 0 || (bitsPerPixel != 16 && bitsPerPixel != 32) ||
        file.size() < start + std::size_t{bytesPerLine} * height)
        return {};
    // A channel's value scaled to 0..255 from wherever its mask puts it.
    const auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        // A mask without bits has no lowest one, and __builtin_ctz is undefined for 0.
        if (mask == 0)
            return 0;
        // For the mask 0xF800 the shift is 11 and the top value 31, so a channel value of 31
        // becomes 255 and 16 becomes 16 * 255 / 31 = 131.
        const int shift = __builtin_ctz(mask);
        const std::uint32_t top = mask >> shift;
        return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
    };
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    const std::uint32_t bytes = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine and not by width times pixel size, because a row
            // may end in padding.
            const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + start + y * bytesPerLine + x * bytes;
            std::uint32_t pixel = 0;
            // Puts the lowest byte in first: the bytes 34 12 give 0x1234 when the least
            // significant byte comes first, and 0x3412 otherwise.
            for (std::uint32_t i = 0; i < bytes; ++i)
                pixel |= std::uint32_t{p[lsbFirst ? i : bytes - 1 - i]} << (8 * i);
            image.setPixel(static_cast<int>(x), static_cast<int>(y),
                           qRgb(channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask)));
        }
    return image;
}

QImage E2eTest::ScreenshotOf(int screen)
{
    const auto file = workDir_ / ("screen-" + std::to_string(++processCount_) + ".png");
    // The screen is chosen by the display name, so screen 1 of ":5" is ":5.1".
    Tool("import", {"-display", Display() + "." + std::to_string(screen), "-window", "root", "png:" + file.string()});
    QImage image(QString::fromStdString(file.string()));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

QImage E2eTest::Screenshot()
{
    const auto file = workDir_ / ("screen-" + std::to_string(++processCount_) + ".png");
    SaveScreenshot(file);
    QImage image(QString::fromStdString(file.string()));
    // One pixel format for all screenshots, the same as FramebufferScreenshot uses, so they can be
    // compared with each other. A picture that could not be loaded stays null.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Returns when xdotool has sent the keys, which go to the window with the focus. The program may
// not have handled them yet, so a test has to wait for the effect.
void E2eTest::Key(const std::string& keys) { Tool("xdotool", {"key", "--delay", "20", keys}); }
void E2eTest::Type(const std::string& text) { Tool("xdotool", {"type", "--delay", "20", text}); }
void E2eTest::MouseMove(int x, int y)
{
    // xdotool's --sync waits for the pointer to move, up to 15 s when it is already there.
    XConnection connection(Display());
    if (connection.Ok()) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.c)).data->root;
        const auto at = Owned(xcb_query_pointer_reply(connection.c, xcb_query_pointer(connection.c, root), nullptr));
        if (at && at->root_x == x && at->root_y == y)
            return;
    }
    Tool("xdotool", {"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}
// Names the X screen explicitly and goes without --sync, so xdotool does not wait for the pointer
// to arrive.
void E2eTest::MouseMoveOn(int screen, int x, int y)
{
    Tool("xdotool", {"mousemove", "--screen", std::to_string(screen), std::to_string(x), std::to_string(y)});
}
void E2eTest::Click(int button) { Tool("xdotool", {"click", std::to_string(button)}); }
void E2eTest::ClickAt(int x, int y, int button)
{
    MouseMove(x, y);
    Click(button);
}
// The button stays down after xdotool has ended, until MouseUp. A drag is therefore MouseDown,
// MouseMove, MouseUp.
void E2eTest::MouseDown(int button) { Tool("xdotool", {"mousedown", std::to_string(button)}); }
void E2eTest::MouseUp(int button) { Tool("xdotool", {"mouseup", std::to_string(button)}); }
// X refuses the focus to a window that is not viewable, so wait for the window to be shown first.
void E2eTest::Focus(std::uint32_t window) { Tool("xdotool", {"windowfocus", "--sync", std::to_string(window)}); }

// Works the open dialog by keyboard: wait until it has settled, give it the focus, type the path,
// press Return. Typing earlier could send the keys to another window. Success means that the
// dialog has gone within 5 s.
bool E2eTest::ChoosePictureFile(const std::string& path)
{
    const std::string title = "画像ﾌｧｲﾙを開く";
    const std::uint32_t files = WaitForShownWindow(title);
    EXPECT_NE(files, 0u) << "the file dialog opened";
    if (files == 0)
        return false;
    Focus(files);
    Type(path);
    Key("Return");
    const bool taken = WaitForNoWindow(title, 5s);
    EXPECT_TRUE(taken) << "the file dialog took the typed path";
    return taken;
}

// Asks the window to close by the WM_DELETE_WINDOW message, as a window manager's close button
// does. True means that the server accepted the message; the program decides what follows, so the
// test must still wait for the window to go.
bool E2eTest::CloseAsWindowManager(std::uint32_t window)
{
    XConnection x(Display());
    if (!x.Ok())
        return false;
    xcb_connection_t* c = x.c;
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : 0;
        std::free(reply);
        return result;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 has the data treated as 32-bit values, matching the data32 fields set below.
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // A checked request waits for the server's answer, so the request has been carried out when this
    // returns.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event)));
    const bool sent = error == nullptr;
    std::free(error);
    return sent;
}

std::string HexId(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

// Counts newlines, so a last line without one is not counted: "a", a newline and "b" give 1.
int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Waits for the end before reading, so the standard error text is complete. A program still
// running after 10 s has no status and fails the first check.
void ExpectOneLineAndStatusOne(Process& fendra, const std::string& named)
{
    EXPECT_EQ(fendra.Wait(10s), 1) << "ended with status 1: " << fendra.Stderr();
    const std::string said = fendra.Stderr();
    EXPECT_EQ(CountLines(said), 1) << "one line on standard error: " << said;
    EXPECT_EQ(said.rfind("fendra: ", 0), 0u) << "the line starts with the program's name: " << said;
    EXPECT_NE(said.find(named), std::string::npos) << "the line names " << named << ": " << said;
}

// The largest difference of any one colour channel at any pixel: (10, 20, 30) against (12, 20, 25)
// gives 5. Images of different size give 255, the highest value possible, so they do not pass as
// similar.
int LargestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The share of pixels with some channel off by more than tolerance; a difference of exactly
// tolerance counts as equal. In a 100x100 picture 200 such pixels give 0.02. Both images must have
// the same size and not be empty, since b is read at a's coordinates and the count is divided by
// a's area.
double DifferingShare(const QImage& a, const QImage& b, int tolerance)
{
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++differing;
        }
    return static_cast<double>(differing) / (a.width() * a.height());
}

// Found beside this source file by the path the compiler was given, so the source tree must be
// present when the tests run.
std::filesystem::path DialogReferencePicture()
{
    return std::filesystem::path(__FILE__).parent_path() / "dialog_reference.png";
}

// Counts the pixels of the current pointer image that are not fully transparent: 0 means a pointer
// that cannot be seen, -1 that the image could not be had. It connects by DISPLAY, with a
// connection of its own.
int VisiblePointerPixels()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return -1;
    }
    // XFixes expects each client to state its version before other requests. The answer itself is
    // not needed, but it still has to be freed.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
    xcb_xfixes_get_cursor_image_reply_t* image =
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr);
    int visible = -1;
    if (image) {
        visible = 0;
        const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(image);
        const int count = xcb_xfixes_get_cursor_image_cursor_image_length(image);
        // The pixels are ARGB with alpha in the top 8 bits: 0x80000000 counts as visible,
        // 0x00ffffff does not.
        for (int i = 0; i < count; ++i)
            visible += (pixels[i] >> 24) != 0 ? 1 : 0;
        std::free(image);
    }
    xcb_disconnect(c);
    return visible;
}

} // namespace fendra::e2e
