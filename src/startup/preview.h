#pragma once
#include "platform/system/system.h"

namespace fendra {
struct Context;
// Shows the still preview as a child of `parent`; returns once it is shown.
void ShowPreview(Context& ctx, Hwnd parent);
} // namespace fendra
