#include "platform/base/process_end.h"

#include <cstdio>
#include <unistd.h>

#include "platform/base/leak_check.h"

namespace fendra {

void EndProcess(int status)
{
    std::fflush(nullptr);
    CheckForLeaksNow();
    _exit(status);
}

void EndProcessSaying(const char* why)
{
    std::fprintf(stderr, "fendra: %s\n", why);
    EndProcess(1);
}

} // namespace fendra
