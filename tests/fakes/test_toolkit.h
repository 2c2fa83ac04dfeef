#pragma once
// The host's own window toolkit for tests whose windows are real ones (the toolkit's, the dialog's,
// the preview's): one for the whole run, made by toolkit_test_main.cpp, on Qt's offscreen platform on
// Linux and the system's own windows on Windows.

#include "platform/toolkit/window_toolkit.h"

namespace fendra::testing {

WindowToolkit& TestToolkit();

// Runs the toolkit's event dispatch for about `milliseconds`: timers fire, posted messages arrive.
void RunEvents(int milliseconds);

} // namespace fendra::testing
