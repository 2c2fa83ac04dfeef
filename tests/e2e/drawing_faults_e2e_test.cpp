// What the modes that draw (the hack, the saver, the preview) say when they cannot: a window id they
// cannot read, an id of something no picture can be put in, a connection to the X server that is cut.
// Each says it in one line on standard error and ends with status 1, where it used to end silently
// or keep running in front of a frozen picture.

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_harness.h"
#include "saver_pictures.h"

namespace fendra::e2e {
namespace {

using namespace pictures;

class DrawingFault : public E2eTest {
protected:
    void WritePictures()
    {
        WriteProgramFile("Fendra_Obj.bmp", ObjectPicture());
        WriteProgramFile("Fendra_Back.bmp", BackgroundPicture());
    }

    // Starts the program with XSCREENSAVER_WINDOW unset, or set as given.
    Process StartProgram(const std::vector<std::string>& args, const std::string& daemonWindow = {})
    {
        // The words are in the order env reads them: its own options, then assignments, then the
        // program and its arguments. Removing XSCREENSAVER_WINDOW first keeps a value inherited
        // from the session running the tests from choosing the window, so a case sees such a value
        // only when it passes daemonWindow.
        std::vector<std::string> words = {"-u", "XSCREENSAVER_WINDOW"};
        if (!daemonWindow.empty())
            words.push_back("XSCREENSAVER_WINDOW=" + daemonWindow);
        // From the program's path on, env passes the words through unread, so "--root" or "-root"
        // reaches the program and is not taken as an option of env.
        words.push_back(ProgramFile().string());
        words.insert(words.end(), args.begin(), args.end());
        return Start("env", words, ProgramDir());
    }
};

struct WordsCase {
    const char* name;
    std::vector<std::string> args;
    // Text expected in the error line. The quotation marks are part of it, so "12abc" must appear
    // whole and not just as the number it starts with.
    const char* named;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class HackWords : public DrawingFault, public ::testing::WithParamInterface<WordsCase> {};

// No pictures are written beforehand, so the folder must still hold the program alone once the
// words have been refused.
TEST_P(HackWords, ThatCannotBeFollowedAreNamed)
{
    auto fendra = StartProgram(GetParam().args);
    ExpectOneLineAndStatusOne(fendra, GetParam().named);
    EXPECT_EQ(ProgramDirListing(), std::vector<std::string>{"Fendra"}) << "nothing is written";
}

// The ids fail in different ways: 99999999999 is above 4294967295, the largest 32-bit value, while
// 0xdeadbeef fits in 32 bits but lies above 0x1fffffff, the highest id X allows a resource.
// IdMissing has no value to quote, so the option itself is looked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, HackWords,
    ::testing::Values(WordsCase{"IdBeyond32Bits", {"--window-id", "99999999999"}, "\"99999999999\""},
                      WordsCase{"IdNegative", {"--window-id", "-5"}, "\"-5\""},
                      WordsCase{"IdHexPrefixAlone", {"--window-id", "0x"}, "\"0x\""},
                      WordsCase{"IdTrailingLetters", {"--window-id", "12abc"}, "\"12abc\""},
                      WordsCase{"IdMissing", {"--window-id"}, "--window-id"},
                      WordsCase{"IdWithoutANumber", {"-window-id", "zz"}, "\"zz\""},
                      WordsCase{"IdBeyondAnyWindow", {"--window-id", "0xdeadbeef"}, "\"0xdeadbeef\""},
                      WordsCase{"UnknownOption", {"-root", "-frobnicate"}, "\"-frobnicate\""},
                      WordsCase{"UnknownDoubleDashOption", {"--root", "--speed", "3"}, "\"--speed\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingFault, AWindowIdThatNamesNoWindowWinsOverTheDaemonsAndIsNamed)
{
    auto daemons = OpenWindow("XScreenSaver", 200, 100);
    // The environment names a real, open window while the option names 0x3039. Falling back to the
    // environment's window would give the program somewhere to draw, and the expected error would
    // not come.
    auto fendra = StartProgram({"--root", "--window-id", "0x3039"}, HexId(daemons.id));
    ExpectOneLineAndStatusOne(fendra, "0x3039");
}

enum class Target { InputOnly, Pixmap };
enum class Mode { Hack, Preview };

struct TargetCase {
    const char* name;
    Mode mode;
    Target target;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class UndrawableTarget : public DrawingFault, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(UndrawableTarget, IsNamedAndEndsWithStatusOne)
{
    const TargetCase& c = GetParam();
    // With both pictures in place, the target is what is left to complain about.
    WritePictures();
    auto target = OpenWindow("Target", 320, 240, 0, {c.target == Target::InputOnly ? "--input-only" : "--pixmap"});
    ASSERT_NE(target.id, 0u) << "the target was made";
    // The hack is given the id in hexadecimal and the preview in decimal, but both must report it
    // in hexadecimal: a preview started with 4194305 has to name 400001 in hexadecimal.
    auto fendra = c.mode == Mode::Hack ? StartProgram({"--window-id", HexId(target.id)})
                                       : StartProgram({"/p", std::to_string(target.id)});
    ExpectOneLineAndStatusOne(fendra, HexId(target.id));
    EXPECT_TRUE(WindowsTitled("Preview Window").empty()) << "no preview window is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, UndrawableTarget,
                         ::testing::Values(TargetCase{"HackIntoInputOnly", Mode::Hack, Target::InputOnly},
                                           TargetCase{"HackIntoPixmap", Mode::Hack, Target::Pixmap},
                                           TargetCase{"PreviewInInputOnly", Mode::Preview, Target::InputOnly},
                                           TargetCase{"PreviewInPixmap", Mode::Preview, Target::Pixmap}),
                         [](const auto& info) { return std::string(info.param.name); });

// The X server's clients that process `pid` opened, each by its resource base, and whether it made
// any window: the toolkit's connection holds the program's windows, the presenter's holds none.
struct XClient {
    std::uint32_t base = 0;
    bool hasWindows = false;
};

// Uses the X-Resource extension: lists the server's clients, keeps those whose process id is
// `pid`, then looks through each one's resource counts for windows. The result is empty if the
// client list cannot be had. Each reply is allocated by xcb and has to be freed here.
std::vector<XClient> ClientsOf(xcb_connection_t* c, pid_t pid)
{
    std::vector<XClient> found;
    auto* clients = xcb_res_query_clients_reply(c, xcb_res_query_clients(c), nullptr);
    if (!clients)
        return found;
    const xcb_atom_t window = [&] {
        // The server labels resource counts with atoms named after the type, so windows are found
        // by the atom "WINDOW", whose name is 6 bytes long. The 1 asks for an existing atom only;
        // without a reply the atom is none and no client is marked as having windows.
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, 6, "WINDOW"), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }();
    for (auto it = xcb_res_query_clients_clients_iterator(clients); it.rem; xcb_res_client_next(&it)) {
        const std::uint32_t base = it.data->resource_base;
        xcb_res_client_id_spec_t spec{base, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        auto* ids = xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr);
        bool ours = false;
        if (ids) {
            const auto id = xcb_res_query_client_ids_ids_iterator(ids);
            // id.rem comes first because an empty answer has no entry to read. The length counts
            // 32-bit words, and a process id is exactly one. The value lies inside the reply, so
            // it is compared before the reply is freed.
            ours = id.rem && xcb_res_client_id_value_value_length(id.data) == 1 &&
                   static_cast<pid_t>(*xcb_res_client_id_value_value(id.data)) == pid;
            std::free(ids);
        }
        if (!ours)
            continue;
        XClient client{base, false};
        if (auto* resources =
                xcb_res_query_client_resources_reply(c, xcb_res_query_client_resources(c, base), nullptr)) {
            for (auto t = xcb_res_query_client_resources_types_iterator(resources); t.rem; xcb_res_type_next(&t))
                client.hasWindows = client.hasWindows || (t.data->resource_type == window && t.data->count > 0);
            std::free(resources);
        }
        found.push_back(client);
    }
    std::free(clients);
    return found;
}

// Closes the client's connection as xkill does: KillClient names any resource of the client, and the
// first few ids of its range hold its first resources.
void KillClient(xcb_connection_t* c, std::uint32_t base)
{
    // Which ids are in use is unknown, so 32 are tried: for base 0x400000, 0x400000 to 0x40001f.
    // An id that names nothing only brings back an error, which is left unread.
    for (std::uint32_t k = 0; k < 32; ++k)
        xcb_kill_client(c, base + k);
    // Waiting for the answer to a harmless request sends the buffered kills and proves that the
    // server has handled them. Without it the caller's disconnect could drop them unsent.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

enum class Connection { Windows, Frames };

struct LostCase {
    const char* name;
    std::vector<std::string> args; // "<host>" stands for the host window's id
    Connection cut;
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

class LostConnection : public DrawingFault, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostConnection, IsNamedAndEndsWithStatusOne)
{
    const LostCase& c = GetParam();
    WritePictures();
    auto host = OpenWindow("Host", 320, 240);
    std::vector<std::string> args = c.args;
    // Only a word equal to "<host>" as a whole is replaced, so the saver's "/s" passes unchanged.
    std::replace(args.begin(), args.end(), std::string("<host>"), std::to_string(host.id));
    auto fendra = StartProgram(args);
    // Once the picture is on the screen, both connections are open.
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The hack and the saver are recognised by green covering over 40% of the top left 320
            // x 120 pixels, the preview by its window alone.
            const QImage shot = Screenshot();
            return !shot.isNull() &&
                   (Share(shot, 0, 0, 320, 120, kGreen) > 0.4 || !WindowsTitled("Preview Window").empty());
        },
        10s))
        << "the program draws: " << fendra.Stderr();
    // This connection belongs to the test's own process, so the search by process id cannot pick
    // it as the one to cut.
    xcb_connection_t* x = xcb_connect(Display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(x), 0) << "the test reaches the X server";
    const std::vector<XClient> clients = ClientsOf(x, fendra.Pid());
    const bool windows = c.cut == Connection::Windows;
    // Takes the program's first connection that has windows, or the first that has none, as the
    // case asks.
    const auto cut = std::find_if(clients.begin(), clients.end(),
                                  [&](const XClient& client) { return client.hasWindows == windows; });
    ASSERT_NE(cut, clients.end()) << "the connection to cut is among the program's " << clients.size();
    KillClient(x, cut->base);
    xcb_disconnect(x);
    ExpectOneLineAndStatusOne(fendra, "connection");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostConnection,
    ::testing::Values(LostCase{"HackWindowsConnection", {"--window-id", "<host>"}, Connection::Windows},
                      LostCase{"HackFramesConnection", {"--window-id", "<host>"}, Connection::Frames},
                      LostCase{"SaverWindowsConnection", {"/s"}, Connection::Windows},
                      LostCase{"SaverFramesConnection", {"/s"}, Connection::Frames},
                      LostCase{"PreviewConnection", {"/p", "<host>"}, Connection::Windows}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fendra::e2e
