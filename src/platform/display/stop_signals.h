#pragma once
// SIGTERM, SIGINT and SIGHUP, the ways a screen-saver host stops a saver: once installed, each is
// noted as a request to stop instead of ending the process on the spot, and the frame loop ends the
// run cleanly in its event step.

namespace fendra {

void InstallStopSignals();
// True once one of the three signals has arrived.
bool StopSignalled();
// When one of them has arrived, ends the process by that same signal with its default action, so that
// whoever sent it sees the process ended by it; otherwise returns.
void EndByStopSignal();

} // namespace fendra
