// The file-open dialog and the shell: the system's own.

#include "platform/base/win32_api.h"


#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/win32_handle.h"
#include "platform/system/win32_system.h"
#include "platform/base/win32_text.h"

namespace fendra {

namespace {

std::wstring CWide(std::string_view text) { return Wide(text.substr(0, text.find('\0'))); }

// The filter list keeps its NULs: description and pattern pairs, the list ended by a second NUL.
std::wstring WideFilter(std::string_view filter)
{
    std::wstring wide;
    std::size_t at = 0;
    while (at < filter.size() && filter[at] != '\0') {
        const std::size_t end = std::min(filter.find('\0', at), filter.size());
        wide += Wide(filter.substr(at, end - at));
        wide += L'\0';
        at = end + 1;
    }
    wide += L'\0';
    return wide;
}

} // namespace

std::int32_t Win32System::GetOpenFileNameA(OPENFILENAME& request)
{
    const std::wstring filter = WideFilter(request.lpstrFilter);
    const std::wstring title = CWide(request.lpstrTitle);
    const std::wstring initialDir = request.lpstrInitialDir ? Wide(request.lpstrInitialDir) : std::wstring();
    // The chosen path fills a wide buffer as long as the caller's; it comes back as UTF-8, cut to
    // whole characters within the caller's size.
    const std::size_t size = std::max<std::size_t>(request.nMaxFile, 1);
    std::vector<wchar_t> file(size + 1, L'\0');
    const std::wstring start = CWide(request.lpstrFile);
    std::copy_n(start.begin(), std::min(start.size(), size - 1), file.begin());

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    // Under Wine 8 a file dialog owned by the settings dialog was seen left unpainted (black); the
    // dialog is shown unowned instead, its would-be owner disabled meanwhile, which keeps it modal.
    const HWND owner = ToHwnd(request.hwndOwner);
    ofn.hwndOwner = nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = request.nFilterIndex;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(size);
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    // The caller's hook and template are of the old platform's 32-bit kind; the flags that ask for
    // them are left out.
    ofn.Flags = request.Flags & ~static_cast<DWORD>(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE);
    const bool ownerEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerEnabled)
        ::EnableWindow(owner, FALSE);
    const BOOL chosen = ::GetOpenFileNameW(&ofn);
    if (ownerEnabled) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    if (!chosen)
        return 0;
    std::string path = Utf8(file.data());
    if (path.size() + 1 > request.nMaxFile)
        path.clear();
    request.lpstrFile = path;
    request.lpstrFile.resize(request.nMaxFile, '\0');
    request.nFilterIndex = ofn.nFilterIndex;
    request.nFileOffset = static_cast<std::uint16_t>(Utf8(std::wstring_view(file.data(), ofn.nFileOffset)).size());
    request.nFileExtension =
        static_cast<std::uint16_t>(Utf8(std::wstring_view(file.data(), ofn.nFileExtension)).size());
    return 1;
}

std::intptr_t Win32System::ShellExecuteA(Hwnd owner, std::string_view operation, std::string_view file,
                                         std::string_view parameters, std::string_view directory, std::int32_t show)
{
    const std::wstring op = CWide(operation), target = CWide(file), args = CWide(parameters), dir = CWide(directory);
    const HINSTANCE result = ::ShellExecuteW(ToHwnd(owner), op.empty() ? nullptr : op.c_str(), target.c_str(),
                                             args.empty() ? nullptr : args.c_str(), dir.empty() ? nullptr : dir.c_str(),
                                             show);
    return reinterpret_cast<std::intptr_t>(result);
}

} // namespace fendra
