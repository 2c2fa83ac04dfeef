// Fendra_P: choosing an image file of the user's own for a row.

#include <string>

#include "context.h"
#include "dialog/fendra_p.h"
#include "platform/base/error.h"
#include "platform/system/system.h"

namespace fendra {

namespace {

constexpr std::uint32_t kPathBuffer = 255;

// The open-file request: one file type, the four picture formats, no initial folder, no options.
OPENFILENAME ImageFileRequest(Hwnd owner)
{
    using namespace std::string_literals;
    OPENFILENAME request;
    request.lStructSize = 76;
    request.hwndOwner = owner;
    // This host has no instance handles; the file dialog needs none.
    request.hInstance = 0;
    request.lpstrFilter = "画像ﾌｧｲﾙ (bmp gif jpg wmf)\0*.bmp;*.gif;*.jpg;*.wmf\0\0"s;
    request.lpstrCustomFilter.clear();
    request.nMaxCustFilter = 0;
    request.nFilterIndex = 0;
    request.lpstrFile.assign(kPathBuffer, '\0');
    request.nMaxFile = kPathBuffer;
    request.lpstrFileTitle.assign(kPathBuffer, '\0');
    request.nMaxFileTitle = kPathBuffer;
    request.lpstrInitialDir = nullptr;
    request.lpstrTitle = "画像ﾌｧｲﾙを開く";
    request.Flags = 0;
    request.nFileOffset = 0;
    request.nFileExtension = 0;
    request.lpstrDefExt = nullptr;
    request.lCustData = 0;
    request.lpfnHook = nullptr;
    request.lpTemplateName = nullptr;
    return request;
}

} // namespace

void Fendra_P::CmdFileClick(int row)
{
    Hwnd owner = 0;
    Skip([&] { owner = hWnd(); });
    OPENFILENAME request = ImageFileRequest(owner);
    std::int32_t chosen = 0;
    // A cancelled or failing file dialog changes nothing.
    if (!Skip([&] { chosen = ctx_.system.GetOpenFileNameA(request); }) || chosen == 0)
        return;
    ctx_.Settings.File(row) = request.lpstrFile.substr(0, request.lpstrFile.find('\0'));
    Skip([&] { UpdatePreview(row); });
    // The user's file becomes the row's choice, also when it could not be shown.
    Skip([&] { SelectChoice(row, 0); });
}

} // namespace fendra
