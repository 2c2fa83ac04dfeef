#pragma once
// The forms toolkit's process services that the program relies on (windows live in their own
// classes). The Qt implementation is built by main; tests use the fake.

#include <cstdlib>
#include <cstdint>
#include <string>

namespace fendra {

inline constexpr int vbOKOnly = 0;
inline constexpr int vbExclamation = 48;

enum class ScreenPointer { Default, Wait };

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // The command line without the program's own path; may be empty.
    virtual std::string CommandLine() = 0;
    // The program's folder for its settings file and prepared pictures, without a trailing separator,
    // where the dialog writes them: the user's own settings folder for an installed program, and for
    // one whose folder the user cannot write; otherwise the directory that holds the program file.
    // Fails with HostError when there is no such folder (an installed program, a user without a home).
    virtual std::string AppPath() = 0;
    // The folder whose files are read in place of those missing from AppPath, without a trailing
    // separator: the directory that holds the program file, where an administrator may place default
    // settings and pictures, when AppPath is elsewhere; empty when there is no such folder.
    virtual std::string DefaultsPath() { return {}; }
    // Makes sure AppPath exists before anything is written there: the user's own settings folder is
    // created (mode 0700) the first time. Fails with HostError when it cannot be made.
    virtual void MakeAppPath() = 0;
    // Completes or gives up a "設定" cut short in AppPath between the renames of its files, so that
    // what is read next is one whole set (platform/base/replacement_journal.h). Never fails: a folder
    // that cannot be had or a journal that is not ours is left as it is.
    virtual void FinishInterruptedApply() {}
    // The separator that joins the program directory and a file name ("/" here).
    virtual char PathSeparator() { return '/'; }
    // Ends the process at once with `status`: no further handler of any window runs. It is the one way
    // the program ends at once, so that the leak check and the fakes see every such end.
    [[noreturn]] virtual void End(int status) = 0;
    // The end of a run that went as it should: status 0. (The compiler does not take a virtual call
    // for one that never returns; should an End ever return, the process still ends here.)
    [[noreturn]] void End()
    {
        End(0);
        std::abort();
    }

    // Uniform random numbers in [0, 1), and reseeding the generator from the clock.
    virtual float Rnd() = 0;
    virtual void Randomize() = 0;

    // Files, by file number: opening for reading fails with HostError when the file cannot be read or
    // is no regular file (a directory, a pipe, a device).
    virtual int OpenForInput(const std::string& path) = 0;
    virtual void Close(int fileNumber) = 0;
    // The size of a file in bytes; fails with HostError when there is no such file.
    virtual std::int64_t FileLen(const std::string& path) = 0;

    // Text for whoever started the program from a terminal: on standard output, or standard error.
    virtual void WriteStandardOutput(const std::string& text) = 0;
    virtual void WriteStandardError(const std::string& text) = 0;

    // The program's text `sourceText` in the user's language: its translation in `context`, or the
    // text itself. Every text the program shows goes through here, its context and source text
    // written out at the call, where lupdate finds them ("Languages" in docs/CONTRIBUTING.md).
    virtual std::string Translate(const char* context, const char* sourceText) = 0;

    // A modal message box; returns the button pressed.
    virtual int MsgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    // Processes all pending window events.
    virtual void DoEvents() = 0;

    // The screen in twips, and twips per pixel.
    virtual int TwipsPerPixelX() = 0;
    virtual int TwipsPerPixelY() = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The screen-wide mouse pointer.
    virtual void SetScreenPointer(ScreenPointer pointer) = 0;
};

} // namespace fendra
