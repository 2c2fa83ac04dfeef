// Opens one X window for the end-to-end tests and keeps it open.
//
//   x_window_helper --title TEXT [--size WxH] [--position XxY] [--parent ID] [--unmapped]
//                   [--only-wm-name | --only-net-wm-name] [--wm-name-as compound|string] [--managed]
//                   [--input-only | --pixmap]
//
// --input-only makes the window of the class that takes input only and shows nothing; --pixmap makes a
// pixmap of that size instead of a window, and prints its id.
// --managed marks the window with WM_STATE, as a window manager marks each client window it has put
// into a frame.
// The title is set as UTF-8 in both WM_NAME and _NET_WM_NAME (or only the one named). --wm-name-as
// writes WM_NAME as older clients do instead: "compound" as COMPOUND_TEXT, converted by Xlib itself,
// "string" as the title's bytes typed STRING (which is Latin-1 by the rules). With --parent
// the window is a child of that window (as a window manager's frame holds a client). Once the window
// exists on the server its id is printed in decimal on one line. The helper lives until it is killed,
// or until its window is destroyed (also through its parent); it exits with 1 when it cannot start.

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Options {
    std::string title;
    std::uint16_t width = 200;
    std::uint16_t height = 100;
    std::int16_t x = 0;
    std::int16_t y = 0;
    xcb_window_t parent = XCB_WINDOW_NONE;
    bool mapped = true;
    bool wmName = true;
    bool netWmName = true;
    bool managed = false;
    bool inputOnly = false;
    bool pixmap = false;
    std::string wmNameAs; // "", "compound" or "string"
};

[[noreturn]] void Usage(const char* why)
{
    std::fprintf(stderr, "x_window_helper: %s\n", why);
    std::exit(1);
}

bool ParsePair(const char* text, char separator, long& a, long& b)
{
    char* end = nullptr;
    a = std::strtol(text, &end, 10);
    if (*end != separator)
        return false;
    b = std::strtol(end + 1, &end, 10);
    return *end == '\0';
}

Options Parse(int argc, char** argv)
{
    Options o;
    bool titled = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long a = 0;
        long b = 0;
        if (arg == "--title" && hasValue) {
            o.title = argv[++i];
            titled = true;
        } else if (arg == "--size" && hasValue && ParsePair(argv[++i], 'x', a, b) && a > 0 && b > 0) {
            o.width = static_cast<std::uint16_t>(a);
            o.height = static_cast<std::uint16_t>(b);
        } else if (arg == "--position" && hasValue && ParsePair(argv[++i], 'x', a, b)) {
            o.x = static_cast<std::int16_t>(a);
            o.y = static_cast<std::int16_t>(b);
        } else if (arg == "--parent" && hasValue) {
            o.parent = static_cast<xcb_window_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (arg == "--unmapped") {
            o.mapped = false;
        } else if (arg == "--only-wm-name") {
            o.netWmName = false;
        } else if (arg == "--only-net-wm-name") {
            o.wmName = false;
        } else if (arg == "--wm-name-as" && hasValue) {
            o.wmNameAs = argv[++i];
            if (o.wmNameAs != "compound" && o.wmNameAs != "string")
                Usage("--wm-name-as takes compound or string");
        } else if (arg == "--managed") {
            o.managed = true;
        } else if (arg == "--input-only") {
            o.inputOnly = true;
        } else if (arg == "--pixmap") {
            o.pixmap = true;
        } else {
            Usage(("bad argument " + arg).c_str());
        }
    }
    if (!titled)
        Usage("--title is required");
    return o;
}

xcb_atom_t InternedAtom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    if (!reply)
        Usage("cannot intern an atom");
    return reply->atom;
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    // Xlib's connection, for its text conversion; every request goes through its xcb side.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Usage("cannot open the X display");
    xcb_connection_t* c = XGetXCBConnection(display);
    const int screenNumber = DefaultScreen(display);
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;

    const xcb_window_t window = xcb_generate_id(c);
    if (o.pixmap) {
        xcb_create_pixmap(c, screen->root_depth, window, screen->root, o.width, o.height);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        std::printf("%u\n", window);
        std::fflush(stdout);
        // The pixmap lives as long as the helper's connection: until the helper is killed.
        while (xcb_generic_event_t* event = xcb_wait_for_event(c))
            std::free(event);
        return 0;
    }
    // A window that takes input only has no background of its own.
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    const xcb_void_cookie_t created = xcb_create_window_checked(
        c, XCB_COPY_FROM_PARENT, window, o.parent != XCB_WINDOW_NONE ? o.parent : screen->root, o.x, o.y, o.width,
        o.height, 0, o.inputOnly ? XCB_WINDOW_CLASS_INPUT_ONLY : XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        o.inputOnly ? XCB_CW_EVENT_MASK : XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, o.inputOnly ? values + 1 : values);
    if (xcb_generic_error_t* error = xcb_request_check(c, created)) {
        std::free(error);
        Usage("cannot create the window (is the parent id right?)");
    }

    const xcb_atom_t utf8 = InternedAtom(c, "UTF8_STRING");
    const auto length = static_cast<std::uint32_t>(o.title.size());
    if (o.wmName && o.wmNameAs == "compound") {
        char* list[] = {const_cast<char*>(o.title.c_str())};
        XTextProperty text{};
        if (Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &text) != Success)
            Usage("Xlib cannot write the title as compound text");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, static_cast<xcb_atom_t>(text.encoding),
                            8, static_cast<std::uint32_t>(text.nitems), text.value);
        XFree(text.value);
    } else if (o.wmName) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            o.wmNameAs == "string" ? static_cast<xcb_atom_t>(XCB_ATOM_STRING) : utf8, 8, length, o.title.data());
    }
    if (o.netWmName)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, InternedAtom(c, "_NET_WM_NAME"), utf8, 8, length,
                            o.title.data());
    static const char wmClass[] = "x_window_helper\0XWindowHelper";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass,
                        wmClass);
    if (o.managed) {
        const xcb_atom_t wmState = InternedAtom(c, "WM_STATE");
        const std::uint32_t normalState[] = {1, XCB_WINDOW_NONE};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, normalState);
    }
    if (o.mapped)
        xcb_map_window(c, window);
    // A round trip: once it returns, the server has the window, its title and its mapping.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    std::printf("%u\n", window);
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const bool gone = (event->response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                          reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window;
        std::free(event);
        if (gone)
            break;
    }
    XCloseDisplay(display);
    return 0;
}
