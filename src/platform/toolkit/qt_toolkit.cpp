#include "platform/toolkit/qt_toolkit.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/compositor.h"
#include "platform/base/error.h"
#include "platform/base/process_end.h"
#include "platform/base/session_lock.h"
#include "platform/base/x11_connection.h"
#include "platform/toolkit/fixed_frame.h"
#include "platform/toolkit/settings_folder.h"


namespace fendra {

namespace {

// What the toolkit says while it comes up is held back until it is known whether it reached the
// display: "could not connect" chatter is no use to a user who gets the program's own line instead.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage>* heldMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void Emit(const HeldMessage& message)
{
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    if (previousHandler)
        previousHandler(message.type, context, message.text);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    HeldMessage message{type, context.category ? context.category : "", text};
    if (type == QtFatalMsg || !heldMessages) {
        // The toolkit ends the process after a fatal message: whatever was held goes out first.
        if (heldMessages)
            for (const HeldMessage& held : *heldMessages)
                Emit(held);
        Emit(message);
        return;
    }
    heldMessages->push_back(std::move(message));
}

class MessagesHeld {
public:
    MessagesHeld()
    {
        heldMessages = &messages_;
        previousHandler = qInstallMessageHandler(HoldMessage);
    }
    ~MessagesHeld()
    {
        qInstallMessageHandler(previousHandler);
        heldMessages = nullptr;
    }
    // Passes on what the toolkit said but its note that the session names no folder for its
    // run-time files (as under su or cron): it takes one of its own, which the program never uses, and
    // the note would be the only word of a command line that ends silently.
    void PassOn() const
    {
        for (const HeldMessage& held : messages_)
            if (!held.text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
                Emit(held);
    }

private:
    std::vector<HeldMessage> messages_;
};

// The platform the user asked the toolkit for, if any ("" for its default).
std::string ChosenPlatform()
{
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    return chosen ? chosen : "";
}

// Sets QT_QPA_PLATFORM while the toolkit comes up and puts the user's value back afterwards, so that
// the programs the saver starts (the web browser of the home-page link) see the user's own.
class PlatformChoice {
public:
    explicit PlatformChoice(const char* platforms) : hadOne_(std::getenv("QT_QPA_PLATFORM") != nullptr),
                                                     previous_(ChosenPlatform())
    {
        ::setenv("QT_QPA_PLATFORM", platforms, 1);
    }
    ~PlatformChoice()
    {
        if (hadOne_)
            ::setenv("QT_QPA_PLATFORM", previous_.c_str(), 1);
        else
            ::unsetenv("QT_QPA_PLATFORM");
    }

private:
    bool hadOne_;
    std::string previous_;
};

// The toolkit ends the program with a line of its own when its connection to the X server or to the
// Wayland compositor breaks; the program says it in its own words instead, and ends at once with the
// same status.
QtMessageHandler handlerBeforeWatch = nullptr;

void WatchForLostConnection(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("The X11 connection broke")))
        EndForLostWindowsConnection();
    if (text.startsWith(QLatin1String("The Wayland connection broke")))
        EndForLostCompositor("of the program's windows");
    static const QLatin1String kWaylandFault("The Wayland connection experienced a fatal error: ");
    if (text.startsWith(kWaylandFault))
        EndProcessSaying(("the connection of the program's windows to the Wayland compositor \"" + CompositorName() +
                          "\" failed: " + text.mid(kWaylandFault.size()).toStdString())
                             .c_str());
    if (handlerBeforeWatch)
        handlerBeforeWatch(type, context, text);
}

} // namespace

QtToolkit::QtToolkit(int argc, char** argv) : argc_(argc), argv_(argv), texts_(EnvironmentTranslation())
{
    static char fallbackName[] = "Fendra";
    toolkitArgv_[0] = argc > 0 && argv[0] ? argv[0] : fallbackName;
    Randomize();
}

QtToolkit::~QtToolkit() = default;

std::string QtToolkit::CommandLine()
{
    // The system passes the saver's command line as separate words ("/p", "1234"); the program reads
    // it as the one text the old platform gave it.
    std::string line;
    for (int i = 1; i < argc_; ++i) {
        if (i > 1)
            line += ' ';
        line += argv_[i];
    }
    return line;
}

std::string QtToolkit::ProgramFolder()
{
    std::error_code error;
    // The program's own file, through any links that point at it.
    const auto exe = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        Fail("App.Path", error.message());
    return exe.parent_path().string();
}

std::string QtToolkit::AppPath()
{
    // An install says so by a marker file beside the program (see settings_folder.h) rather than by
    // the folder it went to: `cmake --install` may put it under any prefix, and the same program file
    // copied alone anywhere must still keep its settings beside itself.
    const std::string programDir = ProgramFolder();
    const bool installed = IsInstalledProgram(programDir);
    const bool writable = ::access(programDir.c_str(), W_OK | X_OK) == 0;
    if (!installed && writable)
        return programDir;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    const std::string folder =
        SettingsFolder(programDir, installed, writable, UserSettingsFolder(std::getenv("XDG_CONFIG_HOME"), home));
    if (folder.empty())
        Fail("App.Path", "$HOME\n" + Translate("SettingsFolder", "設定を置くﾎｰﾑﾌｫﾙﾀﾞがありません。"));
    return folder;
}

std::string QtToolkit::DefaultsPath()
{
    const std::string programDir = ProgramFolder();
    return DefaultsFolder(programDir, AppPath());
}

void QtToolkit::MakeAppPath()
{
    // The program's own folder, where the user may write, is used as it is; only the user's own
    // settings folder is made, and checked to be the user's alone.
    const std::string folder = AppPath();
    if (folder == ProgramFolder())
        return;
    try {
        MakeSettingsFolder(folder);
    } catch (const HostError& error) {
        // The folder's name stays as it is; each reason below it is given in the user's language.
        std::istringstream lines(error.Why());
        std::string why;
        bool first = true;
        for (std::string line; std::getline(lines, line); first = false)
            why += (first ? "" : "\n") + (first ? line : Translate("SettingsFolder", line.c_str()));
        Fail(error.Call(), why);
    }
}

void QtToolkit::WriteStandardOutput(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void QtToolkit::WriteStandardError(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void QtToolkit::End(int status)
{
    EndProcess(status);
}

float QtToolkit::Rnd()
{
    // 24 random bits give every float in [0, 1) with that spacing, and never 1.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

void QtToolkit::Randomize()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32), static_cast<unsigned>(wall)};
    random_.seed(seed);
}

int QtToolkit::OpenForInput(const std::string& path)
{
    // Non-blocking, so that a named pipe in place of a file cannot hold the program up waiting for a
    // writer; only a regular file counts as a file to read: a directory, a pipe or a device does not.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        Fail("Open", path + ": cannot be opened for reading");
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail("Open", path + ": is not a file");
    }
    const int number = nextFileNumber_++;
    files_[number] = fd;
    return number;
}

std::int64_t QtToolkit::FileLen(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        Fail("FileLen", path + ": file not found");
    return static_cast<std::int64_t>(info.st_size);
}

void QtToolkit::Close(int fileNumber)
{
    const auto it = files_.find(fileNumber);
    if (it == files_.end())
        Fail("Close", "bad file number");
    ::close(it->second);
    files_.erase(it);
}

std::string QtToolkit::Translate(const char* context, const char* sourceText)
{
    return texts_.Translate(context, sourceText);
}

int QtToolkit::MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    Application();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(prompt),
                    QMessageBox::Ok);
    if ((buttons & 0x70) == vbExclamation)
        box.setIcon(QMessageBox::Warning);
    // A message box has a caption and a close box only, as the dialog does.
    AskForAFixedFrame(static_cast<xcb_window_t>(box.winId()));
    box.exec();
    return 1; // vbOK
}

void QtToolkit::DoEvents()
{
    if (app_)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int QtToolkit::TwipsPerPixelX()
{
    Application();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return std::max(1, static_cast<int>(1440.0 / dpi + 0.5));
}

int QtToolkit::TwipsPerPixelY()
{
    Application();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return std::max(1, static_cast<int>(1440.0 / dpi + 0.5));
}

int QtToolkit::ScreenWidth()
{
    Application();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? screen->geometry().width() : 640) * TwipsPerPixelX();
}

int QtToolkit::ScreenHeight()
{
    Application();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return (screen ? screen->geometry().height() : 480) * TwipsPerPixelY();
}

void QtToolkit::SetScreenPointer(ScreenPointer pointer)
{
    Application();
    QGuiApplication::restoreOverrideCursor();
    if (pointer == ScreenPointer::Wait)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

std::unique_ptr<QTranslator> ToolkitTranslation(const QLocale& locale)
{
    auto translation = std::make_unique<QTranslator>();
    if (!translation->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translation;
}

void QtToolkit::BringUp()
{
    if (app_)
        return;
    const std::string chosen = ChosenPlatform();
    if (chosen == "wayland") {
        // The toolkit's Wayland platform is a package of its own (Debian's qt6-wayland), which may be
        // missing: the minimal platform stands behind it, so that the program says what is missing
        // rather than the toolkit aborting.
        MessagesHeld held;
        {
            const PlatformChoice platforms("wayland;minimal");
            app_ = std::make_unique<QApplication>(toolkitArgc_, toolkitArgv_);
        }
        onDisplay_ = QGuiApplication::platformName() == QLatin1String("wayland");
        waylandPlatformMissing_ = !onDisplay_;
        if (onDisplay_)
            held.PassOn();
    } else if (!chosen.empty() && chosen != "xcb") {
        // Another of the toolkit's platforms (offscreen in the tests) needs no X server.
        app_ = std::make_unique<QApplication>(toolkitArgc_, toolkitArgv_);
        onDisplay_ = true;
    } else {
        // The toolkit's own connection is the program's first connection to the X server, and it is
        // also the test whether the display can be reached: no connection is opened before it, since
        // closing one would reset a server that has no other client, just as the toolkit connects.
        // (The frames' own connection is opened later, beside it, and closed before it.)
        // The minimal platform stands behind X so that a display that cannot be reached ends the
        // program with its own line rather than the toolkit's abort.
        const char* display = std::getenv("DISPLAY");
        const bool displayNamed = display && *display;
        // A connection can still be cut while the server resets after another program's last
        // client left; the connection is then tried again, a few times in a short while.
        constexpr int kTries = 5;
        for (int attempt = 1; attempt <= kTries && !onDisplay_; ++attempt) {
            if (attempt > 1) {
                app_.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
            }
            MessagesHeld held;
            {
                const PlatformChoice platforms("xcb;minimal");
                app_ = std::make_unique<QApplication>(toolkitArgc_, toolkitArgv_);
            }
            onDisplay_ = QGuiApplication::platformName() == QLatin1String("xcb");
            if (onDisplay_)
                held.PassOn();
            if (!displayNamed)
                break;
        }
    }
    if (onDisplay_ && !handlerBeforeWatch)
        handlerBeforeWatch = qInstallMessageHandler(WatchForLostConnection);
    // The user's language for what the toolkit itself shows, as the system's own dialogs would.
    // The file dialog's own texts follow the program's language where it has a translation.
    translation_ = ToolkitTranslation(texts_.Language().empty() ? QLocale() : QLocale(QString::fromStdString(texts_.Language())));
    if (translation_)
        QCoreApplication::installTranslator(translation_.get());
}

xcb_connection_t* QtToolkit::XConnection()
{
    BringUp();
    return onDisplay_ ? ToolkitXConnection() : nullptr;
}

QApplication& QtToolkit::Application()
{
    BringUp();
    if (!onDisplay_) {
        const char* display = std::getenv("DISPLAY");
        if (WaylandDisplayNamed() && !(display && *display) && !WaylandCompositorAnswers())
            WriteStandardError("fendra: the Wayland compositor \"" + CompositorName() +
                               "\" does not answer, and there is no X display (DISPLAY is not set).\n");
        else if (waylandPlatformMissing_)
            WriteStandardError("fendra: the window toolkit's Wayland platform is not installed (Debian package "
                               "qt6-wayland).\n");
        else if (WaylandDisplayNamed() && !(display && *display))
            WriteStandardError("fendra: this needs an X11 window, and this Wayland session has no X display "
                               "(DISPLAY is not set).\n");
        else
            WriteStandardError(std::string("fendra: cannot open the X display \"") + (display ? display : "") +
                               "\"; a window needs one.\n");
        End(1);
    }
    return *app_;
}

int QtToolkit::RunEventLoop()
{
    return app_ ? QApplication::exec() : 0;
}

std::unique_ptr<WindowToolkit> MakeWindowToolkit(int argc, char** argv)
{
    return std::make_unique<QtToolkit>(argc, argv);
}

} // namespace fendra
