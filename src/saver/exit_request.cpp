// Ending the saver: keys, buttons and movements, the password check, the pointer and the system's
// screen-saver state.

#include "platform/base/error.h"
#include "platform/system/system.h"
#include "platform/toolkit/toolkit.h"
#include "process/command_line.h"
#include "process/is_win_nt.h"
#include "render/run_context.h"
#include "saver/fendra_s.h"

namespace fendra {

bool Fendra_S::SystemStarted()
{
    // A hack is started by the screen-saver daemon, which keeps the pointer and the saver state itself.
    if (hack_)
        return false;
    bool started = false;
    Skip([&] { started = IsSystemStart(ctx_.toolkit.CommandLine()); });
    return started;
}

void Fendra_S::ShowPointer(bool show)
{
    ctx_.system.ShowCursor(show);
    state_.PointerHides += show ? -1 : 1;
}

// Input belongs to the screen-saver daemon while the saver runs as its hack: it never ends the hack.
void Fendra_S::KeyDown()
{
    if (!hack_)
        RequestExit();
}

void Fendra_S::MouseDown()
{
    if (!hack_)
        RequestExit();
}

void Fendra_S::MouseMove(float X, float Y)
{
    if (hack_)
        return;
    bool emptyLine = false;
    Skip([&] { emptyLine = ctx_.toolkit.CommandLine().empty(); });
    // Started by hand without arguments, the saver is being looked at: movements never end it.
    if (emptyLine)
        return;
    if (!state_.Latched) {
        state_.LatchX = X;
        state_.LatchY = Y;
        state_.Latched = true;
        return;
    }
    // Only a movement that changes both coordinates counts.
    if (X == state_.LatchX || Y == state_.LatchY)
        return;
    RequestExit();
    state_.Latched = false;
}

void Fendra_S::RequestExit()
{
    if (SystemStarted()) {
        bool nt = true;
        Skip([&] { nt = IsWinNT(ctx_); });
        if (!nt) {
            Skip([&] { ShowPointer(true); });
            // A check that cannot be made at all lets the saver end: the user is never locked in
            // front of a saver whose password check is missing.
            std::int32_t verdict = 1;
            Skip([&] { verdict = ctx_.system.VerifyScreenSavePwd(state_.Window); });
            if (verdict == 0) {
                Skip([&] { ShowPointer(false); });
                return;
            }
        }
    }
    ctx_.Running = false;
    EndRunState();
}

void Fendra_S::StopFromOutside()
{
    ctx_.Running = false;
    // The daemon that stops its hack knows the screen-saver state better than the hack does.
    if (!hack_)
        EndRunState();
}

void Fendra_S::EndRunState()
{
    if (SystemStarted()) {
        Skip([&] { SetSaverRunning(ctx_, true); });
        Skip([&] { ShowPointer(true); });
    }
    Skip([&] { ctx_.system.SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0); });
}

void SetSaverRunning(const Host& host, bool flag)
{
    // The flag is a 16-bit boolean (true is all bits set); its complement, widened with its sign,
    // is what the system is told.
    const std::int16_t bits = flag ? -1 : 0;
    const auto complement = static_cast<std::int32_t>(static_cast<std::int16_t>(~bits));
    host.system.SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, static_cast<std::uint32_t>(complement), nullptr, 0);
}

} // namespace fendra
