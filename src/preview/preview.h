#pragma once
#include "platform/system/system.h"

namespace fendra {
struct Host;
// Shows the still preview as a child of `parent`; returns once it is shown.
void ShowPreview(const Host& host, Hwnd parent);
} // namespace fendra
