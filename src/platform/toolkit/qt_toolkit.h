#pragma once
// The toolkit's process services over Qt and POSIX.

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/toolkit/qt_translation.h"
#include "platform/toolkit/window_toolkit.h"

class QApplication;
class QLocale;
class QTranslator;
struct xcb_connection_t;

namespace fendra {

// The toolkit's own texts (the file dialog's labels and buttons) in the language of `locale`, from the
// translations installed with Qt; null when there are none for it.
std::unique_ptr<QTranslator> ToolkitTranslation(const QLocale& locale);

class QtToolkit final : public WindowToolkit {
public:
    QtToolkit(int argc, char** argv);
    ~QtToolkit() override;

    std::string CommandLine() override;
    std::string AppPath() override;
    std::string DefaultsPath() override;
    void MakeAppPath() override;
    using Toolkit::End;
    [[noreturn]] void End(int status) override;

    float Rnd() override;
    void Randomize() override;

    int OpenForInput(const std::string& path) override;
    std::int64_t FileLen(const std::string& path) override;
    void Close(int fileNumber) override;

    void WriteStandardOutput(const std::string& text) override;
    void WriteStandardError(const std::string& text) override;

    std::string Translate(const char* context, const char* sourceText) override;
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    void DoEvents() override;

    int TwipsPerPixelX() override;
    int TwipsPerPixelY() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void SetScreenPointer(ScreenPointer pointer) override;

    // The window toolkit comes up on first use (see StartUp).
    QApplication& Application();
    void StartUp() override { Application(); }
    xcb_connection_t* XConnection() override;
    int RunEventLoop() override;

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
    // The Wayland platform was asked for and the toolkit has none.
    bool waylandPlatformMissing_ = false;
    std::unique_ptr<QTranslator> translation_; // goes before the application
    QtTranslation texts_;
    std::mt19937 random_;
    std::map<int, int> files_; // file number -> descriptor
    int nextFileNumber_ = 1;
};

} // namespace fendra
