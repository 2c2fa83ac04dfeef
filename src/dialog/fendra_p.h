#pragma once
// The settings dialog Fendra_P: the object row (0) and the background row (1) of previews, markers
// and "選択" labels, the count "ｵﾌﾞｼﾞｪのMax件数", the file buttons, "設定" and "ｷｬﾝｾﾙ". Its controls
// are public, as a form's controls are, so the file choice and the apply sequence can reach them.

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/image.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"

namespace fendra {

struct Context;

class Fendra_P : public Form {
public:
    explicit Fendra_P(Context& ctx);

    // The load sequence (also what ShowModal runs first), and closing as "ｷｬﾝｾﾙ" does.
    void Load() { Form_Load(); }

    // Shows the row's path and previews its picture in choice 0 of the row; false, with nothing
    // changed, when the file cannot be read as a picture.
    bool UpdatePreview(int row);
    // The same with the row's picture already loaded.
    void ShowPreview(int row, const Image& picture);
    // Selects choice `k` of the row: the markers follow and the row's setting becomes k.
    void SelectChoice(int row, int k);
    // The row's markers: every one shows the not-selected picture but marker `selected`, if it exists.
    void SetMarkers(int row, int selected);

    // The two handlers that the file choice and the apply sequence fill in.
    void CmdFileClick(int row);
    void CmdSetClick();

    // The visible controls. Array members are indexed as their control arrays are.
    PictureBox* Pic_B[2];
    CommandButton* Cmd_Set;
    CommandButton* Cmd_Can;
    Label* lbl_Credit;  // lbl(7)
    Label* lbl_URL;
    CommandButton* Cmd_File[2];
    Label* lbl_PathCaption[2]; // lbl(5) of the object row, lbl(0) of the background row
    Label* lbl_Path[2];
    PictureBox* Pic_Obj[3];
    ImageControl* Img_Obj[3];
    Label* lbl_Obj[3];
    Label* Label1;
    Label* Label2;
    ScrollBar* VS_Max;
    Label* lbl_Max;
    PictureBox* Pic_Back[4];
    ImageControl* Img_Back[4];
    Label* lbl_Back[4];

    // The hidden stores; oPic and sPic are indexed from 1, as their pictures are.
    PictureBox* oPic[3];
    PictureBox* sPic[4];
    PictureBox* Pic_Mbl;
    PictureBox* Pic_Orgn;
    PictureBox* Pic_Dumy;
    ImageControl* Img_Opt_On;
    ImageControl* Img_Opt_Off;

    // The home-page address the link shows and opens: the project's own page.
    static constexpr const char* kHomePage = "https://example.org/fendra";
    // The credit line: the program's name and the version the build gives it (as --version shows),
    // and who holds its copyright; it fits the line's 172 pixels.
    static constexpr const char* kCredit = "Fendra " FENDRA_VERSION "  © Fendra";

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void BuildPanels();
    void BuildObjectRow();
    void BuildBackgroundRow();
    void BuildCount();
    void BuildHiddenStores();
    void ConnectEvents();
    void VS_Max_Change();
    // The count as lbl_Max shows it: the digits, then "件" ("12件"), in the user's language.
    std::string CountText(int count) const;
    void DropUnreadableFile(int row);
    ImageControl& Marker(int row, int k);
    Label& ChoiceLabel(int row, int k);
    PictureBox& Preview(int row);

    Context& ctx_;
    Pointer pointer_;
};

} // namespace fendra
