#pragma once
// The toolkit's process services over Qt and POSIX.

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/toolkit/toolkit.h"

class QApplication;
class QLocale;
class QTranslator;
struct xcb_connection_t;

namespace fendra {

// The toolkit's own texts (the file dialog's labels and buttons) in the language of `locale`, from the
// translations installed with Qt; null when there are none for it.
std::unique_ptr<QTranslator> ToolkitTranslation(const QLocale& locale);

class QtToolkit final : public Toolkit {
public:
    QtToolkit(int argc, char** argv);
    ~QtToolkit() override;

    std::string CommandLine() override;
    std::string AppPath() override;
    void MakeAppPath() override;
    [[noreturn]] void End() override;

    float Rnd() override;
    void Randomize() override;

    int OpenForInput(const std::string& path) override;
    std::int64_t FileLen(const std::string& path) override;
    void Close(int fileNumber) override;
    void Kill(const std::string& path) override;

    void WriteStandardOutput(const std::string& text) override;
    void WriteStandardError(const std::string& text) override;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    void DoEvents() override;

    int TwipsPerPixelX() override;
    int TwipsPerPixelY() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void SetScreenPointer(ScreenPointer pointer) override;

    // The window toolkit comes up on first use. Without a display to talk to, the program cannot show
    // any window: it says so in one line on stderr and ends with status 1.
    QApplication& Application();
    // The toolkit's connection to the X server, the one the whole program shares; it brings the
    // toolkit up if need be. Null without a display (nothing is said then: a look-up finds nothing).
    xcb_connection_t* XConnection();
    // Runs the event dispatch until the last window has gone; returns the exit status.
    int RunEventLoop();

private:
    // The folder that holds the program file.
    static std::string ProgramFolder();
    // Brings the toolkit up on the display if it can be reached, on no display otherwise.
    void BringUp();

    int argc_;
    char** argv_;
    // The toolkit is given the program's name alone, so that no argument of the program is ever taken
    // as one of its own options ("-platform", "-style"); it keeps a reference to the count.
    int toolkitArgc_ = 1;
    char* toolkitArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
    bool onDisplay_ = false;
    std::unique_ptr<QTranslator> translation_; // goes before the application
    std::mt19937 random_;
    std::map<int, int> files_; // file number -> descriptor
    int nextFileNumber_ = 1;
};

} // namespace fendra
