// Fendra_P: "設定" writes the five settings and prepares the two pictures the saver shows.

#include <string>

#include "dialog/fendra_p.h"
#include "dialog/picture_file.h"
#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/pictures/picture_saver.h"
#include "platform/toolkit/gdi.h"
#include "platform/toolkit/toolkit.h"
#include "process/captions.h"
#include "process/context.h"
#include "settings/settings.h"

namespace fendra {

namespace {

std::string SettingsFileTooLargeMessage(Toolkit& toolkit, const std::string& iniFile)
{
    return iniFile + "\n\n" +
           toolkit.Translate("Fendra_P", "設定ﾌｧｲﾙが大きすぎるため、設定を保存できません。\n何も変更していません。");
}

// Where "設定" writes: the settings file and the two prepared pictures, all in the program's folder.
struct AppliedFiles {
    std::string settings;
    std::string objPicture;
    std::string backPicture;
};

void WriteSettingsAndPictures(Fendra_P& dialog, const Context& ctx, const AppliedFiles& files)
{
    const SettingsRecord& settings = ctx.Settings;
    const std::string& iniFile = files.settings;

    // A path is written so that it reads back as itself, blanks at its ends included.
    Skip([&] { WriteIni(ctx, kSection, kFileObjKey, PathValue(dialog.lbl_Path[0]->Caption()), iniFile); });
    Skip([&] { WriteIni(ctx, kSection, kFileBackKey, PathValue(dialog.lbl_Path[1]->Caption()), iniFile); });
    Skip([&] { WriteIni(ctx, kSection, kObjKey, NumberText(settings.Obj), iniFile); });
    Skip([&] { WriteIni(ctx, kSection, kBackKey, NumberText(settings.Back), iniFile); });
    Skip([&] { WriteIni(ctx, kSection, kMaxKey, NumberText(dialog.VS_Max->Value()), iniFile); });

    // A choice outside its row (only from a hand-edited settings file) has no preview box: nothing is
    // written for that row and the previous picture stays.
    Skip([&] {
        if (settings.Obj >= 0 && settings.Obj <= 2)
            SavePicture(dialog.Pic_Obj[settings.Obj]->Image(), files.objPicture);
    });
    Skip([&] {
        if (settings.Back >= 1 && settings.Back <= 3)
            SavePicture(dialog.sPic[settings.Back]->Image(), files.backPicture);
    });
    Skip([&] {
        if (settings.Back != 0)
            return;
        dialog.Pic_Dumy->Resize(kBackPictureWidth, kBackPictureHeight);
        // When the user's background can no longer be loaded, nothing is written for it: the
        // previous prepared background stays rather than a picture of whatever was loaded last.
        dialog.Pic_Orgn->SetPicture(LoadPictureFile(dialog.lbl_Path[1]->Caption(), 1));
        const std::int32_t w = CInt32(dialog.Pic_Orgn->ScaleWidth());
        const std::int32_t h = CInt32(dialog.Pic_Orgn->ScaleHeight());
        SetStretchBltMode(dialog.Pic_Dumy->hDC(), COLORONCOLOR);
        // A stretch that did not happen would leave the scratch box's old content to be saved.
        if (!StretchBlt(dialog.Pic_Dumy->hDC(), 0, 0, kBackPictureWidth, kBackPictureHeight, dialog.Pic_Orgn->hDC(), 0,
                        0, w, h, SRCCOPY))
            return;
        dialog.Pic_Dumy->Refresh();
        SavePicture(dialog.Pic_Dumy->Image(), files.backPicture);
    });
}

} // namespace

// Every step runs on its own: a write or save that fails has no effect and the next step still runs,
// and the dialog closes in any case. Nothing is shown to the user.
//
// The prepared pictures are never deleted first. Each one is written beside its final name and
// renamed over it, so the old picture stays until the new one is complete; a save that fails leaves
// the previous picture, and the saver can still start.
//
// A settings file too large to take the five settings would take some of them or none, and the
// pictures would then disagree with the settings. Such a file refuses the whole apply: nothing is
// written, the user is told, and the dialog stays open, so that the choices are not lost.
void Fendra_P::CmdSetClick()
{
    AppliedFiles files;
    // Without the program's folder there is nowhere to write; the dialog still closes. The user's own
    // settings folder comes into being here, on the first apply.
    if (Skip([&] {
            ctx_.toolkit.MakeAppPath();
            files = {SettingsFilePath(ctx_), ProgramFilePath(ctx_, kObjPictureFileName),
                     ProgramFilePath(ctx_, kBackPictureFileName)};
        })) {
        if (!SettingsFileTakesApply(ctx_, files.settings)) {
            Skip([&] {
                ctx_.toolkit.MsgBox(SettingsFileTooLargeMessage(ctx_.toolkit, files.settings),
                                    vbOKOnly + vbExclamation, kMessageBoxCaption);
            });
            return;
        }
        WriteSettingsAndPictures(*this, ctx_, files);
    }
    Skip([&] { Unload(); });
}

} // namespace fendra
