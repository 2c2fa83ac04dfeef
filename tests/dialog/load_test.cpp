// The load sequence: markers, count, paths and previews from the settings.

#include <functional>

#include "dialog_fixture.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/gdi.h"
#include "platform/toolkit/picture_box.h"

namespace fendra::testing {
namespace {

// Which marker of each row shows the selected picture; -1 for none.
int SelectedMarker(Fendra_P& d, int row)
{
    // Row 0 is the object row with three choices; row 1 is the background row with four.
    const int count = row == 0 ? 3 : 4;
    int selected = -1;
    for (int k = 0; k < count; ++k) {
        // A marker's state is read by comparing its picture with the two reference pictures, on
        // and off.
        const Image& shown = (row == 0 ? d.Img_Obj[k] : d.Img_Back[k])->Picture();
        if (shown == d.Img_Opt_On->Picture()) {
            // A second selected marker is reported but does not stop the loop; the last one found
            // is then returned.
            EXPECT_EQ(selected, -1) << "only one marker of row " << row << " is selected";
            selected = k;
        } else {
            // Unselected markers are checked too, so a result of -1 also confirms that the row's
            // markers carry the off picture.
            EXPECT_TRUE(shown == d.Img_Opt_Off->Picture()) << "marker " << k << " of row " << row << " shows not-selected";
        }
    }
    return selected;
}

// The right and bottom limits are exclusive. For an 85 x 64 preview, (2, 2, 83, 62) tests columns
// 2 to 82 and rows 2 to 61, which leaves out an edge two pixels wide. An empty area counts as one
// colour.
bool AllOneColour(const Image& image, int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Pixel(image, x, y) != colour)
                return false;
    return true;
}

TEST_F(DialogTest, FreshSettingsLeaveChoiceZeroDisabledAndBlank)
{
    Fendra_P& d = Loaded();
    for (int row = 0; row < 2; ++row) {
        // The cast gives both branches of the conditional a common type; the marker and label
        // lines here and further down need it for the same reason.
        Control* marker = row == 0 ? static_cast<Control*>(d.Img_Obj[0]) : d.Img_Back[0];
        Control* label = row == 0 ? static_cast<Control*>(d.lbl_Obj[0]) : d.lbl_Back[0];
        EXPECT_FALSE(marker->Enabled()) << "row " << row << ": choice 0's marker takes no input without a path";
        EXPECT_FALSE(label->Enabled()) << "row " << row << ": choice 0's label takes no input without a path";
        EXPECT_EQ(d.lbl_Path[row]->Caption(), "") << "row " << row << ": no path shown";
        EXPECT_EQ(SelectedMarker(d, row), 1) << "row " << row << ": built-in picture 1 is selected";
        EXPECT_TRUE(d.Img_Obj[1]->Enabled() && d.lbl_Back[1]->Enabled()) << "built-in choices take input";
    }
    // Object previews have no edge, so the full 64 x 64 is tested; the background preview below is
    // tested inside its edge.
    EXPECT_TRUE(AllOneColour(d.Pic_Obj[0]->Image(), 0, 0, 64, 64, kColorWindow)) << "object choice 0 is blank";
    EXPECT_TRUE(AllOneColour(d.Pic_Back[0]->Image(), 2, 2, 83, 62, kColorWindow))
        << "background choice 0 is blank inside its edge";
    // (84, 63) is the last pixel of the 85 x 64 preview, the outer bottom right corner of the
    // edge.
    EXPECT_EQ(Pixel(d.Pic_Back[0]->Image(), 84, 63), kColor3DDarkShadow) << "and carries the raised edge";
    EXPECT_EQ(d.lbl_Max->Caption(), "10件") << "the count";
    EXPECT_EQ(d.VS_Max->Value(), 10) << "the bar holds the stored count";
}

TEST_F(DialogTest, BuiltInPreviewsShowTheirPictures)
{
    Fendra_P& d = Loaded();
    EXPECT_EQ(d.Pic_Obj[1]->Image(), d.oPic[1]->Image()) << "object 1 as stored, 64 x 64";
    EXPECT_EQ(d.Pic_Obj[2]->Image(), d.oPic[2]->Image()) << "object 2 as stored, 64 x 64";
    // Starts at 1, as choice 0 is the user's own file and has no built-in picture.
    for (int k = 1; k <= 3; ++k) {
        const Image preview = d.Pic_Back[k]->Image();
        // The position is scaled with integer division: 40 * 512 / 85 is 240.9 and gives 240, and
        // 30 * 384 / 64 gives 180, so the preview must show pixel (240, 180) of the 512 x 384
        // picture unblended.
        EXPECT_EQ(Pixel(preview, 40, 30), Pixel(d.sPic[k]->Image(), 40 * 512 / 85, 30 * 384 / 64))
            << "background " << k << " is scaled into 85 x 64 by whole pixels";
        EXPECT_EQ(Pixel(preview, 0, 0), kColor3DLight) << "background " << k << " carries the raised edge";
        EXPECT_EQ(Pixel(preview, 1, 1), kColor3DHighlight) << "background " << k << " inner edge";
    }
    // The corner pixel is where an edge would replace the picture first.
    EXPECT_EQ(Pixel(d.Pic_Obj[1]->Image(), 0, 0), Pixel(d.oPic[1]->Image(), 0, 0)) << "object previews carry no edge";
}

struct CountCase {
    const char* name;
    std::int16_t stored;
    // What the bar and the label show after loading; it differs from the stored count when that
    // lies outside the bar's range.
    int shown;
};

class StoredCount : public DialogTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StoredCount, LabelShowsTheBarsValue)
{
    // Stored before Loaded(), because the dialog takes the count from the settings while loading.
    host.ctx.Settings.Max = GetParam().stored;
    Fendra_P& d = Loaded();
    EXPECT_EQ(d.VS_Max->Value(), GetParam().shown) << "a count outside 5 to 30 is refused, keeping 20";
    // The expected text is built from the shown value, so a stored 4 must read "20件".
    EXPECT_EQ(d.lbl_Max->Caption(), std::to_string(GetParam().shown) + "件") << "the label shows the bar's value";
}

// The limits are tested from both sides: 4 and 31 are refused, 5 and 30 are accepted.
INSTANTIATE_TEST_SUITE_P(Cases, StoredCount,
                         ::testing::Values(CountCase{"Ten", 10, 10}, CountCase{"Four", 4, 20},
                                           CountCase{"ThirtyOne", 31, 20}, CountCase{"Twenty", 20, 20},
                                           CountCase{"Five", 5, 5}, CountCase{"Thirty", 30, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SquareCase {
    const char* name;
    int width, height;
    // The part of the picture the preview takes: its top left corner and its side, in picture
    // pixels. The side is the shorter dimension, and the rest is halved with the fraction dropped:
    // for 101 x 50 the side is 50 and sx is 51 / 2 = 25.
    int sx, sy, side;
};

class ObjectFile : public DialogTest, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(ObjectFile, PreviewIsTheCentredSquare)
{
    const auto& c = GetParam();
    // The test picture's colour depends on the position, so a preview pixel tells which picture
    // pixel it came from.
    host.ctx.Settings.File_Obj = WritePositionPicture(c.width, c.height, "object.bmp");
    Fendra_P& d = Loaded();
    const Image preview = d.Pic_Obj[0]->Image();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Multiplying before dividing keeps the precision. For the 300 x 200 picture, x = 63
            // gives 50 + 12600 / 64 = 50 + 196 = 246, just inside the square that ends at 249.
            const int px = c.sx + x * c.side / 64, py = c.sy + y * c.side / 64;
            ASSERT_EQ(Pixel(preview, x, y), PositionColour(px, py))
                << "preview (" << x << ", " << y << ") shows picture (" << px << ", " << py << ")";
        }
    EXPECT_EQ(d.lbl_Path[0]->Caption(), host.ctx.Settings.File_Obj) << "the path is shown";
    EXPECT_TRUE(d.Img_Obj[0]->Enabled() && d.lbl_Obj[0]->Enabled()) << "choice 0 can be selected";
    // A readable file makes choice 0 available, but the selection still comes from the settings,
    // here built-in picture 1.
    EXPECT_EQ(SelectedMarker(d, 0), 1) << "loading does not change the selection";
}

// Wide and Tall crop along different axes and enlarge 50 pixels to 64, Large reduces 200 to 64,
// and Square maps pixels one to one.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectFile,
                         ::testing::Values(SquareCase{"Wide", 100, 50, 25, 0, 50},
                                           SquareCase{"OddWide", 101, 50, 25, 0, 50},
                                           SquareCase{"Tall", 50, 100, 0, 25, 50},
                                           SquareCase{"Large", 300, 200, 50, 0, 200},
                                           SquareCase{"Square", 64, 64, 0, 0, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BackCase {
    const char* name;
    int width, height;
};

class BackgroundFile : public DialogTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackgroundFile, FillsTheWholePreviewWithARaisedEdge)
{
    const auto& c = GetParam();
    host.ctx.Settings.File_Back = WritePositionPicture(c.width, c.height, "back.bmp");
    Fendra_P& d = Loaded();
    const Image preview = d.Pic_Back[0]->Image();
    // Columns 2 to 82 and rows 2 to 61: the two outermost pixels on each side belong to the edge
    // and are checked separately below.
    for (int y = 2; y < 62; ++y)
        for (int x = 2; x < 83; ++x) {
            // Width and height are scaled independently, so nothing is cropped and the proportions
            // may change. In the 640 x 100 picture, preview pixel (82, 61) shows (617, 95).
            const int px = x * c.width / 85, py = y * c.height / 64;
            ASSERT_EQ(Pixel(preview, x, y), PositionColour(px, py))
                << "preview (" << x << ", " << y << ") shows picture (" << px << ", " << py << ")";
        }
    EXPECT_EQ(Pixel(preview, 0, 0), kColor3DLight) << "outer top-left of the raised edge";
    // The edge is two pixels wide with a colour of its own for each corner tested: (84, 63) is the
    // outer bottom right and (83, 62) the inner one.
    EXPECT_EQ(Pixel(preview, 84, 63), kColor3DDarkShadow) << "outer bottom-right";
    EXPECT_EQ(Pixel(preview, 1, 1), kColor3DHighlight) << "inner top-left";
    EXPECT_EQ(Pixel(preview, 83, 62), kColor3DShadow) << "inner bottom-right";
    EXPECT_TRUE(d.Img_Back[0]->Enabled() && d.lbl_Back[0]->Enabled()) << "choice 0 can be selected";
}

INSTANTIATE_TEST_SUITE_P(Cases, BackgroundFile,
                         ::testing::Values(BackCase{"Large", 1024, 768}, BackCase{"Small", 100, 100},
                                           BackCase{"Flat", 640, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    int row;
    std::int16_t chosen; // the row's setting before the dialog opens
    const char* fileName;
    // A function, so the file's content is made when the test runs and not while the table is
    // built.
    std::function<std::string()> bytes;
};

class StoredUnreadableFile : public DialogTest, public ::testing::WithParamInterface<UnreadableCase> {};

// A stored path whose file no longer reads as a picture is dropped as a missing file's is: nothing
// of it is shown, selected or stored again.
TEST_P(StoredUnreadableFile, FallsBackAsAMissingFileDoes)
{
    const UnreadableCase& c = GetParam();
    // The rows are numbered 0 and 1, so this gives the one that is not under test.
    const int other = 1 - c.row;
    const std::string broken = dir / c.fileName;
    WriteBytes(broken, c.bytes());
    host.ctx.Settings.File(c.row) = broken;
    (c.row == 0 ? host.ctx.Settings.Obj : host.ctx.Settings.Back) = c.chosen;
    // The other row's picture is loaded first or after, and must not show in this row.
    host.ctx.Settings.File(other) = WritePositionPicture(80, 40, "other.bmp");
    // Declared outside the block, so the text is still there after the collector has gone; the
    // block limits collecting to the load itself.
    std::string warnings;
    {
        const probe::ToolkitWarnings kept;
        Loaded();
        warnings = kept.Text();
    }
    // The dialog that Loaded() left in the fixture; its result was not kept inside the block
    // above.
    Fendra_P& d = *dialog;
    EXPECT_EQ(host.ctx.Settings.File(c.row), "") << "the path is dropped, so \"設定\" stores none";
    EXPECT_EQ(d.lbl_Path[c.row]->Caption(), "") << "and none is shown";
    Control* marker = c.row == 0 ? static_cast<Control*>(d.Img_Obj[0]) : d.Img_Back[0];
    Control* label = c.row == 0 ? static_cast<Control*>(d.lbl_Obj[0]) : d.lbl_Back[0];
    EXPECT_FALSE(marker->Enabled() || label->Enabled()) << "choice 0 cannot be selected";
    // Choice 0 is the file itself, so it falls back to 1; a row set to 2 or 3 did not depend on
    // the file and stays as it was.
    const std::int16_t expected = c.chosen == 0 ? 1 : c.chosen;
    EXPECT_EQ(c.row == 0 ? host.ctx.Settings.Obj : host.ctx.Settings.Back, expected)
        << "a row that had chosen the file falls back to built-in picture 1, any other keeps its choice";
    EXPECT_EQ(SelectedMarker(d, c.row), expected) << "the marker follows";
    if (c.row == 0)
        EXPECT_TRUE(AllOneColour(d.Pic_Obj[0]->Image(), 0, 0, 64, 64, kColorWindow)) << "the object preview stays blank";
    else
        EXPECT_TRUE(AllOneColour(d.Pic_Back[0]->Image(), 2, 2, 83, 62, kColorWindow))
            << "the background preview stays blank inside its edge";
    // A broken file in one row must not cost the other row its path.
    EXPECT_EQ(d.lbl_Path[other]->Caption(), host.ctx.Settings.File(other)) << "the other row keeps its file";
    EXPECT_EQ(warnings.find("QPainter"), std::string::npos) << "nothing is painted on an empty image: " << warnings;
    // rfind with position 0 matches only at the start of the string, so this finds recorded calls
    // that begin with "MsgBox(".
    for (const std::string& call : host.toolkit.calls)
        EXPECT_EQ(call.rfind("MsgBox(", 0), std::string::npos) << "nothing is said, as for a missing file: " << call;
}

// The first four cases pair both rows with both situations, file chosen and not chosen; the last
// adds a file without content.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredUnreadableFile,
    ::testing::Values(UnreadableCase{"ChosenRandomBytesNamedBmp", 0, 0, "noise.bmp", [] { return NoiseBytes(4096); }},
                      UnreadableCase{"ChosenCutOffJpeg", 1, 0, "cut.jpg", CutShortJpeg},
                      UnreadableCase{"NotChosenCutOffJpeg", 0, 2, "cut.jpg", CutShortJpeg},
                      UnreadableCase{"NotChosenText", 1, 3, "notes.gif", [] { return std::string("not a picture"); }},
                      UnreadableCase{"ChosenEmptyFile", 1, 0, "empty.jpg", [] { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, SettingOutsideItsRangeSelectsNoMarker)
{
    // One past the object row's last choice, 2; the background row gets a value below its first
    // choice, 0.
    host.ctx.Settings.Obj = 3;
    host.ctx.Settings.Back = -1;
    Fendra_P& d = Loaded();
    EXPECT_EQ(SelectedMarker(d, 0), -1) << "no object marker for Obj 3";
    EXPECT_EQ(SelectedMarker(d, 1), -1) << "no background marker for Back -1";
    // The count shows that an unusable selection does not end the load early.
    EXPECT_EQ(d.lbl_Max->Caption(), "10件") << "the later steps still ran";
}

TEST_F(DialogTest, PointerAndZoomComeLast)
{
    // The answers are prepared before loading, as the queries are made during it. The rectangle is
    // 523 wide and 450 high, the window's outer size in pixels.
    host.system.AnswerCursorPos(POINT{300, 200});
    host.system.AnswerWindowRect(RECT{58, 15, 581, 465});
    Fendra_P& d = Loaded();
    EXPECT_EQ(host.ctx.CursorX, 300) << "zoom point x";
    EXPECT_EQ(host.ctx.CursorY, 200) << "zoom point y";
    const std::string hwnd = std::to_string(d.hWnd());
    // Ends the test when there are fewer than three calls, since end() - 3 would then lie before
    // the beginning.
    ASSERT_GE(host.system.calls.size(), 3u) << "the pointer, the rectangle and the zoom";
    // Only the tail is compared, so system calls made earlier in the load do not matter here.
    const std::vector<std::string> last(host.system.calls.end() - 3, host.system.calls.end());
    // The animation starts from a rectangle without extent, both corners at (300, 200), and ends
    // at the window's rectangle.
    EXPECT_EQ(last, (std::vector<std::string>{"GetCursorPos()", "GetWindowRect(" + hwnd + ")",
                                              "DrawAnimatedRects(" + hwnd + ", 3, (300, 200, 300, 200), (58, 15, 581, 465))"}))
        << "the caption grows from the pointer to the window";
}

struct PointerFailureCase {
    const char* name;
    bool throws; // the call cannot be made at all, rather than answering that it failed
};

class PointerFailure : public DialogTest, public ::testing::WithParamInterface<PointerFailureCase> {};

TEST_P(PointerFailure, ZoomsFromTheTopLeftCorner)
{
    // A zoom point left from an earlier dialog must not stand.
    host.ctx.CursorX = 123;
    // Nonzero values, so the zeros expected below can only come from this load.
    host.ctx.CursorY = 45;
    // Both kinds of failure leave the point unwritten: the call either throws or returns false.
    // The load has to get past both and still play the zoom.
    host.system.onGetCursorPos = [throws = GetParam().throws](POINT&) {
        if (throws)
            Fail("GetCursorPos", "no pointer");
        return false;
    };
    host.system.AnswerWindowRect(RECT{58, 15, 581, 465});
    Loaded();
    EXPECT_EQ(host.ctx.CursorX, 0) << "zoom point x after a failed pointer query";
    EXPECT_EQ(host.ctx.CursorY, 0) << "zoom point y after a failed pointer query";
    // Must hold before the next line, because back() on an empty list is undefined.
    ASSERT_FALSE(host.system.calls.empty()) << "the zoom was played";
    // Searches for the two rectangles alone, so the window handle, which differs between runs,
    // need not be known.
    EXPECT_NE(host.system.calls.back().find("(0, 0, 0, 0), (58, 15, 581, 465)"), std::string::npos)
        << "the caption grows from the corner: " << host.system.calls.back();
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerFailure,
                         ::testing::Values(PointerFailureCase{"Refused", false}, PointerFailureCase{"CannotBeAsked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::testing
