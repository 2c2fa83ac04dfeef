// A stand-in for the display-settings window that holds a screen saver's preview, for the tests of
// the Windows program under Wine: it opens a window holding a borderless child of the size asked for
// (the settings window's little monitor) and writes the child's handle on the first line of its
// output; then it reports the preview it finds inside that ("child <left> <top> <width> <height>
// <visible>", in the monitor's coordinates), and closes after the time asked for ("closed").
//   preview_host.exe <width> <height> <seconds>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ReportChild(HWND host)
{
    const HWND child = FindWindowExW(host, nullptr, nullptr, L"Preview Window");
    if (!child)
        return;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&r), 2);
    std::printf("child %ld %ld %ld %ld %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                IsWindowVisible(child) ? 1 : 0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int width = argc > 1 ? std::atoi(argv[1]) : 152;
    const int height = argc > 2 ? std::atoi(argv[2]) : 112;
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"FendraPreviewHost";
    RegisterClassW(&windowClass);
    RECT frame{0, 0, width, height};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    const HWND host = CreateWindowW(L"FendraPreviewHost", L"Fendra preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                                    10, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
    const HWND monitor = CreateWindowW(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, host, nullptr,
                                       windowClass.hInstance, nullptr);
    std::printf("%lld\n", static_cast<long long>(reinterpret_cast<std::intptr_t>(monitor)));
    std::fflush(stdout);
    SetTimer(host, 1, 200, nullptr);
    const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == host) {
            ReportChild(monitor);
            if (GetTickCount() >= end) {
                std::printf("closed\n");
                std::fflush(stdout);
                DestroyWindow(host);
            }
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
