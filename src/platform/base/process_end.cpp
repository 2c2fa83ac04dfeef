#include "platform/base/process_end.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/leak_check.h"

namespace fendra {

void EndProcess(int status)
{
    std::fflush(nullptr);
    CheckForLeaksNow();
    // _Exit, as _exit does, runs no exit handlers and no destructors; it is on every host.
    std::_Exit(status);
}

void EndProcessSaying(const char* why)
{
    std::fprintf(stderr, "fendra: %s\n", why);
    EndProcess(1);
}

} // namespace fendra
