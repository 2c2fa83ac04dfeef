#pragma once
// The host's own system calls and toolkit, for the tests that run over real files: the Linux ones on
// Linux, the Win32 ones on Windows, so that one test holds for both.

#include <cstddef>
#include <memory>

#include "platform/toolkit/toolkit.h"
#if defined(_WIN32)
#include "platform/system/win32_system.h"
#else
#include "platform/system/linux_system.h"
#endif

namespace fendra::testing {

#if defined(_WIN32)
using RealSystem = Win32System;
#else
using RealSystem = LinuxSystem;
#endif

// The platform's toolkit (its files, its folders, its End), without a window of its own.
std::unique_ptr<Toolkit> MakeRealToolkit();

// How many files (and, on Windows, other handles) the process holds open now, to tell that a call
// closed whatever it opened.
std::size_t OpenHandleCount();

} // namespace fendra::testing
