#pragma once
// The toolkit's process services over Win32.

#include <map>
#include <random>
#include <string>

#include "platform/toolkit/translation_table.h"
#include "platform/toolkit/window_toolkit.h"

namespace fendra {

class Win32Toolkit final : public WindowToolkit {
public:
    Win32Toolkit();

    std::string CommandLine() override;
    std::string AppPath() override;
    std::string DefaultsPath() override;
    void MakeAppPath() override;
    char PathSeparator() override { return '\\'; }
    using Toolkit::End;
    [[noreturn]] void End(int status) override;

    float Rnd() override;
    void Randomize() override;

    int OpenForInput(const std::string& path) override;
    std::int64_t FileLen(const std::string& path) override;
    void Close(int fileNumber) override;

    void WriteStandardOutput(const std::string& text) override;
    void WriteStandardError(const std::string& text) override;
    // In the user's interface language, from the translations compiled into the program.
    std::string Translate(const char* context, const char* sourceText) override;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override;
    void DoEvents() override;

    int TwipsPerPixelX() override;
    int TwipsPerPixelY() override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    void SetScreenPointer(ScreenPointer pointer) override;

    void StartUp() override;
    // There is no X server on Windows.
    xcb_connection_t* XConnection() override { return nullptr; }
    int RunEventLoop() override;

private:
    std::mt19937 random_;
    std::map<int, void*> files_; // file number -> the system's file handle
    int nextFileNumber_ = 1;
    bool started_ = false;
    TableTranslation texts_;
};

} // namespace fendra
