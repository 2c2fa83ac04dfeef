#include "platform/display/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace fendra {

namespace {

// A signal handler can only reach process-wide state; it notes the request and nothing more.
volatile std::sig_atomic_t stopSignalled = 0;

void NoteStop(int) { stopSignalled = 1; }

} // namespace

void InstallStopSignals()
{
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool StopSignalled() { return stopSignalled != 0; }

} // namespace fendra
