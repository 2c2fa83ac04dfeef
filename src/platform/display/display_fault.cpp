/*
 * Ends the program with a reason when drawing cannot go on, and builds the texts for it.
 * RefuseUndrawableTarget has FindDrawingTarget ask the server what an id names and hands the two
 * hopeless answers to DisplayFault. FramesConnectionLost only returns its sentence, so the caller
 * must pass it on.
 */
#include "platform/display/display_fault.h"

#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

#include "platform/base/process_end.h"
#include "platform/base/x11_connection.h"

namespace fendra {

void DisplayFault(const std::string& why)
{
    EndProcessSaying(why.c_str());
}

std::string HexWindowId(std::uint32_t id)
{
    // The longest text, "0xffffffff", takes 11 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(id));
    return text;
}

std::string DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

std::string FramesConnectionLost()
{
    return "the X server \"" + DisplayName() + "\" closed the connection that draws the frames";
}

namespace {

// What an id given as the place to draw names on the server that `c` reaches.
enum class DrawingTarget { Window, InputOnlyWindow, Pixmap, Nothing };

DrawingTarget FindDrawingTarget(xcb_connection_t* c, xcb_window_t id)
{
    // Every drawable has a geometry; only a window has attributes, and they tell its class.
    const auto geometry = OwnReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    // Each reply is waited for, and a failed request gives null: a pixmap has a geometry but no
    // attributes.
    const auto attributes = OwnReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
    if (attributes)
        return attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY ? DrawingTarget::InputOnlyWindow
                                                                 : DrawingTarget::Window;
    return geometry ? DrawingTarget::Pixmap : DrawingTarget::Nothing;
}

} // namespace

void RefuseUndrawableTarget(xcb_connection_t* c, std::uint32_t id)
{
    // Without a connection nothing can be asked, so the id is not refused.
    if (!c)
        return;
    switch (FindDrawingTarget(c, id)) {
    case DrawingTarget::InputOnlyWindow:
        DisplayFault("window " + HexWindowId(id) + " takes input only: nothing can be drawn into it");
    // No break is needed between these cases, as DisplayFault never returns.
    case DrawingTarget::Pixmap:
        DisplayFault(HexWindowId(id) + " is a pixmap, not a window to draw into");
    case DrawingTarget::Window:
    case DrawingTarget::Nothing:
        break;
    }
}

} // namespace fendra
