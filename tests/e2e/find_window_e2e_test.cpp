// FindWindowA against a real X server: top-level windows by title, also inside a frame.

#include "e2e_harness.h"
#include "platform/system/linux_system.h"

namespace fendra {
namespace {

using e2e::E2eTest;
using namespace std::chrono_literals;

// The tests open helper windows on an X server and look them up through LinuxSystem::FindWindowA,
// comparing the handle it returns with the helper's window id; 0 means that nothing was found.
// Together they mark out the search: a whole title, compared without regard to case, on a child of
// the root window or on a managed client one or two frames further in. Plain children and closed
// windows must stay unfound, so those tests first make sure that the window in question really did
// open.
constexpr const char* kDialogCaption = "Fendraの設定";

// Passes no class name, so the title alone decides. Each call makes its own LinuxSystem, so a
// lookup after a window has closed does not lean on the object that found it before.
Hwnd Find(const char* title)
{
    LinuxSystem system;
    return system.FindWindowA(nullptr, title);
}

// The name becomes the last part of the test's name, so it must be unique within the suite and
// hold only letters, digits and underscores. The arguments go to the helper that opens the window.
struct TitleCase {
    const char* name;
    std::vector<std::string> helperArgs;
};

class FindWindowByTitle : public E2eTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(FindWindowByTitle, FindsTheTopLevelWindow)
{
    const auto window = OpenWindow(kDialogCaption, 200, 100, 0, GetParam().helperArgs);
    EXPECT_EQ(Find(kDialogCaption), static_cast<Hwnd>(window.id)) << "the window titled " << kDialogCaption;
    EXPECT_EQ(Find("Fendra_Main"), 0) << "no window has the other title";
    // This is a true prefix of the open title, so a search that stops at the end of the shorter
    // string would wrongly match. The next line tries the reverse: one trailing space more than
    // the title, which must not be trimmed away.
    EXPECT_EQ(Find("Fendraの"), 0) << "a part of the title is not the title";
    EXPECT_EQ(Find("Fendraの設定 "), 0) << "a longer title is not the title";
}

INSTANTIATE_TEST_SUITE_P(Cases, FindWindowByTitle,
                         ::testing::Values(TitleCase{"BothNames", {}}, TitleCase{"OnlyWmName", {"--only-wm-name"}},
                                           TitleCase{"OnlyNetWmName", {"--only-net-wm-name"}},
                                           // As older clients title their windows: WM_NAME alone, in
                                           // compound text or in a STRING that holds the UTF-8 bytes.
                                           TitleCase{"OnlyWmNameAsCompoundText", {"--only-wm-name", "--wm-name-as", "compound"}},
                                           TitleCase{"OnlyWmNameAsString", {"--only-wm-name", "--wm-name-as", "string"}},
                                           TitleCase{"Unmapped", {"--unmapped"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Latin-1 title in a STRING, the encoding the rules give it, found by its UTF-8 spelling and, for a
// title of Latin letters, without regard to their case.
TEST_F(E2eTest, FindWindowReadsALatin1Title)
{
    const auto window = OpenWindow("Fendra_Main caf\xE9", 200, 100, 0, {"--only-wm-name", "--wm-name-as", "string"});
    EXPECT_EQ(Find("Fendra_Main café"), static_cast<Hwnd>(window.id)) << "the Latin-1 title";
    EXPECT_EQ(Find("FENDRA_MAIN CAFÉ"), static_cast<Hwnd>(window.id)) << "in capitals";
}

TEST_F(E2eTest, FindWindowByClassAloneComparesNoTitle)
{
    // A short title is read whole, so it would be compared if anything were.
    const auto window = OpenWindow("Frame", 200, 100);
    // Without an open window the lookup would return 0 whatever it compared, and the test would
    // prove nothing.
    ASSERT_NE(window.id, 0u) << "a window to look at is open";
    LinuxSystem system;
    EXPECT_EQ(system.FindWindowA("NoSuchClass", nullptr), 0) << "no window of that class, and no title compared";
}

TEST_F(E2eTest, FindWindowLooksInsideAWindowManagersFrame)
{
    const auto frame = OpenWindow("Frame", 300, 200);
    // The frame is the parent here, so the client sits two levels below the root. "--managed" sets
    // it apart from an ordinary child, which a later test expects to stay unfound at this same
    // depth.
    const auto client = OpenWindow(kDialogCaption, 200, 100, frame.id, {"--managed"});
    EXPECT_EQ(Find(kDialogCaption), static_cast<Hwnd>(client.id)) << "the client inside the frame";

    // Some window managers put a second frame inside the first.
    const auto outer = OpenWindow("Outer", 300, 200);
    const auto inner = OpenWindow("Inner", 300, 200, outer.id);
    // Root, outer, inner, nested: this client is on the third level, the deepest at which these
    // tests expect a match.
    const auto nested = OpenWindow("Fendra_Main", 200, 100, inner.id, {"--managed"});
    EXPECT_EQ(Find("Fendra_Main"), static_cast<Hwnd>(nested.id)) << "the client inside two frames";
}

TEST_F(E2eTest, FindWindowIgnoresWindowsDeepInsideAnotherProgram)
{
    // Three levels below the root are frames and clients; the fourth holds some program's controls.
    std::vector<e2e::HelperWindow> chain;
    chain.push_back(OpenWindow("Program", 300, 200));
    // The parent's id is read and the new window opened before push_back changes the vector, so
    // back() still names the previous link of the chain.
    chain.push_back(OpenWindow("Part", 200, 100, chain.back().id));
    chain.push_back(OpenWindow("Part", 100, 100, chain.back().id));
    const auto deep = OpenWindow(kDialogCaption, 50, 50, chain.back().id);
    ASSERT_NE(deep.id, 0u) << "the deep window opened";
    EXPECT_EQ(Find(kDialogCaption), 0) << "a control four levels down is no top-level window";
}

TEST_F(E2eTest, FindWindowIgnoresAProgramsControlsWhateverTheirTitle)
{
    // A control of another program's top-level window, and one inside a managed client in a frame.
    const auto program = OpenWindow("Program", 300, 200);
    // Opened without "--managed", unlike the client below, so being a child of a top-level window
    // is not enough to be found.
    const auto control = OpenWindow("Fendra_Main", 100, 50, program.id);
    const auto frame = OpenWindow("Frame", 300, 200);
    const auto client = OpenWindow("Client", 200, 100, frame.id, {"--managed"});
    // On the third level like the client inside two frames, which is found; depth alone therefore
    // cannot settle the matter.
    const auto inner = OpenWindow(kDialogCaption, 100, 50, client.id);
    ASSERT_NE(control.id, 0u) << "the first control opened";
    ASSERT_NE(inner.id, 0u) << "the second control opened";
    EXPECT_EQ(Find("Fendra_Main"), 0) << "a child of a top-level window is no top-level window";
    EXPECT_EQ(Find(kDialogCaption), 0) << "nor is a child of a client inside a frame";
}

struct CaseCase {
    const char* name;
    const char* windowTitle;
    const char* lookedFor;
    bool found;
};

class FindWindowCase : public E2eTest, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(FindWindowCase, ComparesTitlesWithoutRegardToCase)
{
    const auto window = OpenWindow(GetParam().windowTitle);
    // A failed opening would leave id 0, which equals the result expected where found is false,
    // and such a case would pass for nothing.
    ASSERT_NE(window.id, 0u) << "the window opened";
    EXPECT_EQ(Find(GetParam().lookedFor), GetParam().found ? static_cast<Hwnd>(window.id) : 0)
        << "\"" << GetParam().lookedFor << "\" against the title \"" << GetParam().windowTitle << "\"";
}

// The last case differs by one letter at the end: a comparison of only the first 11 characters
// would take "Fendra_Mains" for "Fendra_Main".
INSTANTIATE_TEST_SUITE_P(
    Titles, FindWindowCase,
    ::testing::Values(CaseCase{"LowerCaseSaver", "fendra_main", "Fendra_Main", true},
                      CaseCase{"UpperCaseSaver", "FENDRA_MAIN", "Fendra_Main", true},
                      CaseCase{"LowerCaseDialog", "fendraの設定", kDialogCaption, true},
                      CaseCase{"UpperCaseDialog", "FENDRAの設定", kDialogCaption, true},
                      // Letters beyond ASCII fold too; widths do not.
                      CaseCase{"AccentedLetters", "ÉCRAN DE VEILLE", "écran de veille", true},
                      CaseCase{"FullWidthLettersInBothCases", "ＦＥＮＤＲＡの設定", "ｆｅｎｄｒａの設定", true},
                      CaseCase{"FullWidthIsNotAscii", "Ｆｅｎｄｒａの設定", kDialogCaption, false},
                      CaseCase{"AnotherWord", "Fendra_Mains", "Fendra_Main", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(E2eTest, FindWindowDoesNotFindAClosedWindow)
{
    auto window = OpenWindow(kDialogCaption);
    // Finding the window first shows that the 0 after Close comes from the closing and not from a
    // lookup that never worked.
    ASSERT_EQ(Find(kDialogCaption), static_cast<Hwnd>(window.id)) << "found while open";
    window.Close();
    EXPECT_EQ(Find(kDialogCaption), 0) << "not found once closed";

    auto frame = OpenWindow("Frame", 300, 200);
    auto client = OpenWindow(kDialogCaption, 200, 100, frame.id, {"--managed"});
    ASSERT_EQ(Find(kDialogCaption), static_cast<Hwnd>(client.id)) << "found inside the frame";
    frame.Close();
    // X destroys a window's children along with it. Waiting for the client's process to end makes
    // sure this has happened before the title is looked up again.
    EXPECT_EQ(client.process.Wait(5s), 0) << "the client's helper ends when its window goes with the frame";
    EXPECT_EQ(Find(kDialogCaption), 0) << "not found once its frame closed";
}

} // namespace
} // namespace fendra
