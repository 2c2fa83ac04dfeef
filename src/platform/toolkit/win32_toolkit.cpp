#include "platform/toolkit/win32_toolkit.h"

#include "platform/base/win32_api.h"

#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/base/error.h"
#include "platform/base/process_end.h"
#include "platform/base/win32_text.h"
#include "platform/toolkit/win32_language.h"

namespace fendra {

namespace {

constexpr int kDefaultDpi = 96;

std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            Fail("App.Path", "the program's own file is unknown");
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

// Whether the user may create files in `folder`: the only sure test on this system is to make one.
bool FolderWritable(const std::wstring& folder)
{
    const std::wstring probe = folder + L"\\Fendra.write-test";
    const HANDLE handle = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(handle);
    return true;
}

// %APPDATA%\Fendra: where a program installed to a folder the user cannot write (screen savers often
// live in the system folder) keeps its settings.
std::wstring UserFolder()
{
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)))
        return {};
    return std::wstring(appData) + L"\\Fendra";
}

int Dpi(int which)
{
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, which) : kDefaultDpi;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

int Twips(int dpi) { return std::max(1, static_cast<int>(1440.0 / dpi + 0.5)); }

} // namespace

Win32Toolkit::Win32Toolkit() : texts_(UserTranslation()) { Randomize(); }

std::string Win32Toolkit::CommandLine()
{
    // The system passes the whole line as one text; the program's own path comes first, quoted when
    // it holds blanks, and the program reads what follows it.
    const std::wstring_view line = ::GetCommandLineW();
    std::size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        const std::size_t close = line.find(L'"', 1);
        at = close == std::wstring_view::npos ? line.size() : close + 1;
    } else {
        at = std::min(line.find_first_of(L" \t"), line.size());
    }
    while (at < line.size() && (line[at] == L' ' || line[at] == L'\t'))
        ++at;
    return Utf8(line.substr(at));
}

std::string Win32Toolkit::AppPath()
{
    const std::wstring programFolder = ProgramFolder();
    if (FolderWritable(programFolder))
        return Utf8(programFolder);
    const std::wstring user = UserFolder();
    return Utf8(user.empty() ? programFolder : user);
}

std::string Win32Toolkit::DefaultsPath()
{
    const std::string programFolder = Utf8(ProgramFolder());
    return AppPath() == programFolder ? std::string() : programFolder;
}

void Win32Toolkit::MakeAppPath()
{
    const std::wstring folder = Wide(AppPath());
    if (::CreateDirectoryW(folder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
    }
    Fail("MkDir", Utf8(folder) + ": cannot be made");
}

void Win32Toolkit::End(int status)
{
    EndProcess(status);
}

float Win32Toolkit::Rnd()
{
    // 24 random bits give every float in [0, 1) with that spacing, and never 1.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

void Win32Toolkit::Randomize()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32), static_cast<unsigned>(wall)};
    random_.seed(seed);
}

int Win32Toolkit::OpenForInput(const std::string& path)
{
    // Only a file on a disk counts as a file to read: a folder cannot be opened this way, and a pipe
    // or a device is refused.
    const HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        Fail("Open", path + ": cannot be opened for reading");
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        Fail("Open", path + ": is not a file");
    }
    const int number = nextFileNumber_++;
    files_[number] = handle;
    return number;
}

std::int64_t Win32Toolkit::FileLen(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
        Fail("FileLen", path + ": file not found");
    return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

void Win32Toolkit::Close(int fileNumber)
{
    const auto it = files_.find(fileNumber);
    if (it == files_.end())
        Fail("Close", "bad file number");
    ::CloseHandle(it->second);
    files_.erase(it);
}

void Win32Toolkit::WriteStandardOutput(const std::string& text)
{
    // A GUI program has no standard output of its own unless it was redirected (a file, a pipe).
    // Started from a console, the text goes to that console, in its own characters; started from
    // Explorer or the Run box, there is none, and a message box shows it.
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE && ::GetFileType(output) != FILE_TYPE_UNKNOWN) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return;
    }
    const std::wstring wide = Wide(text);
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            // The console's prompt came back when the program started: the text begins on a line of its own.
            ::WriteConsoleW(console, L"\r\n", 2, &written, nullptr);
            ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
            ::CloseHandle(console);
            ::FreeConsole();
            return;
        }
        ::FreeConsole();
    }
    ::MessageBoxW(nullptr, wide.c_str(), L"Fendra", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void Win32Toolkit::WriteStandardError(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

std::string Win32Toolkit::Translate(const char* context, const char* sourceText)
{
    return texts_.Translate(context, sourceText);
}

int Win32Toolkit::MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    UINT style = MB_OK;
    if ((buttons & 0x70) == vbExclamation)
        style |= MB_ICONEXCLAMATION;
    // Over the active window of the program, if it has one, as the old toolkit's message box was.
    return ::MessageBoxW(::GetActiveWindow(), Wide(prompt).c_str(), Wide(title).c_str(), style | MB_SETFOREGROUND);
}

void Win32Toolkit::DoEvents()
{
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit request belongs to the event dispatch that called us, if any.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

int Win32Toolkit::TwipsPerPixelX() { return Twips(Dpi(LOGPIXELSX)); }
int Win32Toolkit::TwipsPerPixelY() { return Twips(Dpi(LOGPIXELSY)); }
int Win32Toolkit::ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN) * TwipsPerPixelX(); }
int Win32Toolkit::ScreenHeight() { return ::GetSystemMetrics(SM_CYSCREEN) * TwipsPerPixelY(); }

void Win32Toolkit::SetScreenPointer(ScreenPointer pointer)
{
    ::SetCursor(::LoadCursorW(nullptr, pointer == ScreenPointer::Wait ? IDC_WAIT : IDC_ARROW));
}

void Win32Toolkit::StartUp()
{
    if (started_)
        return;
    started_ = true;
    // The saver's window covers the screen's real pixels and the dialog lays itself out in them; the
    // system is not to scale the program's windows behind its back.
    ::SetProcessDPIAware();
}

int Win32Toolkit::RunEventLoop()
{
    MSG message{};
    int got = 0;
    while ((got = ::GetMessageW(&message, nullptr, 0, 0)) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

std::unique_ptr<WindowToolkit> MakeWindowToolkit(int, char**) { return std::make_unique<Win32Toolkit>(); }

} // namespace fendra
