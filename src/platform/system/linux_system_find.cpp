#include "platform/system/linux_system.h"
#include "platform/base/session_lock.h"
#include "platform/base/x11_connection.h"
#include "platform/system/x_text.h"

#include <QString>

#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace fendra {

namespace {

// A window manager puts each top-level window into a frame of its own, and some nest frames two
// deep; three levels below a frame reach the client windows under every common window manager.
constexpr int kFrameLevels = 3;
// A bound on the windows looked at, so that a pathological tree cannot stall the program.
constexpr std::size_t kMaxWindows = 20000;

// The property's text as UTF-8: old clients set WM_NAME as Latin-1 text (STRING), and X11's
// text-property rules also allow compound text; everything else is compared as the UTF-8 it is.
std::string PropertyText(xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8 || reply->type == XCB_ATOM_NONE)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
}

// The class part of WM_CLASS ("instance\0class\0").
std::string WindowClass(xcb_get_property_reply_t* reply)
{
    const std::string value = PropertyText(reply);
    const std::size_t nul = value.find('\0');
    if (nul == std::string::npos)
        return {};
    const std::string rest = value.substr(nul + 1);
    return rest.substr(0, rest.find('\0'));
}

// Titles are compared as the system call does, without regard to case: every letter that Unicode
// gives a lower case (ASCII, Latin, Greek, Cyrillic, full-width Latin...) is folded. Widths and kana
// are not: "Ｆｅｎｄｒａ" is no "Fendra", as it is not on the old platform either.
bool SameTitle(const std::string& title, const char* wanted)
{
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()))
               .compare(QString::fromUtf8(wanted), Qt::CaseInsensitive) == 0;
}

bool SameClass(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

struct Searcher {
    xcb_connection_t* c;
    xcb_atom_t netWmName;
    xcb_atom_t compoundText;
    xcb_atom_t wmState;
    const char* className;
    const char* windowName;
    // Enough of a property to tell a longer title from an equal one.
    std::uint32_t longs;

    xcb_get_property_cookie_t Ask(xcb_window_t w, xcb_atom_t property) const
    {
        return xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
    }

    bool TitleIs(xcb_get_property_cookie_t cookie) const
    {
        const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
        // Without a title to look for (any title will do) there is nothing to compare with.
        if (!windowName || !reply || reply->bytes_after != 0)
            return false;
        const XTextEncoding encoding = reply->type == XCB_ATOM_STRING ? XTextEncoding::Latin1
                                       : compoundText != XCB_ATOM_NONE && reply->type == compoundText
                                           ? XTextEncoding::CompoundText
                                           : XTextEncoding::Utf8;
        for (const std::string& title : XTextReadings(encoding, PropertyText(reply.get())))
            if (SameTitle(title, windowName))
                return true;
        return false;
    }

    // Asks for the titles (and the class) of one level of windows at once, then looks at the answers.
    xcb_window_t Match(const std::vector<xcb_window_t>& level) const
    {
        struct Asked {
            xcb_get_property_cookie_t name, netName, wmClass;
        };
        std::vector<Asked> asked;
        asked.reserve(level.size());
        for (const xcb_window_t w : level)
            asked.push_back({Ask(w, XCB_ATOM_WM_NAME), Ask(w, netWmName), Ask(w, XCB_ATOM_WM_CLASS)});
        xcb_window_t found = XCB_WINDOW_NONE;
        for (std::size_t i = 0; i < level.size(); ++i) {
            // Every answer is collected, also after a match, so none is left queued.
            const bool netNameMatches = TitleIs(asked[i].netName);
            const bool wmNameMatches = TitleIs(asked[i].name);
            const bool nameMatches = !windowName || netNameMatches || wmNameMatches;
            const XReply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(c, asked[i].wmClass, nullptr));
            const bool classMatches = !className || SameClass(WindowClass(wmClass.get()), className);
            if (found == XCB_WINDOW_NONE && nameMatches && classMatches)
                found = level[i];
        }
        return found;
    }

    // Which of the windows a window manager manages: it marks each client window with WM_STATE.
    std::vector<bool> Managed(const std::vector<xcb_window_t>& level) const
    {
        // Without the atom on the server, no window manager has marked any window.
        if (wmState == XCB_ATOM_NONE)
            return std::vector<bool>(level.size(), false);
        std::vector<xcb_get_property_cookie_t> cookies;
        cookies.reserve(level.size());
        for (const xcb_window_t w : level)
            cookies.push_back(xcb_get_property(c, 0, w, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 1));
        std::vector<bool> managed;
        managed.reserve(level.size());
        for (const auto cookie : cookies) {
            const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
            managed.push_back(reply && reply->type != XCB_ATOM_NONE);
        }
        return managed;
    }

    std::vector<xcb_window_t> Children(const std::vector<xcb_window_t>& level) const
    {
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(level.size());
        for (const xcb_window_t w : level)
            cookies.push_back(xcb_query_tree(c, w));
        std::vector<xcb_window_t> children;
        for (const auto cookie : cookies) {
            const XReply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(c, cookie, nullptr));
            if (!reply)
                continue;
            const xcb_window_t* list = xcb_query_tree_children(reply.get());
            children.insert(children.end(), list, list + xcb_query_tree_children_length(reply.get()));
        }
        return children;
    }
};

} // namespace

// Finds a top-level window by its title (and, when given, its class) on the X display. Without a
// display there are no windows, so nothing is found. A Wayland session lists no client's windows: the
// program's own windows there hold a lock of the session named for their title, which stands for
// them (and has no window id: the handle found is kSessionWindow).
Hwnd LinuxSystem::FindWindowA(const char* className, const char* windowName)
{
    if (!className && windowName && SessionLock::Taken(windowName))
        return kSessionWindow;
    xcb_connection_t* c = Connection();
    if (!c)
        return 0;

    const std::size_t nameLength = windowName ? std::strlen(windowName) : 0;
    // A title equal but for case can take more bytes than the one looked for (a folded letter may
    // be longer in UTF-8); four times as many are read, enough for any of them, and for the title in
    // compound text, where a change of character set costs four bytes and a letter at most two.
    const Searcher searcher{c, InternAtom(c, "_NET_WM_NAME", true), InternAtom(c, "COMPOUND_TEXT", true),
                            InternAtom(c, "WM_STATE", true), className, windowName,
                            static_cast<std::uint32_t>(nameLength + 2)};
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        roots.push_back(it.data->root);

    // Top-level windows are the children of the root, and the client windows that a window manager
    // has put into its frames (the windows it marks with WM_STATE). A window inside a client is one
    // of that program's controls, never a top-level window, whatever its title.
    std::vector<xcb_window_t> level = searcher.Children(roots);
    if (level.size() > kMaxWindows)
        level.resize(kMaxWindows);
    std::size_t seen = level.size();
    if (const xcb_window_t found = searcher.Match(level); found != XCB_WINDOW_NONE)
        return static_cast<Hwnd>(found);
    const auto unmanaged = [&](const std::vector<xcb_window_t>& windows) {
        const std::vector<bool> managed = searcher.Managed(windows);
        std::vector<xcb_window_t> frames;
        for (std::size_t i = 0; i < windows.size(); ++i)
            if (!managed[i])
                frames.push_back(windows[i]);
        return frames;
    };
    std::vector<xcb_window_t> frames = unmanaged(level);
    for (int depth = 0; depth < kFrameLevels && !frames.empty() && seen < kMaxWindows; ++depth) {
        level = searcher.Children(frames);
        if (level.size() > kMaxWindows - seen)
            level.resize(kMaxWindows - seen);
        seen += level.size();
        const std::vector<bool> managed = searcher.Managed(level);
        std::vector<xcb_window_t> clients;
        frames.clear();
        for (std::size_t i = 0; i < level.size(); ++i)
            (managed[i] ? clients : frames).push_back(level[i]);
        if (const xcb_window_t found = searcher.Match(clients); found != XCB_WINDOW_NONE)
            return static_cast<Hwnd>(found);
    }
    return 0;
}

} // namespace fendra
