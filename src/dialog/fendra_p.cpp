/*
 * Builds the settings dialog in code: nested panels first, then the two choice rows, the count and
 * the hidden picture stores, and finally the event handlers. Control pointers are kept in public
 * members, through which the file choice and the apply sequence reach the same controls. A click
 * on a marker or its label goes to SelectChoice with row 0 for objects or row 1 for backgrounds,
 * and the lookups at the end turn such a row and choice into a control. The build order matters,
 * because later steps place controls inside panels made earlier and handlers are assigned to
 * controls that must already exist.
 */
#include "dialog/fendra_p.h"

#include <cassert>

#include "dialog/dialog_assets.h"
#include "dialog/dressing.h"
#include "platform/base/error.h"
#include "platform/toolkit/toolkit.h"
#include "process/captions.h"
#include "process/context.h"
#include "settings/settings.h"

namespace fendra {

namespace {

// IPAPGothic stands in for "ＭＳ Ｐゴシック" at 9.75 points, 13 pixels at 96 dots per inch.
Font DialogFont()
{
    return Font{"IPAPGothic", 13, false};
}

// The count's own font: the same face at the toolkit's default 9 points (12 pixels), so "NN件" fits
// its 12-pixel line.
Font CountFont()
{
    Font font = DialogFont();
    font.pixelSize = 12;
    return font;
}

// AutoSize is set last, when the font and caption that decide the text's size are in place. The
// path labels pass false, so an empty caption still leaves their 465 x 20 frame.
Label* NewLabel(Container* container, int left, int top, int width, int height, const std::string& caption,
                bool autoSize, const Font& font)
{
    auto* label = new Label(container);
    label->Place(left, top, width, height);
    label->SetFont(font);
    label->SetCaption(caption);
    label->SetAutoSize(autoSize);
    return label;
}

CommandButton* NewButton(Container* container, int left, int top, int width, int height, const std::string& caption)
{
    auto* button = new CommandButton(container);
    button->Place(left, top, width, height);
    button->SetFont(DialogFont());
    button->SetCaption(caption);
    return button;
}

PictureBox* NewBox(Container* container, int left, int top, int width, int height, std::uint32_t backColor)
{
    auto* box = new PictureBox(container);
    box->Place(left, top, width, height);
    box->SetBackColor(backColor);
    return box;
}

ImageControl* NewImage(Container* container, int left, int top)
{
    auto* image = new ImageControl(container);
    image->Place(left, top, 13, 13);
    return image;
}

} // namespace

Fendra_P::Fendra_P(Context& ctx) : Form(ctx.toolkit), ctx_(ctx), pointer_(DialogPointer())
{
    SetCaption(kDialogCaption);
    SetIcon(DialogIcon());
    SetShowInTaskbar(false);
    // Must come before the rows and the count, which put their controls into the client area of
    // Pic_B[1].
    BuildPanels();
    BuildObjectRow();
    BuildBackgroundRow();
    BuildCount();
    BuildHiddenStores();
    ApplyClassicLook();
    // Coming after ApplyClassicLook, this is the last background colour the four buttons are given
    // here.
    for (CommandButton* button : {Cmd_Set, Cmd_Can, Cmd_File[0], Cmd_File[1]})
        button->SetBackColor(kColor3DFace);
    // Handlers are attached only now, so nothing set while building, such as the scroll bar's
    // first value, can reach them.
    ConnectEvents();
    // The design size: the client area is exactly Pic_B(0). Loading sets the size and place again.
    SetWidth((517 + 2 * kFrameBorder) * ctx.toolkit.TwipsPerPixelX());
    // The sum is in pixels and is turned into twips for the form. The caption bar adds to the
    // height only, so it has no counterpart in the width.
    SetHeight((425 + 2 * kFrameBorder + kCaptionHeight) * ctx.toolkit.TwipsPerPixelY());
}

void Fendra_P::BuildPanels()
{
    Pic_B[0] = NewBox(this, 0, 0, 517, 425, kColor3DFace);
    Pic_B[0]->SetBorder(BoxBorder::Sunken3D);
    Container* outer = Pic_B[0]->Client();
    Pic_B[1] = NewBox(outer, 12, 12, 489, 333, 0x808080);
    Pic_B[1]->SetBorder(BoxBorder::Sunken3D);
    // Cmd_Can ends at 408 + 93 = 501, which is also the right edge of the inner panel (12 + 489).
    // Moving or widening one means adjusting the other.
    Cmd_Set = NewButton(outer, 308, 356, 93, 25, ctx_.toolkit.Translate("Fendra_P", "設定"));
    Cmd_Can = NewButton(outer, 408, 356, 93, 25, ctx_.toolkit.Translate("Fendra_P", "ｷｬﾝｾﾙ"));
    lbl_Credit = NewLabel(outer, 12, 360, 172, 13, kCredit, true, DialogFont());
    Font link = DialogFont();
    link.underline = true;
    // The address is underlined in the labels' own text colour, as the other labels of the panel.
    lbl_URL = NewLabel(outer, 12, 392, 352, 13, kHomePage, true, link);
}

void Fendra_P::BuildObjectRow()
{
    Container* inner = Pic_B[1]->Client();
    Cmd_File[0] = NewButton(inner, 8, 8, 133, 25, ctx_.toolkit.Translate("Fendra_P", "画像ﾌｧｨﾙ(ｵﾌﾞｼﾞｪ)..."));
    lbl_PathCaption[0] =
        NewLabel(inner, 8, 36, 60, 13, ctx_.toolkit.Translate("Fendra_P", "ﾌｧｲﾙﾊﾟｽ ："), true, DialogFont());
    lbl_Path[0] = NewLabel(inner, 8, 52, 465, 20, "", false, DialogFont());
    lbl_Path[0]->SetBorder(LabelBorder::Sunken3D);
    // The step of 72 is the 64-pixel box plus a gap of 8, so the boxes start at 8, 80 and 152.
    // Each marker is 13 wide, and its label starts 16 to the right of it, leaving 3 pixels between
    // them.
    for (int k = 0; k < 3; ++k) {
        Pic_Obj[k] = NewBox(inner, 8 + 72 * k, 76, 64, 64, kColorWindow);
        Img_Obj[k] = NewImage(inner, 8 + 72 * k, 144);
        lbl_Obj[k] =
            NewLabel(inner, 24 + 72 * k, 144, 26, 13, ctx_.toolkit.Translate("Fendra_P", "選択"), true, DialogFont());
    }
}

void Fendra_P::BuildBackgroundRow()
{
    Container* inner = Pic_B[1]->Client();
    Cmd_File[1] = NewButton(inner, 8, 168, 133, 25, ctx_.toolkit.Translate("Fendra_P", "画像ﾌｧｨﾙ(背景)..."));
    lbl_PathCaption[1] =
        NewLabel(inner, 8, 196, 60, 13, ctx_.toolkit.Translate("Fendra_P", "ﾌｧｲﾙﾊﾟｽ ："), true, DialogFont());
    lbl_Path[1] = NewLabel(inner, 8, 212, 465, 20, "", false, DialogFont());
    lbl_Path[1]->SetBorder(LabelBorder::Sunken3D);
    // Four choices here against three in the object row. With a step of 96 the 85-pixel boxes
    // start at 8, 104, 200 and 296, and the last ends at 381, inside the 473 where the path label
    // ends.
    for (int k = 0; k < 4; ++k) {
        Pic_Back[k] = NewBox(inner, 8 + 96 * k, 236, 85, 64, kColorWindow);
        Img_Back[k] = NewImage(inner, 8 + 96 * k, 304);
        lbl_Back[k] =
            NewLabel(inner, 24 + 96 * k, 304, 26, 13, ctx_.toolkit.Translate("Fendra_P", "選択"), true, DialogFont());
    }
}

void Fendra_P::BuildCount()
{
    Container* inner = Pic_B[1]->Client();
    // Label1 is only a frame; the three controls inside it lie above it.
    Label1 = NewLabel(inner, 260, 80, 213, 41, "", false, DialogFont());
    Label1->SetBorder(LabelBorder::Sunken3D);
    Label2 =
        NewLabel(inner, 272, 92, 96, 13, ctx_.toolkit.Translate("Fendra_P", "ｵﾌﾞｼﾞｪのMax件数"), true, DialogFont());
    VS_Max = new ScrollBar(ScrollOrientation::Vertical, inner);
    VS_Max->Place(376, 88, 29, 25);
    // The top end is 30 and the bottom end 5: the upper arrow raises the count.
    VS_Max->SetMin(30);
    VS_Max->SetMax(5);
    VS_Max->SetSmallChange(1);
    VS_Max->SetLargeChange(1);
    // Set after both ends of the range, so that 20 already lies between them.
    VS_Max->SetValue(20);
    // The label starts with the text for 99, not for the bar's 20, and the Change handler is not
    // connected yet.
    lbl_Max = NewLabel(inner, 412, 92, 24, 12, CountText(99), true, CountFont());
}

void Fendra_P::BuildHiddenStores()
{
    // The stores keep pictures and scratch images; they are never shown.
    auto hidden = [this](int width, int height, bool autoSize) {
        auto* box = NewBox(this, 0, 0, width, height, kColor3DFace);
        box->SetAutoSize(autoSize);
        box->SetVisible(false);
        return box;
    };
    // Choice 0 of a row is the user's own picture, which has no built-in counterpart. Slot 0 is
    // therefore null in both arrays, and code indexing them must start at 1.
    oPic[0] = nullptr;
    sPic[0] = nullptr;
    for (int k = 1; k <= 2; ++k) {
        oPic[k] = hidden(kObjPictureSide, kObjPictureSide, false);
        oPic[k]->SetPicture(DialogPicture(k == 1 ? "object1.bmp" : "object2.bmp"));
    }
    // The leading null lines the names up with sPic, so that index k serves both; the loop starts
    // at 1 and never passes it on.
    const char* backgrounds[] = {nullptr, "background1.jpg", "background2.jpg", "background3.jpg"};
    for (int k = 1; k <= 3; ++k) {
        sPic[k] = hidden(kBackPictureWidth, kBackPictureHeight, true);
        sPic[k]->SetPicture(DialogPicture(backgrounds[k]));
    }
    Pic_Mbl = hidden(563, 21, true);
    Pic_Mbl->SetPicture(DialogPicture("panel.bmp"));
    // AutoSize lets the box follow the picture loaded into it: applying a user's background reads
    // this box's scale size as the source size of the stretch.
    Pic_Orgn = hidden(32, 32, true);
    // The user's picture is put on black: parts of it that are transparent stay so in the saver,
    // where black is see-through.
    Pic_Orgn->SetBackColor(0x000000);
    // This scratch box keeps the size it is given. Applying a user's background first resizes it
    // to 512 x 384, then stretches the picture from Pic_Orgn into it.
    Pic_Dumy = hidden(32, 32, false);
    // The rows' markers get no picture while they are built; these two hidden controls hold the
    // marker pictures.
    Img_Opt_On = new ImageControl(this);
    Img_Opt_On->SetPicture(DialogPicture("marker_on.jpg"));
    Img_Opt_On->SetVisible(false);
    Img_Opt_Off = new ImageControl(this);
    Img_Opt_Off->SetPicture(DialogPicture("marker_off.jpg"));
    Img_Opt_Off->SetVisible(false);
}

void Fendra_P::ConnectEvents()
{
    for (int k = 0; k < 3; ++k) {
        // The choice number is captured by value, since the loop is long over when a click
        // arrives. Marker and label share the handler, so either one selects the choice, and Skip
        // keeps a failure from leaving the event.
        auto select = [this, k](int, int, double, double) { Skip([&] { SelectChoice(0, k); }); };
        Img_Obj[k]->MouseDown = select;
        lbl_Obj[k]->MouseDown = select;
    }
    for (int k = 0; k < 4; ++k) {
        auto select = [this, k](int, int, double, double) { Skip([&] { SelectChoice(1, k); }); };
        Img_Back[k]->MouseDown = select;
        lbl_Back[k]->MouseDown = select;
    }
    VS_Max->Change = [this] { VS_Max_Change(); };
    Cmd_Can->Click = [this] { Unload(); };
    for (int row = 0; row < 2; ++row)
        Cmd_File[row]->Click = [this, row] { CmdFileClick(row); };
    Cmd_Set->Click = [this] { CmdSetClick(); };
    // The button, shift state and position are not looked at: any button opens the page.
    lbl_URL->MouseUp = [this](int, int, double, double) { OpenLink(ctx_, hWnd(), lbl_URL->Caption()); };
}

// The limits differ by row: choice 3 exists in row 1 but fails in row 0. Any pair outside them
// ends in Fail, so a caller never receives a reference to a missing control.
ImageControl& Fendra_P::Marker(int row, int k)
{
    if (row == 0 && k >= 0 && k < 3)
        return *Img_Obj[k];
    if (row == 1 && k >= 0 && k < 4)
        return *Img_Back[k];
    Fail("Img", "control array element does not exist");
}

// Accepts exactly the pairs that Marker accepts, so the two must change together if a row gains or
// loses a choice.
Label& Fendra_P::ChoiceLabel(int row, int k)
{
    if (row == 0 && k >= 0 && k < 3)
        return *lbl_Obj[k];
    if (row == 1 && k >= 0 && k < 4)
        return *lbl_Back[k];
    Fail("lbl", "control array element does not exist");
}

// Gives the box of choice 0, where the user's own picture is previewed. The row is checked by
// assert alone, so callers must pass 0 or 1; with asserts compiled out, any other value selects
// the background box.
PictureBox& Fendra_P::Preview(int row)
{
    assert(row == 0 || row == 1);
    return row == 0 ? *Pic_Obj[0] : *Pic_Back[0];
}

} // namespace fendra
