#pragma once
// A window handle as the program keeps it (32 bits: the system's window handles fit, on 64-bit
// Windows too, which is what lets 32-bit and 64-bit programs pass them on a command line) and as the
// system takes it.

#include "platform/base/win32_api.h"

#include <cstdint>

#include "platform/base/value_types.h"

namespace fendra {

inline HWND ToHwnd(Hwnd window)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(window));
}

inline Hwnd FromHwnd(HWND window)
{
    return static_cast<Hwnd>(reinterpret_cast<std::intptr_t>(window));
}

} // namespace fendra
