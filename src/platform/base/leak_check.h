#pragma once
// The sanitizer build's leak check, for the ways of ending that skip its own check at exit (_exit, a
// signal's default action). Nothing in the other builds.

#if defined(__SANITIZE_ADDRESS__)
#define FENDRA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FENDRA_LEAK_CHECK 1
#endif
#endif
#if defined(FENDRA_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace fendra {

inline void CheckForLeaksNow()
{
#if defined(FENDRA_LEAK_CHECK)
    __lsan_do_leak_check();
#endif
}

} // namespace fendra
