// What a form is on every host: its rectangle in twips and closing through the close query; the
// window behind it is the back end's (qt_form.cpp, win32_form.cpp).

#include "platform/toolkit/form.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/toolkit.h"

namespace fendra {

namespace {

int ToPixels(int twips, int twipsPerPixel)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / std::max(1, twipsPerPixel)));
}

} // namespace

int Form::Left() const { return left_ * toolkit_.TwipsPerPixelX(); }
int Form::Top() const { return top_ * toolkit_.TwipsPerPixelY(); }
int Form::Width() const { return width_ * toolkit_.TwipsPerPixelX(); }
int Form::Height() const { return height_ * toolkit_.TwipsPerPixelY(); }

void Form::SetLeft(int twips)
{
    left_ = ToPixels(twips, toolkit_.TwipsPerPixelX());
    ApplyGeometry();
}

void Form::SetTop(int twips)
{
    top_ = ToPixels(twips, toolkit_.TwipsPerPixelY());
    ApplyGeometry();
}

void Form::SetWidth(int twips)
{
    width_ = ToPixels(twips, toolkit_.TwipsPerPixelX());
    ApplyGeometry();
}

void Form::SetHeight(int twips)
{
    height_ = ToPixels(twips, toolkit_.TwipsPerPixelY());
    ApplyGeometry();
}

void Form::Close(int unloadMode)
{
    // A second request while the query still runs (it may process events) is the same close.
    if (unloaded_ || querying_)
        return;
    bool cancel = false;
    querying_ = true;
    Form_QueryUnload(cancel, unloadMode);
    querying_ = false;
    if (cancel)
        return;
    unloaded_ = true;
    Form_Unload();
    EndModal();
}

} // namespace fendra
