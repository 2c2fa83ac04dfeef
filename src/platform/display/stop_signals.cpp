#include "platform/display/stop_signals.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <unistd.h>

#include "platform/base/leak_check.h"
#include "platform/base/process_end.h"

namespace fendra {

namespace {

// A signal handler can only reach process-wide state; it notes the request and nothing more: the
// signal that came, 0 before any.
volatile std::sig_atomic_t stopSignal = 0;

void NoteStop(int signal) { stopSignal = signal; }

} // namespace

void InstallStopSignals()
{
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool StopSignalled() { return stopSignal != 0; }

void EndByStopSignal()
{
    const int signal = stopSignal;
    if (signal == 0)
        return;
    std::fflush(nullptr);
    CheckForLeaksNow();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // The default action of each of the three ends the process; should it not, the status still says
    // which signal stopped it, as a shell reports one.
    EndProcess(128 + signal);
}

} // namespace fendra
