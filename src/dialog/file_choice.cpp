// Fendra_P: choosing an image file of the user's own for a row.

#include <string>

#include "dialog/fendra_p.h"
#include "dialog/picture_file.h"
#include "platform/base/error.h"
#include "platform/system/system.h"
#include "platform/toolkit/toolkit.h"
#include "process/captions.h"
#include "process/context.h"
#include "settings/settings.h"

namespace fendra {

namespace {

constexpr std::uint32_t kPathBuffer = 255;

// The file types offered: first, and chosen unless the user picks the other, the four formats the
// program has always read; then every kind of file the picture loader reads.
std::string ImageFilter(Toolkit& toolkit)
{
    using namespace std::string_literals;
    return toolkit.Translate("Fendra_P", "画像ﾌｧｲﾙ (bmp gif jpg wmf)") + "\0*.bmp;*.gif;*.jpg;*.wmf\0"s +
           toolkit.Translate("Fendra_P", "読み込める画像ﾌｧｲﾙ (bmp gif jpg jpeg png wmf)") +
           "\0*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.wmf\0\0"s;
}

// The open-file request: the file types above, no initial folder, no options.
OPENFILENAME ImageFileRequest(Toolkit& toolkit, Hwnd owner)
{
    OPENFILENAME request;
    request.lStructSize = 76;
    request.hwndOwner = owner;
    // This host has no instance handles; the file dialog needs none.
    request.hInstance = 0;
    request.lpstrFilter = ImageFilter(toolkit);
    request.lpstrCustomFilter.clear();
    request.nMaxCustFilter = 0;
    request.nFilterIndex = 0;
    request.lpstrFile.assign(kPathBuffer, '\0');
    request.nMaxFile = kPathBuffer;
    request.lpstrFileTitle.assign(kPathBuffer, '\0');
    request.nMaxFileTitle = kPathBuffer;
    request.lpstrInitialDir = nullptr;
    request.lpstrTitle = toolkit.Translate("Fendra_P", "画像ﾌｧｲﾙを開く");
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
    OPENFILENAME request = ImageFileRequest(ctx_.toolkit, owner);
    std::int32_t chosen = 0;
    // A cancelled or failing file dialog changes nothing.
    if (!Skip([&] { chosen = ctx_.system.GetOpenFileNameA(request); }) || chosen == 0)
        return;
    const std::string path = request.lpstrFile.substr(0, request.lpstrFile.find('\0'));
    // A file that cannot be read as a picture is never taken: the user is told at once, and the row
    // keeps the path, the preview and the choice it had.
    Image picture;
    if (!Skip([&] { picture = LoadPictureFile(FileExistsName(ctx_, path), row); }) || picture.IsNull()) {
        Skip([&] {
            ctx_.toolkit.MsgBox(UnreadablePictureMessage(ctx_.toolkit, path), vbOKOnly + vbExclamation,
                                kMessageBoxCaption);
        });
        return;
    }
    ctx_.Settings.File(row) = path;
    Skip([&] { ShowPreview(row, picture); });
    Skip([&] { SelectChoice(row, 0); });
}

} // namespace fendra
