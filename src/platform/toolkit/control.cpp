#include "platform/toolkit/control.h"

#include <algorithm>

namespace fendra {

Control::Control(Container* container, NativeControlPtr native)
    : container_(container), native_(std::move(native))
{
    if (container_)
        container_->controls_.push_back(this);
}

Control::~Control()
{
    if (container_)
        std::erase(container_->controls_, this);
}

Container::~Container()
{
    // The last made goes first; each control takes itself off the list as it goes.
    while (!controls_.empty())
        delete controls_.back();
}

} // namespace fendra
