// Lists the texts of the visible top-level windows and of every window inside them, for the tests of
// the Windows program under Wine, whose controls are not X windows: each top-level window's title on a
// line of its own, then its children's non-empty texts, each on a line that begins with two blanks.
// The lines are UTF-8, and a line break inside a text is written as "\n".
//   window_texts.exe

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

void Write(const std::wstring& indent, const std::wstring& text)
{
    std::wstring line = indent;
    for (const wchar_t c : text)
        line += c == L'\n' ? std::wstring(L"\\n") : c == L'\r' ? std::wstring() : std::wstring(1, c);
    line += L'\n';
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), size, nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK WriteChild(HWND child, LPARAM)
{
    const std::wstring text = TextOf(child);
    if (!text.empty())
        Write(L"  ", text);
    return TRUE;
}

BOOL CALLBACK WriteTopLevel(HWND window, LPARAM)
{
    if (IsWindowVisible(window)) {
        Write(L"", TextOf(window));
        EnumChildWindows(window, WriteChild, 0);
    }
    return TRUE;
}

} // namespace

int main()
{
    // The bytes as they are: no carriage return before each line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    EnumWindows(WriteTopLevel, 0);
    std::fflush(stdout);
    return 0;
}
