// Fendra_P: loading, the previews of the user's files, the selection, the count and closing.

#include "dialog/fendra_p.h"

#include "dialog/dressing.h"
#include "dialog/picture_file.h"
#include "platform/base/error.h"
#include "platform/base/numbers.h"
#include "platform/system/system.h"
#include "platform/toolkit/gdi.h"
#include "platform/toolkit/toolkit.h"
#include "process/context.h"
#include "settings/settings.h"

namespace fendra {

void Fendra_P::Form_Load()
{
    Toolkit& tk = ctx_.toolkit;
    SettingsRecord& settings = ctx_.Settings;
    // The additions are fixed, whatever the desktop's own border and caption sizes.
    Skip([&] {
        SetWidth((Pic_B[0]->Width() + 6) * tk.TwipsPerPixelX());
        SetHeight((Pic_B[0]->Height() + 25) * tk.TwipsPerPixelY());
    });
    Skip([&] {
        SetLeft(CInt32(static_cast<double>(tk.ScreenWidth() - Width())) / 2);
        SetTop(CInt32(static_cast<double>(tk.ScreenHeight() - Height())) / 2);
    });
    Skip([&] {
        TileTexture(*Pic_B[0], *Pic_Mbl);
        TileTexture(*Pic_B[1], *Pic_Mbl);
    });
    Skip([&] {
        Pic_Obj[1]->SetPicture(oPic[1]->Image());
        Pic_Obj[2]->SetPicture(oPic[2]->Image());
    });
    Skip([&] {
        for (int k = 1; k <= 3; ++k) {
            SetStretchBltMode(Pic_Back[k]->hDC(), COLORONCOLOR);
            StretchBlt(Pic_Back[k]->hDC(), 0, 0, 85, 64, sPic[k]->hDC(), 0, 0, kBackPictureWidth, kBackPictureHeight,
                       SRCCOPY);
        }
    });
    Skip([&] { SetMarkers(0, settings.Obj); });
    Skip([&] { SetMarkers(1, settings.Back); });
    // A stored count outside 5 to 30 is refused and the bar keeps its own; the label shows the bar's
    // value in every case, also when the value did not change.
    Skip([&] { VS_Max->SetValue(settings.Max); });
    Skip([&] { VS_Max_Change(); });
    Skip([&] {
        for (int row = 0; row < 2; ++row) {
            lbl_Path[row]->SetCaption(settings.File(row));
            if (!settings.File(row).empty() && !UpdatePreview(row))
                DropUnreadableFile(row);
            if (settings.File(row).empty()) {
                Marker(row, 0).SetEnabled(false);
                ChoiceLabel(row, 0).SetEnabled(false);
            }
        }
    });
    Skip([&] {
        for (Control* control : std::initializer_list<Control*>{Cmd_File[0], Cmd_File[1], Cmd_Set, Cmd_Can, VS_Max})
            control->SetPointer(pointer_);
        for (int k = 0; k < 3; ++k) {
            Img_Obj[k]->SetPointer(pointer_);
            lbl_Obj[k]->SetPointer(pointer_);
        }
        for (int k = 0; k < 4; ++k) {
            Img_Back[k]->SetPointer(pointer_);
            lbl_Back[k]->SetPointer(pointer_);
        }
        lbl_URL->SetPointer(pointer_);
    });
    Skip([&] {
        for (int k = 0; k <= 3; ++k)
            DrawFrameEdge(*Pic_Back[k], EDGE_RAISED);
    });
    Skip([&] {
        POINT point;
        // A position that cannot be asked for at all is a failure like a refused one: the zoom point
        // becomes the corner (0, 0), not whatever an earlier dialog left.
        bool found = false;
        Skip([&] { found = ctx_.system.GetCursorPos(point); });
        if (found) {
            ctx_.CursorX = CInt16(point.x);
            ctx_.CursorY = CInt16(point.y);
        } else {
            ctx_.CursorX = 0;
            ctx_.CursorY = 0;
        }
    });
    Skip([&] { ZoomOpen(ctx_, hWnd()); });
}

void Fendra_P::Form_QueryUnload(bool&, int)
{
    // Closing is never refused; every way out plays the closing zoom back to where it began.
    Skip([&] { ZoomClose(ctx_, hWnd()); });
}

// A stored file that no longer reads as a picture is dropped as a missing one is when the settings
// load: the row loses its path, choice 0 stays blank and disabled, and a row that had chosen it
// falls back to the first built-in picture. Nothing is said, as nothing is for a missing file.
void Fendra_P::DropUnreadableFile(int row)
{
    ctx_.Settings.File(row).clear();
    Skip([&] { lbl_Path[row]->SetCaption(""); });
    if ((row == 0 ? ctx_.Settings.Obj : ctx_.Settings.Back) == 0)
        SelectChoice(row, 1);
}

bool Fendra_P::UpdatePreview(int row)
{
    Image picture;
    // A file that cannot be read leaves the row as it was: nothing of it is shown, and Pic_Orgn keeps
    // the picture it held.
    if (!Skip([&] { picture = LoadPictureFile(FileExistsName(ctx_, ctx_.Settings.File(row)), row); }) ||
        picture.IsNull())
        return false;
    ShowPreview(row, picture);
    return true;
}

void Fendra_P::ShowPreview(int row, const Image& picture)
{
    PictureBox& preview = Preview(row);
    Skip([&] { lbl_Path[row]->SetCaption(ctx_.Settings.File(row)); });
    Skip([&] { Pic_Orgn->SetPicture(picture); });
    const double w = Pic_Orgn->ScaleWidth();
    const double h = Pic_Orgn->ScaleHeight();
    if (row == 1) {
        Skip([&] { SetStretchBltMode(preview.hDC(), COLORONCOLOR); });
        Skip([&] { StretchBlt(preview.hDC(), 0, 0, 85, 64, Pic_Orgn->hDC(), 0, 0, CInt32(w), CInt32(h), SRCCOPY); });
        Skip([&] { DrawFrameEdge(preview, EDGE_RAISED); });
    } else {
        // The largest centred square, scaled to the object picture's 64 x 64: this preview is what "設定"
        // saves as the prepared object picture.
        std::int32_t sx = 0, sy = 0, side = 0;
        Skip([&] {
            if (w >= h) {
                sx = CInt32(w - h) / 2;
                side = CInt32(h);
            } else {
                sy = CInt32(h - w) / 2;
                side = CInt32(w);
            }
        });
        Skip([&] { SetStretchBltMode(preview.hDC(), COLORONCOLOR); });
        Skip([&] { StretchBlt(preview.hDC(), 0, 0, kObjPictureSide, kObjPictureSide, Pic_Orgn->hDC(), sx, sy, side, side,
                              SRCCOPY); });
    }
    Skip([&] { preview.Refresh(); });
    Skip([&] { Marker(row, 0).SetEnabled(true); });
    Skip([&] { ChoiceLabel(row, 0).SetEnabled(true); });
}

void Fendra_P::SetMarkers(int row, int selected)
{
    const int count = row == 0 ? 3 : 4;
    for (int k = 0; k < count; ++k)
        Marker(row, k).SetPicture(Img_Opt_Off->Picture());
    // A setting outside the row's range (only from a hand-edited file) selects no marker.
    Marker(row, selected).SetPicture(Img_Opt_On->Picture());
}

void Fendra_P::SelectChoice(int row, int k)
{
    Skip([&] { SetMarkers(row, k); });
    Skip([&] {
        if (row == 0)
            ctx_.Settings.Obj = static_cast<std::int16_t>(k);
        else
            ctx_.Settings.Back = static_cast<std::int16_t>(k);
    });
}

std::string Fendra_P::CountText(int count) const
{
    // The value in decimal digits, no blank or leading zeros, in the count's words.
    std::string text = ctx_.toolkit.Translate("Fendra_P", "%1件");
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    return text;
}

void Fendra_P::VS_Max_Change() { lbl_Max->SetCaption(CountText(VS_Max->Value())); }

} // namespace fendra
