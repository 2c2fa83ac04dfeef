// Fendra_P: "設定" writes the five settings and prepares the two pictures the saver shows.

#include <string>

#include "dialog/fendra_p.h"
#include "dialog/picture_file.h"
#include "platform/base/error.h"
#include "platform/base/file_replacement.h"
#include "platform/base/numbers.h"
#include "platform/pictures/picture_saver.h"
#include "platform/system/profile_file.h"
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

// What the dialog says when one of the three files cannot be prepared: the file, and that nothing
// was changed.
std::string CannotWriteMessage(Toolkit& toolkit, const std::string& file)
{
    return file + "\n\n" +
           toolkit.Translate("Fendra_P", "このﾌｧｲﾙに書き込めないため、設定を保存できません。\n何も変更していません。");
}

// What the dialog says when the settings folder cannot be used: the folder and why.
std::string FolderMessage(Toolkit& toolkit, const std::string& why)
{
    return why + "\n\n" + toolkit.Translate("Fendra_P", "設定を保存できません。何も変更していません。");
}

// Where "設定" writes: the settings file and the two prepared pictures, all in the program's folder
// (for an installed program the user's own), never in the folder of defaults read in their place.
struct AppliedFiles {
    std::string settings;
    std::string objPicture;
    std::string backPicture;
};

// A file of the set that could not be prepared.
struct PrepareFailed {
    std::string file;
};

// Runs one preparing step; a failure names the file it was for.
template <class Step>
void Preparing(const std::string& file, Step&& step)
{
    try {
        step();
    } catch (const HostError&) {
        throw PrepareFailed{file};
    }
}

// The five settings, in their order, set in the settings file's text as WriteIni sets them.
std::string SettingsText(Fendra_P& dialog, const Context& ctx, const std::string& iniFile)
{
    const SettingsRecord& settings = ctx.Settings;
    std::string text = ReadSettingsFileText(iniFile);
    // A path is written so that it reads back as itself, blanks at its ends included.
    text = SetIniText(text, kSection, kFileObjKey, PathValue(dialog.lbl_Path[0]->Caption()));
    text = SetIniText(text, kSection, kFileBackKey, PathValue(dialog.lbl_Path[1]->Caption()));
    text = SetIniText(text, kSection, kObjKey, NumberText(settings.Obj));
    text = SetIniText(text, kSection, kBackKey, NumberText(settings.Back));
    text = SetIniText(text, kSection, kMaxKey, NumberText(dialog.VS_Max->Value()));
    return text;
}

// The user's background scaled to 512 x 384 in Pic_Dumy; false when the file can no longer be loaded
// or the stretch did not happen, and there is then nothing to write for it.
bool ScaleUserBackground(Fendra_P& dialog, const Context& ctx)
{
    return Skip([&] {
        dialog.Pic_Dumy->Resize(kBackPictureWidth, kBackPictureHeight);
        dialog.Pic_Orgn->SetPicture(LoadPictureFile(FileExistsName(ctx, dialog.lbl_Path[1]->Caption()), 1));
        const std::int32_t w = CInt32(dialog.Pic_Orgn->ScaleWidth());
        const std::int32_t h = CInt32(dialog.Pic_Orgn->ScaleHeight());
        SetStretchBltMode(dialog.Pic_Dumy->hDC(), COLORONCOLOR);
        // A stretch that did not happen would leave the scratch box's old content to be saved.
        if (!StretchBlt(dialog.Pic_Dumy->hDC(), 0, 0, kBackPictureWidth, kBackPictureHeight, dialog.Pic_Orgn->hDC(),
                        0, 0, w, h, SRCCOPY))
            Fail("StretchBlt", "the user's background could not be scaled");
        dialog.Pic_Dumy->Refresh();
    });
}

// Writes the settings file and the two pictures whole under names of their own, in this order;
// throws PrepareFailed for the first that cannot be written.
void PrepareSettingsAndPictures(Fendra_P& dialog, const Context& ctx, const AppliedFiles& files,
                                FileReplacements& replacements)
{
    const SettingsRecord& settings = ctx.Settings;
    Preparing(files.settings, [&] {
        replacements.Prepare(files.settings, ProfileFileBytes(SettingsText(dialog, ctx, files.settings)),
                             kProfileFileRules);
    });
    // A choice outside its row (only from a hand-edited settings file) has no preview box: nothing is
    // written for that row and the previous picture stays.
    if (settings.Obj >= 0 && settings.Obj <= 2)
        Preparing(files.objPicture,
                  [&] { PreparePicture(dialog.Pic_Obj[settings.Obj]->Image(), files.objPicture, replacements); });
    if (settings.Back >= 1 && settings.Back <= 3)
        Preparing(files.backPicture,
                  [&] { PreparePicture(dialog.sPic[settings.Back]->Image(), files.backPicture, replacements); });
    // When the user's background can no longer be loaded, nothing is written for it: the previous
    // prepared background stays rather than a picture of whatever was loaded last.
    if (settings.Back == 0 && ScaleUserBackground(dialog, ctx))
        Preparing(files.backPicture,
                  [&] { PreparePicture(dialog.Pic_Dumy->Image(), files.backPicture, replacements); });
}

} // namespace

// "設定" applies the whole set or nothing. The settings file and both pictures are first written
// whole under names of their own beside their targets and flushed to the disk; only then are they
// renamed over the three targets, one right after the other, so that a program stopped at any moment
// leaves the old set or the new one (or, in the moment between two renames, the first files of the
// new). No other file is touched.
//
// When one of the three cannot be written (a full disk, a settings file that is no file, a folder in a
// picture's place), none is replaced, nothing of the new files stays, and the user is told which
// file it was; the dialog stays open, so that the choices are not lost. So it is, too, for a settings
// file too large to take the five settings, and for a settings folder that cannot be used.
void Fendra_P::CmdSetClick()
{
    AppliedFiles files;
    try {
        // The user's own settings folder comes into being here, on the first apply.
        ctx_.toolkit.MakeAppPath();
        files = {SettingsFilePath(ctx_), ProgramFilePath(ctx_, kObjPictureFileName),
                 ProgramFilePath(ctx_, kBackPictureFileName)};
    } catch (const HostError& error) {
        Skip([&] {
            ctx_.toolkit.MsgBox(FolderMessage(ctx_.toolkit, error.Why()), vbOKOnly + vbExclamation, kMessageBoxCaption);
        });
        return;
    }
    if (!SettingsFileTakesApply(ctx_, files.settings)) {
        Skip([&] {
            ctx_.toolkit.MsgBox(SettingsFileTooLargeMessage(ctx_.toolkit, files.settings), vbOKOnly + vbExclamation,
                                kMessageBoxCaption);
        });
        return;
    }
    std::string message;
    FileReplacements replacements;
    try {
        PrepareSettingsAndPictures(*this, ctx_, files, replacements);
        replacements.Commit();
    } catch (const PrepareFailed& prepare) {
        message = CannotWriteMessage(ctx_.toolkit, prepare.file);
    } catch (const HostError& error) {
        // A file that could not take its place: the error names it.
        message = CannotWriteMessage(ctx_.toolkit, error.Why());
    }
    if (!message.empty()) {
        replacements.Discard();
        Skip([&] { ctx_.toolkit.MsgBox(message, vbOKOnly + vbExclamation, kMessageBoxCaption); });
        return;
    }
    Skip([&] { Unload(); });
}

} // namespace fendra
