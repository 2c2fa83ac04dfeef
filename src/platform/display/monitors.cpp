/*
 * Finds the rectangles of the monitors that make up the display, one list entry for each part of a
 * desktop worth covering. DisplayMonitors gathers the toolkit's rectangles for the first desktop,
 * has XineramaHeads ask the server for its own account, and lets DesktopMonitors thin out both
 * lists and choose between them. The desktops of other X screens follow, from the toolkit's
 * rectangles alone. Right and bottom edges are exclusive throughout, which the emptiness and
 * containment tests rely on.
 */
#include "platform/display/monitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <memory>
#include <xcb/xinerama.h>

namespace fendra {

namespace {

bool Within(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// QRect::right() is left + width - 1, so the exclusive edge is added up here: left 0 and width
// 1920 give 1920, not 1919.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The rectangles in their order, without the empty ones and those within one kept before or after.
std::vector<RECT> Distinct(const std::vector<RECT>& monitors)
{
    std::vector<RECT> kept;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const RECT& r = monitors[i];
        // An empty rectangle starts out as shown, which skips the search and drops it.
        bool shown = Empty(r);
        // Given A, an equal A and a smaller B inside it, the first A stays because its equal comes
        // later, the second goes because its equal comes earlier, and B goes because it lies
        // within A.
        for (std::size_t j = 0; j < monitors.size() && !shown; ++j) {
            // Of two that show the same part, the first is kept.
            if (j != i && Within(r, monitors[j]) && !(r == monitors[j] && j > i))
                shown = true;
        }
        if (!shown)
            kept.push_back(r);
    }
    return kept;
}

} // namespace

std::vector<RECT> XineramaHeads(xcb_connection_t* connection)
{
    std::vector<RECT> heads;
    if (!connection)
        return heads;
    // This reply belongs to the connection's cache and must not be freed, unlike the two replies
    // below, which the caller owns.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection, &xcb_xinerama_id);
    if (!ext || !ext->present)
        return heads;
    const std::unique_ptr<xcb_xinerama_is_active_reply_t, decltype(&std::free)> active(
        xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr), &std::free);
    if (!active || !active->state)
        return heads;
    const std::unique_ptr<xcb_xinerama_query_screens_reply_t, decltype(&std::free)> screens(
        xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr), &std::free);
    if (!screens)
        return heads;
    const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(screens.get());
    const int count = xcb_xinerama_query_screens_screen_info_length(screens.get());
    for (int i = 0; i < count; ++i)
        heads.push_back({info[i].x_org, info[i].y_org, info[i].x_org + info[i].width, info[i].y_org + info[i].height});
    return heads;
}

std::vector<RECT> DesktopMonitors(const std::vector<RECT>& randr, const std::vector<RECT>& xinerama)
{
    std::vector<RECT> fromRandr = Distinct(randr);
    std::vector<RECT> fromXinerama = Distinct(xinerama);
    // The counts are compared after thinning out, so two mirrored heads count as one and cannot
    // outvote the other account.
    return fromXinerama.size() > fromRandr.size() ? fromXinerama : fromRandr;
}

std::vector<Monitor> DisplayMonitors(QScreen* first, xcb_connection_t* connection)
{
    std::vector<Monitor> monitors;
    // The list also marks the screens already dealt with, so the loop below passes over them.
    QList<QScreen*> counted = first ? first->virtualSiblings() : QList<QScreen*>();
    std::vector<RECT> randr;
    for (QScreen* screen : counted)
        randr.push_back(ToRect(screen->geometry()));
    for (const RECT& r : DesktopMonitors(randr, XineramaHeads(connection)))
        monitors.push_back({first, r, true});
    for (QScreen* screen : QGuiApplication::screens()) {
        if (counted.contains(screen))
            continue;
        std::vector<RECT> theirs;
        for (QScreen* sibling : screen->virtualSiblings()) {
            theirs.push_back(ToRect(sibling->geometry()));
            // Marking the siblings keeps their desktop from being listed again when the loop
            // reaches them.
            counted.push_back(sibling);
        }
        for (const RECT& r : DesktopMonitors(theirs, {}))
            monitors.push_back({screen, r, false});
    }
    return monitors;
}

} // namespace fendra
